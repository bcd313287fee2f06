/*
 * Checks how log messages reach subscribers: on which thread, in what order, how many, and with
 * what stack trace. A message logged on the main thread arrives at once, while those of other
 * threads wait in a queue until DeliverQueued is called. The log is one shared static object, so
 * the fixture empties the queue before it subscribes and removes its handler afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

using engine::Log;
using engine::LogMessage;
using engine::LogType;

namespace {

struct Received {
    std::string text;
    LogType type;
    std::thread::id thread;
    std::string trace;
};

// Records what reaches the subscribers, with the thread it reached them on.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::DeliverQueued();  // nothing left from another test
        // The handler captures this, so TearDown must remove it before the fixture is destroyed.
        m_id = Log::AddMessageHandler([this](const LogMessage& m) {
            received.push_back({m.text, m.type, std::this_thread::get_id(), m.stackTrace.ToString()});
        });
    }
    void TearDown() override {
        Log::RemoveHandler(m_id);
        Log::SetEchoToStderr(true);
    }
    std::vector<Received> received;

private:
    std::uint64_t m_id = 0;
};

// Kept out of line so that it has a stack frame of its own, whose name the trace tests look for.
[[gnu::noinline]] void LogFromInner() { Log::Warning("from the inner function"); }
[[gnu::noinline]] void OuterCallerOfTheLog() {
    LogFromInner();
    asm volatile("");  // keeps this frame on the stack (no tail call)
}

}  // namespace

TEST_F(LogTest, MessagesFromAnotherThreadReachSubscribersOnTheMainThreadInOrder) {
    std::thread worker([] {
        Log::Info("audio 1");
        Log::Error("audio 2");
    });
    // Joining first means the worker has logged everything, and the list is not read while another
    // thread could be writing to it.
    worker.join();
    EXPECT_TRUE(received.empty()) << "nothing may be delivered on the logging thread";

    Log::DeliverQueued();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].text, "audio 1");
    EXPECT_EQ(received[1].text, "audio 2");
    EXPECT_EQ(received[1].type, LogType::Error);
    for (const Received& r : received) EXPECT_EQ(r.thread, std::this_thread::get_id());

    Log::DeliverQueued();
    EXPECT_EQ(received.size(), 2u) << "each message is delivered once";
}

TEST_F(LogTest, AFullQueueDropsTheRestAndSaysHowMany) {
    std::thread worker([] {
        // Nothing is delivered meanwhile, so the last five find the queue full. Delivery then
        // gives kMaxQueued messages and one closing warning that counts the five.
        for (std::size_t i = 0; i < Log::kMaxQueued + 5; ++i) Log::Info("spam");
    });
    worker.join();
    Log::DeliverQueued();
    ASSERT_EQ(received.size(), Log::kMaxQueued + 1);
    EXPECT_EQ(received.back().type, LogType::Warning);
    EXPECT_NE(received.back().text.find("5 log messages"), std::string::npos)
        << received.back().text;
}

TEST_F(LogTest, TheStackTraceNamesTheCallAndItsCallersButNotTheLogItself) {
    OuterCallerOfTheLog();
    ASSERT_EQ(received.size(), 1u);
    const std::string& trace = received[0].trace;
    const std::string firstLine = trace.substr(0, trace.find('\n'));
    EXPECT_NE(firstLine.find("LogFromInner"), std::string::npos) << trace;
    EXPECT_NE(firstLine.find("tests/engine/log/LogTest.cpp:"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("engine::Log::"), std::string::npos) << trace;
#if defined(MT_HAVE_LIBBACKTRACE) && defined(MT_TEST_DEBUG_INFO)
    // Only a build with debug information knows its callers' lines (Release has none).
    const auto outer = trace.find("OuterCallerOfTheLog");
    ASSERT_NE(outer, std::string::npos) << trace;
    EXPECT_NE(trace.find("LogTest.cpp:", outer), std::string::npos)
        << "callers carry their file and line: " << trace;
#endif
}

TEST_F(LogTest, ShortFormSubscribersGetWhereTheMessageWasLogged) {
    std::string where;
    // The handler writes to a local variable, so it is removed before the test returns.
    auto id = Log::AddHandler(
        [&](const std::string&, const std::string& stackTrace, LogType) { where = stackTrace; });
    LogFromInner();
    Log::RemoveHandler(id);
    EXPECT_NE(where.find("LogFromInner"), std::string::npos) << where;
    EXPECT_EQ(where.find('\n'), std::string::npos) << "one line: " << where;
}
