// The log console: counts, filters, the bounded store of messages, messages from other
// threads, and rows that open to show their stack trace.
#include <malloc.h>

#include <thread>

#include "DiagnosticsFixture.h"
#include "diagnostics/LogMessageListViewItem.h"
#include "engine/ui/ExpandCollapseOnClick.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"

namespace diagnostics_test {
namespace {

// Drives the console through the calls the game makes: lines go in by Log, switches are flipped on
// their toggles, and the result is read from the list and the counters.
class ScreenConsoleTest : public DiagnosticsFixture {
protected:
    ScreenConsole* console = nullptr;
    LogMessageListView* list = nullptr;

    void SetUp() override {
        DiagnosticsFixture::SetUp();
        console = &BuildConsole();
        list = console->m_logListView.Get();
    }
    // Whatever is neither Error nor Warning gets the information toggle, so Assert and Exception
    // would land there too.
    ToggleLogTypeButton& Toggle(LogType t) {
        return *(t == LogType::Error     ? console->m_errorToggle
                 : t == LogType::Warning ? console->m_warningToggle
                                         : console->m_infoToggle)
                    .Get();
    }
    // Flips the toggle component itself, so the switch reacts as it does to a player's click,
    // storing the new state and filtering the list.
    void Click(LogType t) {
        UIToggle& toggle = *Toggle(t).m_toggle.Get();
        toggle.SetIsOn(!toggle.IsOn());
    }
    std::string CountText(LogType t) { return Toggle(t).m_logsCountText.Get()->text; }
    // The shown lines, after this frame's flush.
    std::vector<std::string> Shown() {
        // Messages wait in the console until a flush hands them to the list. Flushing here lets a
        // test look at the lines without running a frame.
        console->FlushToList();
        std::vector<std::string> out;
        for (int i = 0; i < list->ShownCount(); ++i) out.push_back(list->ShownAt(i)->msg);
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(ScreenConsoleTest, CountsShowTheNumberUpTo999ThenMore) {
    struct Case {
        int count;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {999, "999"}, {1000, "999+"}, {123456, "999+"}};
    for (const Case& c : cases) {
        // The same toggle takes every count in turn, so each text must replace the one before.
        Toggle(LogType::Warning).SetLogsCount(c.count);
        EXPECT_EQ(CountText(LogType::Warning), c.text) << c.count;
    }
    // Sets the counters back to 0, so the 999 errors below are counted from the start.
    console->OnBtnClick_ClearLogs();
    for (int i = 0; i < 999; ++i) Log::Error("e");
    EXPECT_EQ(CountText(LogType::Error), "999");
    Log::Error("one more");
    EXPECT_EQ(CountText(LogType::Error), "999+");
    // Only the text stops at "999+"; the counter behind it goes on to 1000.
    EXPECT_EQ(Toggle(LogType::Error).LogsCount(), 1000);
}

TEST_F(ScreenConsoleTest, AFirstRunShowsAllTypesAndStoresTheSwitchesAsTheyAreClicked) {
    h.Run(1);
    for (LogType t : {LogType::Error, LogType::Warning, LogType::Log}) {
        EXPECT_TRUE(Toggle(t).IsOn()) << LogTypeName(t);
        // A switch that is on by default is not written to the store until somebody clicks it.
        EXPECT_FALSE(prefs->HasKey(Toggle(t).PlayerPrefsKey()));
    }
    Click(LogType::Warning);
    // The default of -1 keeps a stored 0 apart from a key that was never written.
    EXPECT_EQ(prefs->GetInt("Key_Is_Show_Warning", -1), 0);
    Click(LogType::Warning);
    EXPECT_EQ(prefs->GetInt("Key_Is_Show_Warning", -1), 1);
}

TEST_F(ScreenConsoleTest, AHiddenWarningIsCountedAndReturnsInItsPlaceWhenShown) {
    h.Run(1);
    Click(LogType::Warning);  // off
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    EXPECT_EQ(Shown(), (Lines{"a", "c"}));
    // Counting does not depend on the filter.
    EXPECT_EQ(Toggle(LogType::Warning).LogsCount(), 1);
    Click(LogType::Warning);  // on
    // The line comes back between its neighbours in order of arrival, not at the end.
    EXPECT_EQ(Shown(), (Lines{"a", "b", "c"}));
}

TEST_F(ScreenConsoleTest, AssertsAndExceptionsAlwaysShowInTheInfoColourAndAreNotCounted) {
    h.Run(1);
    // With information switched off, asserts and exceptions must still show: they share its colour
    // but not its switch.
    Click(LogType::Log);  // information off
    Log::Info("hidden");
    Log::Assert("  an assert  ");
    Log::Exception("an exception");
    EXPECT_EQ(Shown(), (Lines{"an assert", "an exception"})) << "messages are trimmed";
    // The one counted line is the hidden information message.
    EXPECT_EQ(Toggle(LogType::Log).LogsCount(), 1);
    EXPECT_EQ(Toggle(LogType::Error).LogsCount() + Toggle(LogType::Warning).LogsCount(), 0);
    // A bare item without a game object is enough, as ColorOf needs only the item's own colours.
    LogMessageListViewItem item;
    for (LogType t : {LogType::Assert, LogType::Exception, LogType::Log})
        EXPECT_EQ(item.ColorOf(t), item.m_infoColor) << LogTypeName(t);
    EXPECT_EQ(item.ColorOf(LogType::Error), item.m_errorColor);
    EXPECT_EQ(item.ColorOf(LogType::Warning), item.m_warningColor);
}

TEST_F(ScreenConsoleTest, StoredSwitchesAreReadAtStartAndMessagesBeforeTheListStartsShowThen) {
    // The switch has to be in the store before the new console is built and started, because it is
    // read then.
    prefs->SetInt("Key_Is_Show_Error", 0);
    // The console from SetUp goes first, and the frame after it lets the removal finish, so one
    // console alone takes the messages below.
    h.rt.Destroy(console->gameObject());
    h.Run(1);
    console = &BuildConsole();
    list = console->m_logListView.Get();
    Log::Error("before start");
    Log::Info("also before start");
    // Both messages were logged while the list could not take rows yet, so the console has to hold
    // them.
    EXPECT_FALSE(list->HasStarted());
    h.Run(1);
    EXPECT_TRUE(list->HasStarted());
    EXPECT_FALSE(Toggle(LogType::Error).IsOn());
    EXPECT_EQ(Shown(), (Lines{"also before start"}));
    // The error is hidden by the stored switch, yet it was counted before the list had started.
    EXPECT_EQ(Toggle(LogType::Error).LogsCount(), 1);
}

TEST_F(ScreenConsoleTest, ClearingEmptiesListAndCountsButKeepsTheSwitches) {
    Log::Info("waiting before the list starts");
    console->OnBtnClick_ClearLogs();
    h.Run(1);
    EXPECT_EQ(Shown(), Lines{}) << "a clear before the start empties what waits too";
    // Switches errors off, so the checks at the end can tell a kept switch from one reset to its
    // default.
    Click(LogType::Error);
    Log::Error("e");
    Log::Warning("w");
    console->OnBtnClick_ClearLogs();
    EXPECT_EQ(Shown(), Lines{});
    EXPECT_TRUE(console->Messages().empty());
    for (LogType t : {LogType::Error, LogType::Warning, LogType::Log}) EXPECT_EQ(CountText(t), "0");
    EXPECT_FALSE(Toggle(LogType::Error).IsOn());
    EXPECT_EQ(prefs->GetInt("Key_Is_Show_Error", -1), 0);
}

TEST_F(ScreenConsoleTest, TheOldestMessagesGoFirstWhileCountsCountEveryOne) {
    h.Run(1);
    // A store of three is small enough to follow. After "4" it holds 2, w3 and 4; after "6" it
    // holds 4, w5 and 6.
    console->m_maxMessages = 3;
    Click(LogType::Warning);  // off: hidden lines leave the store without touching the list
    for (const char* m : {"1", "2", "w3", "4", "w5", "6"}) {
        if (m[0] == 'w')
            Log::Warning(m);
        else
            Log::Info(m);
        // Looks halfway, when "1" has already left the store and the hidden w3 takes up one of the
        // three places.
        if (std::string(m) == "4") {
            EXPECT_EQ(Shown(), (Lines{"2", "4"}));
        }
    }
    EXPECT_EQ(Shown(), (Lines{"4", "6"}));
    EXPECT_EQ(console->Messages().size(), 3u);
    Click(LogType::Warning);
    // w5 returns because it is still stored, while w3 was dropped and stays gone.
    EXPECT_EQ(Shown(), (Lines{"4", "w5", "6"}));
    EXPECT_EQ(Toggle(LogType::Log).LogsCount(), 4);
    EXPECT_EQ(Toggle(LogType::Warning).LogsCount(), 2);
}

TEST_F(ScreenConsoleTest, AMillionMessagesKeepMemoryFlatAndCountEveryOne) {
    h.Run(1);
    OpenerOf(*console).Open();  // drawn rows too
    const LogType types[] = {LogType::Error, LogType::Warning, LogType::Log};
    // The types take turns by i % 3, which makes the final counts exact: of the indices 0 to
    // 999,999, 333,334 are multiples of 3 and go to Error, and the other two types get 333,333
    // each.
    auto logBatch = [&](int from, int to) {
        for (int i = from; i < to; ++i) Log::Write(types[i % 3], "message", std::source_location::current());
    };
    const int kBatch = 5000;
    int logged = 0;
    // The counter lives outside the lambda, so the second call goes on where the first one
    // stopped. Each batch of 5,000 is followed by a frame, 200 frames in all.
    auto run = [&](int until) {
        for (; logged < until; logged += kBatch) {
            logBatch(logged, logged + kBatch);
            h.Run(1);
        }
    };
    run(200000);
    // uordblks is the number of bytes the program holds from malloc. It is first read after
    // 200,000 messages, when the store is long full and its buffers have reached their size.
    const size_t heldAfterWarmUp = mallinfo2().uordblks;
    run(1000000);
    const size_t heldAtEnd = mallinfo2().uordblks;
    EXPECT_EQ(Toggle(LogType::Error).LogsCount(), 333334);
    EXPECT_EQ(Toggle(LogType::Warning).LogsCount(), 333333);
    EXPECT_EQ(Toggle(LogType::Log).LogsCount(), 333333);
    EXPECT_EQ(CountText(LogType::Log), "999+");
    EXPECT_EQ(int(console->Messages().size()), console->m_maxMessages);
    EXPECT_EQ(list->ShownCount(), console->m_maxMessages);
    EXPECT_LT(list->HolderCount(), 40) << "only the rows in view exist";
#if !defined(__SANITIZE_ADDRESS__)
    // The margin of 524,288 bytes is less than one byte for each of the 800,000 further messages,
    // so even a tiny leak per message shows. An address-sanitizer build brings its own allocator,
    // which makes these figures useless there.
    EXPECT_LT(heldAtEnd, heldAfterWarmUp + 512 * 1024)
        << "800,000 more messages must not grow the heap";
#else
    (void)heldAfterWarmUp;
    (void)heldAtEnd;
#endif
}

TEST_F(ScreenConsoleTest, AMessageFromAnotherThreadArrivesOnTheNextFrame) {
    h.Run(1);
    std::thread audio([] { Log::Warning("from the audio thread"); });
    // Joining first makes sure the message has been logged, so the empty list below is no matter
    // of timing.
    audio.join();
    // Shown flushes the console and still finds nothing: a message from another thread is taken
    // over by the frame, not by the flush.
    EXPECT_EQ(Shown(), Lines{}) << "not on the logging thread";
    h.Run(1);
    EXPECT_EQ(Shown(), (Lines{"from the audio thread"}));
    EXPECT_EQ(Toggle(LogType::Warning).LogsCount(), 1);
}

TEST_F(ScreenConsoleTest, AnOpenedRowShowsItsTraceAndStaysOpenWhenDrawnAgain) {
    h.Run(1);
    // The first lines reach the console while it is closed, as the start-up lines do.
    for (int i = 0; i < 30; ++i) Log::Info("line " + std::to_string(i));
    h.Run(2);
    OpenerOf(*console).Open();
    h.Run(1);
    ASSERT_FALSE(list->VisibleHolders().empty());
    // The last visible holder is the newest line, because the list stays at its end.
    auto* early = static_cast<LogMessageListView::ClientItemViewsHolder*>(list->VisibleHolders().back());
    EXPECT_EQ(early->ItemIndex(), 29);
    // The trace names the source file that logged the line, which here is the one holding this
    // test.
    EXPECT_NE(early->m_listViewItem.Get()->m_stackTraceText.Get()->text.find("ScreenConsoleTest.cpp"),
              std::string::npos);
    for (int i = 30; i < 60; ++i) Log::Info("line " + std::to_string(i));
    h.Run(3);  // flushed, drawn, measured
    auto* holder = static_cast<LogMessageListView::ClientItemViewsHolder*>(list->VisibleHolders().back());
    const int index = holder->ItemIndex();
    EXPECT_EQ(index, 59) << "the list keeps its end in view";
    LogMessageListViewItem& row = *holder->m_listViewItem.Get();
    EXPECT_NE(row.m_stackTraceText.Get()->text.find("ScreenConsoleTest.cpp"), std::string::npos)
        << row.m_stackTraceText.Get()->text;
    // Measured before the click, as the closed height the opened one is compared with.
    const float closed = list->ItemSize(index);
    row.m_expandCollapseOnClick.Get()->Toggle();
    // Half a second gives the row time to unfold before it is measured.
    h.RunFor(0.5f);
    const float open = list->ItemSize(index);
    EXPECT_GT(open, closed * 1.5f);
    // The open state is kept in the list's model and not in the row, since rows exist only while
    // they are in view.
    EXPECT_TRUE(list->Model(index).expanded);

    list->ScrollTo(0);
    h.Run(3);
    // The row must really have lost its holder, or the check below would only measure a row that
    // never went away.
    EXPECT_EQ(list->GetViewsHolderIfVisible(index), nullptr);
    list->ScrollTo(index);
    h.Run(3);
    EXPECT_NEAR(list->ItemSize(index), open, 1.f) << "an opened row comes back open";
}

}  // namespace
}  // namespace diagnostics_test
