// What a write promises when it returns: it survives the process being killed, and a write the
// disk refuses loses nothing of the session and floods no log.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/Prefs.h"

using engine::LogType;
using engine::Prefs;
using prefs_test::LogRecorder;
using prefs_test::ScratchDir;

namespace {

// The child writes an endless stream and acknowledges each write through a pipe once Set has
// returned; the parent kills it mid-stream without warning, as a phone's memory killer does.
TEST(PrefsDurabilityTest, EveryAcknowledgedWriteSurvivesSigkill) {
    ScratchDir scratch;
    const std::string path = scratch.File("settings.db");
    constexpr int kAcksBeforeKill = 1500;  // enough commits to cross a log checkpoint

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        engine::Log::SetEchoToStderr(false);
        auto p = Prefs::Open(path);
        if (!p->IsPersistent()) ::_exit(3);
        for (int i = 0;; ++i) {
            p->SetInt("seq." + std::to_string(i), i);
            p->SetString("last", std::to_string(i));
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(fds[1]);

    int lastAck = -1;
    int value;
    bool killed = false;
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        EXPECT_EQ(value, lastAck + 1);
        lastAck = value;
        if (!killed && lastAck + 1 >= kAcksBeforeKill) {
            ::kill(child, SIGKILL);
            killed = true;  // keep reading: acknowledgements already in the pipe count too
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with status " << status;
    ASSERT_GE(lastAck + 1, kAcksBeforeKill);

    LogRecorder log;
    auto p = Prefs::Open(path);
    ASSERT_TRUE(p->IsPersistent());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_GE(std::stoi(p->GetString("last", "-1")), lastAck);
    int missing = 0;
    for (int i = 0; i <= lastAck; ++i) missing += p->GetInt("seq." + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0) << "of " << lastAck + 1 << " acknowledged writes";
    EXPECT_TRUE(scratch.FilesStartingWith("settings.db.damaged").empty());
}

// The child limits how large it may grow files, so the store's writes start failing as on a
// full disk; the child reports through its exit code what it saw.
TEST(PrefsDurabilityTest, FailingWritesKeepValuesInMemoryAndAreLoggedOnce) {
    ScratchDir scratch;
    const std::string path = scratch.File("settings.db");
    const std::string big(8000, 'x');
    constexpr int kWrites = 40;

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the refused write then fails with EFBIG
        int code = 0;
        {
            LogRecorder log;
            auto p = Prefs::Open(path);
            if (!p->IsPersistent()) ::_exit(10);
            p->SetInt("before", 1);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t normal = limit.rlim_cur;
            limit.rlim_cur = 64 * 1024;  // the soft limit only, so that it can be raised again
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(14);
            for (int i = 0; i < kWrites; ++i) p->SetString("big." + std::to_string(i), big);
            if (log.CountContaining(LogType::Error, "Could not save") != 1) code = 11;
            for (int i = 0; i < kWrites; ++i) {
                if (p->GetString("big." + std::to_string(i)) != big) code = 12;
            }
            limit.rlim_cur = normal;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(14);
            p->SetInt("after", 2);
            if (log.CountContaining(LogType::Log, "accepts writes again") != 1) code = 13;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "11: not logged exactly once, 12: a value was lost, 13: no recovery noted, "
           "14: no file size limit";

    auto p = Prefs::Open(path);
    ASSERT_TRUE(p->IsPersistent());
    EXPECT_EQ(p->GetInt("before"), 1);
    EXPECT_EQ(p->GetInt("after"), 2);
    // The writes the file refused were caught up by the first one it accepted.
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(p->GetString("big." + std::to_string(i)), big);
    EXPECT_TRUE(scratch.FilesStartingWith("settings.db.damaged").empty());
}

}  // namespace
