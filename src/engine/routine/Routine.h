// Timed sequences as C++20 coroutines.
//
// A routine is a coroutine that returns `Routine` and waits with
//   co_await WaitForSeconds{t};          // t seconds of scaled time (frozen at time scale 0)
//   co_await WaitForSecondsRealtime{t};  // t seconds of real time
//   co_await WaitUntil{[&] { return ready; }};
//   co_await NextFrame{};
//   co_await OtherRoutine(...);          // runs the nested routine to its end
// A component starts one with `StartRoutine(MyRoutine())`; it runs at once until its first
// wait, then resumes between frames (after the per-frame phase) whenever its wait is over.
// Every wait lasts at least until the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class FrameClock;
class RoutineScheduler;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Scaled, Realtime, Condition };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0.0;            // clock time the wait ends (scaled or real)
        std::int64_t afterFrame = 0;   // the wait lasts past this frame
        std::function<bool()> condition;
        Handle child;                  // the nested routine being awaited, if any
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // The waits a routine can co_await.
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(NextFrame);
        struct NestedAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() noexcept {}
        };
        NestedAwaiter await_transform(Routine& nested) { return {nested.m_handle}; }
        NestedAwaiter await_transform(Routine&& nested) { return {nested.m_handle}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Identifies a started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return id != 0; }
};

// Runs the started routines of a runtime. Owned by the runtime; components reach it through
// their StartRoutine/StopRoutine helpers.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : m_clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs it at once until its first wait. `owner` groups the
    // routines that `StopAll` ends (a component). An invalid or finished routine answers an
    // empty handle.
    RoutineHandle Start(Routine routine, const void* owner);
    // Ends a routine; it never resumes again. Safe from inside any routine, also itself.
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes every routine whose wait is over; routines started meanwhile wait for the next
    // call. Called once per frame.
    void Tick();

    const FrameClock& Clock() const { return m_clock; }

private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        Routine routine;
        bool stopped = false;
    };
    bool Ready(const Routine::promise_type& p) const;
    void Resume(Entry& e);
    void Sweep();

    const FrameClock& m_clock;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::uint64_t m_nextId = 0;
    int m_running = 0;  // depth of routine code on the stack; frames are freed only at 0
};

}  // namespace engine
