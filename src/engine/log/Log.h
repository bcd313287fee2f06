// The engine's log output and its log-message event.
//
// Every message goes to standard error (unless muted) and to the subscribers of
// `MessageReceived`, which get the text, a stack trace (the place the message came from)
// and its type. The on-screen log console listens here.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The name of a log type as it is shown and stored ("Error", "Assert", ...).
const char* LogTypeName(LogType type);

class Log {
public:
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace,
                                       LogType type)>;

    static void Info(std::string_view msg, std::source_location at = std::source_location::current());
    static void Warning(std::string_view msg,
                        std::source_location at = std::source_location::current());
    static void Error(std::string_view msg, std::source_location at = std::source_location::current());
    static void Assert(std::string_view msg,
                       std::source_location at = std::source_location::current());
    static void Exception(std::string_view msg,
                          std::source_location at = std::source_location::current());
    static void Write(LogType type, std::string_view msg, std::source_location at);

    // Subscribes to every message; answers an id for `RemoveHandler`.
    static std::uint64_t AddHandler(Handler h);
    static void RemoveHandler(std::uint64_t id);

    // Tests and benchmarks mute standard error; subscribers still receive everything.
    static void SetEchoToStderr(bool on);
    // Messages below this level are not echoed to standard error (Log echoes everything).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
