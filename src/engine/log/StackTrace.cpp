#include <unwind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define MT_HAVE_DEMANGLE 1
#endif
#if defined(MT_HAVE_LIBBACKTRACE)
#include <backtrace.h>
#elif __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define MT_HAVE_DLADDR 1
#endif

namespace engine {
namespace {

struct Unwinding {
    std::array<std::uintptr_t, StackTrace::kMaxFrames>* frames;
    int count = 0;
    int skip = 0;
};

_Unwind_Reason_Code OnFrame(_Unwind_Context* context, void* arg) {
    auto& u = *static_cast<Unwinding*>(arg);
    std::uintptr_t pc = _Unwind_GetIP(context);
    if (pc == 0) return _URC_END_OF_STACK;
    if (u.skip > 0) {
        --u.skip;
        return _URC_NO_REASON;
    }
    if (u.count >= StackTrace::kMaxFrames) return _URC_END_OF_STACK;
    // A return address points after the call; one byte back is inside it (right line).
    (*u.frames)[size_t(u.count++)] = pc - 1;
    return _URC_NO_REASON;
}

std::string Demangled(const char* name) {
    if (!name) return {};
#if defined(MT_HAVE_DEMANGLE)
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && d) {
        std::string s(d);
        std::free(d);
        return s;
    }
#endif
    return name;
}

// Paths from the source tree read from its top ("src/engine/core/Runtime.cpp").
std::string ShortPath(const char* path) {
    if (!path) return {};
    std::string p(path);
    for (const char* root : {"/src/", "/tests/", "/bench/"}) {
        auto at = p.rfind(root);
        if (at != std::string::npos) return p.substr(at + 1);
    }
    return p;
}

std::string Hex(std::uintptr_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// What one return address reads as: one line per function, inlined callees first.
struct FrameText {
    std::vector<std::string> functions;
};

#if defined(MT_HAVE_LIBBACKTRACE)
backtrace_state* State() {
    static backtrace_state* state = backtrace_create_state(
        nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}
#endif

FrameText Symbolise(std::uintptr_t pc) {
    FrameText t;
#if defined(MT_HAVE_LIBBACKTRACE)
    if (backtrace_state* s = State()) {
        backtrace_pcinfo(
            s, pc,
            [](void* data, std::uintptr_t, const char* file, int line, const char* fn) -> int {
                auto& out = *static_cast<FrameText*>(data);
                if (!fn) return 0;
                std::string text = Demangled(fn);
                if (file) text += " (" + ShortPath(file) + ":" + std::to_string(line) + ")";
                out.functions.push_back(std::move(text));
                return 0;
            },
            [](void*, const char*, int) {}, &t);
        if (t.functions.empty()) {
            backtrace_syminfo(
                s, pc,
                [](void* data, std::uintptr_t, const char* name, std::uintptr_t, std::uintptr_t) {
                    if (name) static_cast<FrameText*>(data)->functions.push_back(Demangled(name));
                },
                [](void*, const char*, int) {}, &t);
        }
    }
#elif defined(MT_HAVE_DLADDR)
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(pc), &info) && info.dli_sname)
        t.functions.push_back(Demangled(info.dli_sname));
    else if (info.dli_fname)
        t.functions.push_back(Hex(pc) + " (" + info.dli_fname + ")");
#endif
    if (t.functions.empty()) t.functions.push_back(Hex(pc));
    return t;
}

// Names are looked up once per address: a program has a bounded number of call sites.
struct NameCache {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, FrameText> names;
};
NameCache& Names() {
    static NameCache cache;
    return cache;
}

const FrameText& Cached(std::uintptr_t pc) {
    NameCache& cache = Names();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.names.find(pc);
    if (it == cache.names.end()) it = cache.names.emplace(pc, Symbolise(pc)).first;
    return it->second;
}

// Frames a reader of the game's traces does not need: the standard library's plumbing
// (std::function, invoke) and the C library's start of the program.
bool IsSystemFrame(const std::string& fn) {
    return fn.find(" (/usr/") != std::string::npos || fn.find(" (../") != std::string::npos ||
           fn == "_start" || fn.rfind("__libc_start", 0) == 0;
}

// Spells the standard string as people write it.
std::string Readable(std::string fn) {
    static const std::string kLong =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (auto at = fn.find(kLong); at != std::string::npos; at = fn.find(kLong, at))
        fn.replace(at, kLong.size(), "std::string");
    return fn;
}

bool IsLoggingFrame(const std::string& fn) {
    return fn.rfind("engine::Log::", 0) == 0 || fn.rfind("engine::StackTrace::", 0) == 0 ||
           fn.find("engine::(anonymous namespace)::Dispatch") != std::string::npos;
}

}  // namespace

void StackTrace::PrepareNames() {
    // The cache exists before the worker's future, so at exit the future (which waits for the
    // worker) goes first and the cache after it.
    Names();
    static std::once_flag once;
    static std::future<void> worker;
    std::call_once(once, [] {
        worker = std::async(std::launch::async, [] {
            Cached(reinterpret_cast<std::uintptr_t>(&StackTrace::PrepareNames));
        });
    });
}

StackTrace StackTrace::Capture(std::source_location at) {
    StackTrace t;
    t.m_at = at;
    Unwinding u{&t.m_frames};
    u.skip = 1;  // this function
    _Unwind_Backtrace(&OnFrame, &u);
    t.m_count = u.count;
    return t;
}

std::string StackTrace::Where() const {
    std::string s = Readable(m_at.function_name());
    s += " (at ";
    s += ShortPath(m_at.file_name());
    s += ':';
    s += std::to_string(m_at.line());
    s += ')';
    return s;
}

std::string StackTrace::ToString() const {
    std::string s = Where();
    // The caller's own frame says again what Where() says.
    const std::string callPlace =
        " (" + ShortPath(m_at.file_name()) + ":" + std::to_string(m_at.line()) + ")";
    bool leading = true;  // still inside the logging functions
    for (int i = 0; i < m_count; ++i) {
        const FrameText& f = Cached(m_frames[size_t(i)]);
        for (const std::string& fn : f.functions) {
            if (leading && IsLoggingFrame(fn)) continue;
            const bool first = leading;
            leading = false;
            if (first && fn.size() >= callPlace.size() &&
                fn.compare(fn.size() - callPlace.size(), callPlace.size(), callPlace) == 0)
                continue;
            if (IsSystemFrame(fn)) continue;
            s += "\n  at ";
            s += Readable(fn);
        }
    }
    return s;
}

}  // namespace engine
