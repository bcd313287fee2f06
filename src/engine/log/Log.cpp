/*
 * Echoes each message on the thread that logs it, then brings it to the subscribers on the main
 * thread. Write dispatches directly when it is already there; otherwise it puts the message in a
 * bounded queue that DeliverQueued empties later. Dispatch also keeps a short history for
 * ForEachRecent. All of this state sits in one Sink, where only the queue and its drop counter
 * need the lock.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
namespace {

// The program's main thread: the one that runs static initialisation, before main().
const std::thread::id kMainThread = std::this_thread::get_id();

// Both handler forms share one list and one id sequence, so RemoveHandler needs only the id and
// delivery follows subscription order.
struct Subscriber {
    std::uint64_t id;
    std::variant<Log::Handler, Log::MessageHandler> handler;
};

struct Sink {
    // Main thread only.
    std::vector<Subscriber> handlers;
    // Incremented before use, so the first id is 1 and 0 is never handed out.
    std::uint64_t nextId = 0;
    bool dispatching = false;
    // Any thread.
    std::atomic<bool> echo{true};
    std::atomic<bool> quiet{false};
    std::mutex queueLock;
    std::deque<LogMessage> queue;
    std::size_t dropped = 0;
    // Main thread only.
    std::deque<LogMessage> recent;
};

// Built on first use; the language guarantees that threads racing to log first still get one fully
// constructed sink.
Sink& TheSink() {
    static Sink s;
    return s;
}

// Quiet drops only the Log type; warnings, errors, asserts and exceptions still print unless echo
// is off.
void Echo(const Sink& s, LogType type, const std::string& text) {
    if (s.echo && !(s.quiet && type == LogType::Log))
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
}

void Dispatch(Sink& s, const LogMessage& m) {
    // A handler that logs would recurse without end; its messages only reach stderr.
    if (s.dispatching) return;
    // Stored before the check for subscribers, so messages logged while nobody listens still reach
    // the history.
    s.recent.push_back(m);
    if (s.recent.size() > Log::kRecentKept) s.recent.pop_front();
    if (s.handlers.empty()) return;
    s.dispatching = true;
    std::string where;  // made once, for the short-form subscribers
    // Changes made during the calls take effect with the next message: a handler removed by an
    // earlier one is still called for this message.
    auto subscribers = s.handlers;  // a handler may unsubscribe while we call
    for (auto& sub : subscribers) {
        if (auto* full = std::get_if<Log::MessageHandler>(&sub.handler)) {
            (*full)(m);
        } else {
            if (where.empty()) where = m.stackTrace.Where();
            std::get<Log::Handler>(sub.handler)(m.text, where, m.type);
        }
    }
    s.dispatching = false;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumeration.
    return "Log";
}

void Log::Info(std::string_view m, std::source_location at) { Write(LogType::Log, m, at); }
void Log::Warning(std::string_view m, std::source_location at) { Write(LogType::Warning, m, at); }
void Log::Error(std::string_view m, std::source_location at) { Write(LogType::Error, m, at); }
void Log::Assert(std::string_view m, std::source_location at) { Write(LogType::Assert, m, at); }
void Log::Exception(std::string_view m, std::source_location at) {
    Write(LogType::Exception, m, at);
}

void Log::Write(LogType type, std::string_view msg, std::source_location at) {
    Sink& s = TheSink();
    // The text is copied because a queued message outlives the caller's view.
    LogMessage m{type, std::string(msg), StackTrace::Capture(at)};
    Echo(s, type, m.text);
    if (IsMainThread()) {
        Dispatch(s, m);
        return;
    }
    std::lock_guard<std::mutex> guard(s.queueLock);
    // A full queue keeps the oldest messages and counts the new one: with 10000 waiting, three
    // more leave dropped at 3. They have already been echoed.
    if (s.queue.size() >= kMaxQueued) {
        ++s.dropped;
        return;
    }
    s.queue.push_back(std::move(m));
}

void Log::DeliverQueued() {
    Sink& s = TheSink();
    {
        // Most frames find nothing: no batch is made for them (a deque allocates at once).
        std::lock_guard<std::mutex> guard(s.queueLock);
        if (s.queue.empty() && s.dropped == 0) return;
    }
    std::deque<LogMessage> batch;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> guard(s.queueLock);
        // Only the swap happens under the lock, so handlers run without it and other threads can
        // keep logging meanwhile.
        batch.swap(s.queue);
        std::swap(dropped, s.dropped);
    }
    for (const LogMessage& m : batch) Dispatch(s, m);
    // Sent after the batch and outside the lock; being on the main thread, it is dispatched at
    // once instead of queued.
    if (dropped > 0)
        Warning(std::to_string(dropped) +
                " log messages from other threads were dropped: more than " +
                std::to_string(kMaxQueued) + " waited for the main thread");
}

void Log::ForEachRecent(const MessageHandler& visit) {
    // The visitor must not log on the main thread, since Dispatch would alter this deque during
    // the walk.
    for (const LogMessage& m : TheSink().recent) visit(m);
}

bool Log::IsMainThread() { return std::this_thread::get_id() == kMainThread; }

std::uint64_t Log::AddHandler(Handler h) {
    Sink& s = TheSink();
    s.handlers.push_back({++s.nextId, std::move(h)});
    return s.nextId;
}

std::uint64_t Log::AddMessageHandler(MessageHandler h) {
    Sink& s = TheSink();
    s.handlers.push_back({++s.nextId, std::move(h)});
    return s.nextId;
}

void Log::RemoveHandler(std::uint64_t id) {
    auto& hs = TheSink().handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it) {
        if (it->id == id) {
            // Erasing invalidates the iterator, so the loop ends here; an unknown id changes
            // nothing.
            hs.erase(it);
            return;
        }
    }
}

void Log::SetEchoToStderr(bool on) { TheSink().echo = on; }
void Log::SetQuiet(bool quiet) { TheSink().quiet = quiet; }

}  // namespace engine
