// Class-wide state that belongs to a world, not to the process: the singletons' `Instance`
// references above all, and any class-wide setting a second world must not see.
//
// A process normally runs one world, and such state simply lives in its variable. A second
// world (a scene played inside another, such as a recorded demonstration) runs inside a
// `WorldScope`: on entry every registered variable is set aside and given the second world's
// value (a fresh one the first time); on exit the second world's values are kept in its
// `WorldLocals` and the first world's put back. So code running in either world reads and
// writes its own world's `Instance` through the very same variable, and neither world ever
// sees the other's objects.
//
// Declare singletons' references as `static engine::InstanceRef<T> Instance;` (a `Ref<T>`
// that registers itself). Other class-wide state registers a getter and a setter with
// `WorldLocals::Register`. Registration happens during static initialisation only: slots are
// never removed.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class WorldLocals {
public:
    struct Slot {
        std::function<std::any()> get;           // the variable's value now
        std::function<void(const std::any&)> set;  // an empty any sets the fresh value
    };
    // Adds a variable to every world; answers its slot number.
    static int Register(Slot slot);
    static const std::vector<Slot>& Slots();
    // Registers a class-wide variable of a copyable type, which a fresh world sees as
    // `initial`; answers `initial`, so that it can initialise the variable in its definition:
    //   bool Widget::s_locked = engine::WorldLocals::Track(Widget::s_locked, false);
    template <typename T>
    static T Track(T& variable, T initial = T{}) {
        Register({[&variable] { return std::any(variable); },
                  [&variable, initial](const std::any& v) {
                      variable = v.has_value() ? std::any_cast<T>(v) : initial;
                  }});
        return initial;
    }

private:
    friend class WorldScope;
    std::vector<std::any> m_values;  // this world's value per slot; empty = fresh
};

// While it lives, the registered variables hold the values of `world`.
class WorldScope {
public:
    explicit WorldScope(WorldLocals& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    WorldLocals& m_world;
    std::vector<std::any> m_outer;
};

// A singleton's class-wide handle, one per world (see above). Reads like a `Ref<T>`.
template <typename T>
class InstanceRef : public Ref<T> {
public:
    InstanceRef() {
        WorldLocals::Register({[this] { return std::any(Ref<T>(*this)); },
                               [this](const std::any& v) {
                                   Ref<T>::operator=(v.has_value() ? std::any_cast<Ref<T>>(v)
                                                                   : Ref<T>());
                               }});
    }
    InstanceRef(const InstanceRef&) = delete;
    InstanceRef& operator=(const InstanceRef&) = delete;
    InstanceRef& operator=(T* p) {
        Ref<T>::operator=(Ref<T>(p));
        return *this;
    }
    InstanceRef& operator=(const Ref<T>& r) {
        Ref<T>::operator=(r);
        return *this;
    }
    InstanceRef& operator=(std::nullptr_t) {
        Ref<T>::Reset();
        return *this;
    }
};

}  // namespace engine
