// The engine's log output and its log-message event.
//
// Every message goes to standard error (unless muted) and to the subscribers, which get the
// text, its type and the call stack of the logging call. The on-screen log console listens
// here.
//
// Threads: any thread may log. Subscribers are called on the main thread only (the thread
// the program started on): a message logged elsewhere (SDL's audio thread, say) is echoed at
// once and queued, and the queue is handed to the subscribers by DeliverQueued, which the
// runtime calls at the start of every frame. Subscribing and unsubscribing are main-thread
// calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The name of a log type as it is shown and stored ("Error", "Assert", ...).
const char* LogTypeName(LogType type);

// The call stack at a logging call: the place of the call (function, file and line, always
// known) and the raw return addresses of its callers, turned into text only when asked, so a
// message costs a few microseconds however deep it is logged. Copying is cheap (no heap).
class StackTrace {
public:
    static constexpr int kMaxFrames = 24;

    StackTrace() = default;
    // The calling thread's stack now; `at` is the place of the logging call.
    static StackTrace Capture(std::source_location at);

    // "Function (at src/dir/File.cpp:12)": the place of the logging call.
    std::string Where() const;
    // Where() on the first line, then one line per caller, innermost first:
    // "  at Function (src/dir/File.cpp:12)" where the program carries debug information,
    // "  at Function" or "  at 0x5610... (module)" where it does not. The logging
    // functions themselves are left out. Names are cached, so asking again is cheap.
    std::string ToString() const;
    int FrameCount() const { return m_count; }
    // Reads the program's debug information on a thread of its own now, so that the first
    // ToString (the log console's rows, once it is opened) does not spend a tenth of a
    // second on it; a ToString meanwhile waits for it. Once per process.
    static void PrepareNames();

private:
    std::source_location m_at;
    std::array<std::uintptr_t, kMaxFrames> m_frames{};
    int m_count = 0;
};

// One message as the subscribers get it.
struct LogMessage {
    LogType type = LogType::Log;
    std::string text;
    StackTrace stackTrace;
};

class Log {
public:
    // The short form: the text, where it was logged (StackTrace::Where) and its type.
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace,
                                       LogType type)>;
    using MessageHandler = std::function<void(const LogMessage& message)>;

    // The most messages from other threads kept waiting for the main thread; more are
    // dropped, and the next delivery says how many with a warning.
    static constexpr std::size_t kMaxQueued = 10000;

    static void Info(std::string_view msg, std::source_location at = std::source_location::current());
    static void Warning(std::string_view msg,
                        std::source_location at = std::source_location::current());
    static void Error(std::string_view msg, std::source_location at = std::source_location::current());
    static void Assert(std::string_view msg,
                       std::source_location at = std::source_location::current());
    static void Exception(std::string_view msg,
                          std::source_location at = std::source_location::current());
    static void Write(LogType type, std::string_view msg, std::source_location at);

    // Subscribe to every message; answer an id for `RemoveHandler`. Main thread only.
    static std::uint64_t AddHandler(Handler h);
    static std::uint64_t AddMessageHandler(MessageHandler h);
    static void RemoveHandler(std::uint64_t id);

    // Hands the messages other threads logged since the last call to the subscribers, in
    // the order they were logged. Main thread only; called by the runtime every frame.
    static void DeliverQueued();
    static bool IsMainThread();

    // The newest messages already delivered (up to kRecentKept, oldest first), so that a
    // subscriber that comes late (the log console, created with the first scene) can show
    // what happened before it. Main thread only.
    static constexpr std::size_t kRecentKept = 200;
    static void ForEachRecent(const MessageHandler& visit);

    // Tests and benchmarks mute standard error; subscribers still receive everything.
    static void SetEchoToStderr(bool on);
    // Messages below this level are not echoed to standard error (Log echoes everything).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
