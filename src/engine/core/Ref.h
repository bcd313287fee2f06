// Handles between scene objects that answer "gone" once their object has been destroyed.
#pragma once

#include <cassert>
#include <memory>

namespace engine {

// The base of everything a handle can point at (game objects and components). Its lifeline
// dies with it, which is what the handles watch.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> Lifeline() const { return m_lifeline; }

private:
    std::shared_ptr<const void> m_lifeline = std::make_shared<char>(0);
};

// A non-owning handle. `Get()` answers nullptr once the object is destroyed (destruction takes
// effect at the end of the frame in which it was asked for), never a dangling pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* p) : m_ptr(p) {  // NOLINT: reads like a pointer
        if (p) m_life = static_cast<const Object*>(p)->Lifeline();
    }
    Ref(T& r) : Ref(&r) {}  // NOLINT
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : m_life(o.m_life), m_ptr(o.m_ptr) {}  // NOLINT

    T* Get() const { return m_life.expired() ? nullptr : m_ptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref: used a handle whose object is gone (test it first)");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Two handles are equal when they name the same live object, or both name none.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

private:
    template <typename U>
    friend class Ref;
    std::weak_ptr<const void> m_life;
    T* m_ptr = nullptr;
};

}  // namespace engine
