#include "engine/log/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Sink {
    std::vector<std::pair<std::uint64_t, Log::Handler>> handlers;
    std::uint64_t nextId = 0;
    bool echo = true;
    bool quiet = false;
    bool dispatching = false;
};

Sink& TheSink() {
    static Sink s;
    return s;
}

std::string StackTraceOf(const std::source_location& at) {
    std::string s = at.function_name();
    s += " (at ";
    s += at.file_name();
    s += ':';
    s += std::to_string(at.line());
    s += ')';
    return s;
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
    std::string text(msg);
    if (s.echo && !(s.quiet && type == LogType::Log)) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
    }
    // A handler that logs would recurse without end; its messages only reach stderr.
    if (s.dispatching || s.handlers.empty()) return;
    s.dispatching = true;
    std::string trace = StackTraceOf(at);
    auto handlers = s.handlers;  // a handler may unsubscribe while we call
    for (auto& [id, h] : handlers) h(text, trace, type);
    s.dispatching = false;
}

std::uint64_t Log::AddHandler(Handler h) {
    Sink& s = TheSink();
    s.handlers.emplace_back(++s.nextId, std::move(h));
    return s.nextId;
}

void Log::RemoveHandler(std::uint64_t id) {
    auto& hs = TheSink().handlers;
    for (auto it = hs.begin(); it != hs.end(); ++it) {
        if (it->first == id) {
            hs.erase(it);
            return;
        }
    }
}

void Log::SetEchoToStderr(bool on) { TheSink().echo = on; }
void Log::SetQuiet(bool quiet) { TheSink().quiet = quiet; }

}  // namespace engine
