/*
 * Runs coroutine routines from frame to frame. Start registers a routine and runs it to its first
 * wait; each co_await writes the kind and end of the wait into the promise, and Tick later tests
 * that with Ready and resumes what is due. Nested routines form a chain of child and parent links
 * in their promises, and only the innermost one is tested and resumed. Stopping only marks an
 * entry; Sweep then destroys stopped and finished ones.
 */
#include "engine/routine/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/time/FrameClock.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    auto& p = h.promise();
    if (p.parent) {
        auto parent = Handle::from_address(p.parent.address());
        // Unlinked before the parent runs on, so that the search for the innermost routine ends at
        // the parent and not at this finished one.
        parent.promise().child = {};
        return p.parent;
    }
    // With no parent, control returns to the resume() call in Resume. The frame stays suspended at
    // its end, so Done() answers true and Sweep can take it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: the routine ends here.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] routine ended by exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] routine ended by an unknown exception\n");
    }
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(
    Handle parent) noexcept {
    parent.promise().child = child;
    child.promise().parent = parent;
    // Needed before the nested routine starts: its own waits read the clock through this pointer.
    child.promise().scheduler = parent.promise().scheduler;
    return child;  // the nested routine starts at once
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    until = scheduler->Clock().Time() + double(w.seconds);
    // Even a wait of 0 s set in frame 7 is not ready in frame 7, only from frame 8 on.
    afterFrame = scheduler->Clock().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = scheduler->Clock().UnscaledTime() + double(w.seconds);
    afterFrame = scheduler->Clock().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    afterFrame = scheduler->Clock().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    afterFrame = scheduler->Clock().FrameCount();
    return {};
}

RoutineScheduler::~RoutineScheduler() { m_entries.clear(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.Valid() || routine.Done()) return {};
    routine.m_handle.promise().scheduler = this;
    // Entries live behind pointers, so `e` stays valid when the routine starts others and
    // m_entries reallocates during Resume.
    auto entry = std::make_unique<Entry>(Entry{++m_nextId, owner, std::move(routine)});
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    Resume(e);
    // The id is copied out first, as Sweep may destroy the entry of a routine that ended without
    // waiting.
    RoutineHandle h{e.id};
    if (m_running == 0) Sweep();
    return h;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : m_entries)
        if (e->id == handle.id) e->stopped = true;
    if (m_running == 0) Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& e : m_entries)
        if (e->owner == owner) e->stopped = true;
    if (m_running == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : m_entries)
        if (e->id == handle.id) return !e->stopped && !e->routine.Done();
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : m_entries) n += (!e->stopped && !e->routine.Done()) ? 1 : 0;
    return n;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    // Frame times are floats: a wait of 0.1 s over five frames of 0.02 s must end on the fifth.
    constexpr double kEpsilon = 1e-5;
    if (m_clock.FrameCount() <= p.afterFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::Scaled: return m_clock.Time() + kEpsilon >= p.until;
        case Routine::WaitKind::Realtime: return m_clock.UnscaledTime() + kEpsilon >= p.until;
        case Routine::WaitKind::Condition: return !p.condition || p.condition();
    }
    return true;
}

void RoutineScheduler::Resume(Entry& e) {
    // The innermost nested routine is the one waiting.
    Routine::Handle h = e.routine.m_handle;
    while (h.promise().child) h = h.promise().child;
    h.promise().wait = Routine::WaitKind::None;
    h.promise().condition = nullptr;
    ++m_running;
    h.resume();
    --m_running;
}

void RoutineScheduler::Tick() {
    // Routines started during this pass are appended beyond `n`, so they are not visited until the
    // next call; indexing survives the vector's growth.
    size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped || e.routine.Done()) continue;
        Routine::Handle h = e.routine.m_handle;
        while (h.promise().child) h = h.promise().child;
        if (Ready(h.promise())) Resume(e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Frames are destroyed only here, never while routine code is on the stack.
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) {
        return e->stopped || e->routine.Done();
    });
}

}  // namespace engine
