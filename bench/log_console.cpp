// What a log message costs: the engine log's write with its call stack taken (the raw return
// addresses only) and handed to one subscriber, and the text of a stack trace when a console
// row is drawn (names are cached per address after the first time).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/log/Log.h"

using engine::Log;
using engine::LogMessage;

namespace {

struct Subscribed {
    Subscribed() {
        Log::SetEchoToStderr(false);
        id = Log::AddMessageHandler([this](const LogMessage& m) { received += m.text.size(); });
    }
    ~Subscribed() {
        Log::RemoveHandler(id);
        Log::SetEchoToStderr(true);
    }
    std::uint64_t id = 0;
    std::size_t received = 0;
};

void BM_LogWrite(benchmark::State& state) {
    Subscribed s;
    for (auto _ : state) Log::Info("a message of a usual length, logged in play");
    benchmark::DoNotOptimize(s.received);
}
BENCHMARK(BM_LogWrite);

void BM_StackTraceText(benchmark::State& state) {
    Subscribed s;
    engine::StackTrace trace;
    auto id = Log::AddMessageHandler([&](const LogMessage& m) { trace = m.stackTrace; });
    Log::Warning("the message whose trace a row shows");
    Log::RemoveHandler(id);
    for (auto _ : state) benchmark::DoNotOptimize(trace.ToString());
}
BENCHMARK(BM_StackTraceText);

}  // namespace

BENCHMARK_MAIN();
