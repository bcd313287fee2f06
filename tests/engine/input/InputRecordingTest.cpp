// The replay file's text and the module that records the registry and plays it back.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/VirtualInput.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Builds a small replay whose strings need care in a text file: spaces, a colon, a percent sign, a
// newline and an empty value. The damaged-file cases search the written form of this data for
// literal pieces such as "seed 4242" and "frames 5", so a change here must be carried over to
// them.
ReplayFile Sample() {
    ReplayFile r;
    r.gameVersion = "1.2.3";
    r.seed = 4242;
    r.settings = {{"test-config", "1"}, {"config:a b.json", "00ff"}};
    r.store = {{'i', "KEY_LIVES", "3"}, {'f', "KEY_VOLUME", "0x1.8p-1"}, {'s', "KEY_NAME", "50% off\nnow"},
               {'s', "KEY_EMPTY", ""}};
    auto frame = [](float dt, std::vector<std::string> held) {
        ReplayFrame f;
        f.deltaTime = dt;
        f.held = std::move(held);
        return f;
    };
    // The last two frames share a time and a set of held buttons, which lets them be written as
    // one run of two: the line starting "f 2 0x1.111112p-5" that a case below cuts at.
    r.frames = {frame(1.f / 60.f, {}), frame(1.f / 60.f, {}), frame(1.f / 60.f, {"Left"}),
                frame(1.f / 30.f, {"Left", "Up"}), frame(1.f / 30.f, {"Left", "Up"})};
    // The space in this path is written as "%20", which the bad escape case relies on.
    r.frames[1].presses = {"Canvas/Start Button"};
    r.frames[1].back = true;
    r.frames[3].focusLost = true;
    r.frames[2].axes = {{"Horizontal", -0.25f}};
    // The leading zero digit matters: the hash must be written with all 16 digits, and a case
    // below finds it as "0123456789abcdef".
    r.finalHash = 0x0123456789abcdefull;
    return r;
}

// The times are compared with == on purpose. They are written as hexadecimal floats (1/60 becomes
// 0x1.111112p-6), so no bit may be lost on the way.
bool Same(const ReplayFrame& a, const ReplayFrame& b) {
    return a.deltaTime == b.deltaTime && a.held == b.held && a.presses == b.presses &&
           a.axes == b.axes && a.back == b.back && a.focusLost == b.focusLost;
}

TEST(InputRecordingTest, AFileReadsBackExactlyAsWritten) {
    const ReplayFile r = Sample();
    std::string error;
    auto back = ReadReplay(WriteReplay(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->gameVersion, r.gameVersion);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->settings, r.settings);
    // The sizes must stop the test when they differ, because the loop indexes both lists by the
    // length of the original.
    ASSERT_EQ(back->store.size(), r.store.size());
    for (size_t i = 0; i < r.store.size(); ++i) {
        EXPECT_EQ(back->store[i].kind, r.store[i].kind);
        EXPECT_EQ(back->store[i].key, r.store[i].key);
        EXPECT_EQ(back->store[i].value, r.store[i].value);
    }
    ASSERT_EQ(back->frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) EXPECT_TRUE(Same(back->frames[i], r.frames[i])) << i;
    EXPECT_EQ(back->finalHash, r.finalHash);
}

TEST(InputRecordingTest, DamagedFilesAreRefusedWithWhatIsWrong) {
    const std::string good = WriteReplay(Sample());
    // Keeps what stands before the first match. If the marker is not in the text, find gives npos,
    // the whole valid file is kept and the case fails because the file is accepted.
    auto cut = [&](const std::string& upTo) { return good.substr(0, good.find(upTo)); };
    // Replaces the first match only. A missing piece makes std::string::replace throw
    // std::out_of_range, so a case cannot pass by damaging nothing.
    auto swap = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each case is one change to a good file and a fragment the error must contain. A wrong frame
    // count is noticed in different places: with 4 declared a run goes past the total, with 6
    // declared the runs fall short and the end line shows it.
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"garbage", "\x7f" "ELF\x01\x02 binary", "not a replay file"},
        {"newer format", swap("mousetrail-replay 1", "mousetrail-replay 9"), "format version 9"},
        {"cut before the frames", cut("frames"), "truncated"},
        {"cut inside the frames", cut("f 2 0x1.111112p-5"), "truncated"},
        {"cut before the end line", cut("end"), "truncated"},
        {"more frames than declared", swap("frames 5", "frames 4"), "bad frame run"},
        {"fewer frames than declared", swap("frames 5", "frames 6"), "end line counts"},
        {"bad frame time", swap("0x1.111112p-6", "fast"), "bad frame time"},
        {"bad hash", swap("0123456789abcdef", "0123"), "hash"},
        {"unknown line", swap("seed 4242", "seed 4242\nwho knows"), "unexpected"},
        {"text after the end", good + "f 1 0x1p-6\n", "after the end"},
        {"bad escape", swap("Start%20Button", "Start%2Button"), "bad button path"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the one before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ReadReplay(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(InputRecordingTest, LoadingAMissingFileNamesIt) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(LoadReplayFile(dir.File("none.replay"), error));
    EXPECT_NE(error.find("none.replay"), std::string::npos) << error;
    // Saving and loading in the same directory shows that the refusal above came from the missing
    // file and not from the directory.
    ASSERT_TRUE(SaveReplayFile(dir.File("r.replay"), Sample(), error)) << error;
    EXPECT_TRUE(LoadReplayFile(dir.File("r.replay"), error)) << error;
}

// A world whose buttons are pressed by reports made at every kind of moment: the playback
// must give every frame the same held buttons and the same edges, with no reports of its own.
TEST(InputRecordingTest, PlaybackGivesEachFrameTheRecordedButtonsAndEdges) {
    struct Seen {
        std::vector<std::string> held;
        bool leftDown, leftUp, upDown;
        bool operator==(const Seen&) const = default;
    };
    // Runs the same twelve frames in a new Runtime, either recording or playing. The script makes
    // its reports in both runs, so playback also has to ignore them. "Left" is pressed by source 7
    // before frame 5 and by the default source before frame 6; source 7 lets go before frame 8,
    // but the button goes up only in frame 9, with its last holder.
    auto run = [](bool record, const ReplayFile* replay, std::vector<Seen>& seen) {
        Runtime rt;
        VirtualInput& vi = rt.Module<VirtualInput>();
        InputRecording& rec = rt.Module<InputRecording>();
        if (record) rec.StartRecording();
        if (replay) rec.StartPlaying(*replay, nullptr);
        // A tap inside one frame, a hold, two sources on one button.
        const std::vector<std::pair<int, std::function<void()>>> script = {
            {2, [&] { vi.SetButtonDown("Left"); vi.SetButtonUp("Left"); }},
            {5, [&] { vi.SetButtonDown("Up"); vi.SetButtonDown("Left", 7); }},
            {6, [&] { vi.SetButtonDown("Left"); }},
            {8, [&] { vi.SetButtonUp("Left", 7); }},
            {9, [&] { vi.SetButtonUp("Left"); vi.SetButtonUp("Up"); }},
        };
        // The order within a turn is part of the test: reports first, then FrameTime, then Frame,
        // and only then the sampling of what that frame showed.
        for (int f = 0; f < 12; ++f) {
            for (const auto& [at, act] : script)
                if (at == f) act();  // a player's reports; dropped while playing back
            rec.FrameTime(1.f / 60.f);
            rt.Frame(1.f / 60.f);
            seen.push_back({vi.HeldButtons(), vi.GetButtonDown("Left"), vi.GetButtonUp("Left"),
                            vi.GetButtonDown("Up")});
        }
        return rec.Recorded();
    };
    std::vector<Seen> recorded, played;
    ReplayFile file = run(true, nullptr, recorded);
    ASSERT_EQ(file.frames.size(), 12u);
    std::string error;
    // The recording goes through its text form before it is played, so a loss in the file format
    // would show up here as well.
    auto reread = ReadReplay(WriteReplay(file), error);
    ASSERT_TRUE(reread) << error;
    run(false, &*reread, played);
    EXPECT_EQ(played, recorded);
    EXPECT_TRUE(recorded[2].leftDown && recorded[3].leftUp);  // the tap shows in two frames
}

// A module that reads the back key in its BeginFrame, before the recording's own, as a
// full-screen advertisement does: it sees a played-back press in the recorded frame.
TEST(InputRecordingTest, AnEarlyReaderSeesThePlayedBackKeyInTheRecordedFrame) {
    struct EarlyReader : RuntimeModule {
        explicit EarlyReader(Runtime&) {}
        // Given relative to Input's own order, so the reader keeps its place beside Input if that
        // constant changes.
        int Order() const override { return Input::kOrder + 1; }
        void BeginFrame(Runtime& rt) override { sawBack.push_back(rt.Module<Input>().BackPressed()); }
        std::vector<bool> sawBack;
    };
    auto run = [](const ReplayFile* replay) {
        Runtime rt;
        Input& input = rt.Module<Input>();
        EarlyReader& reader = rt.Module<EarlyReader>();
        InputRecording& rec = rt.Module<InputRecording>();
        if (replay) {
            input.SetDevicesIgnored(true);
            rec.StartPlaying(*replay, nullptr);
        } else {
            rec.StartRecording();
        }
        for (int f = 0; f < 6; ++f) {
            // Queued only while recording, so in the other run the press can come from the replay
            // alone. Frame 0 covers a press made before any frame has run.
            if (!replay && (f == 0 || f == 3)) input.QueueBackPress();  // a bot, between frames
            rec.FrameTime(1.f / 60.f);
            rt.Frame(1.f / 60.f);
        }
        // The list is copied into the pair because the reader belongs to rt, which is gone when
        // the lambda returns.
        return std::make_pair(rec.Recorded(), reader.sawBack);
    };
    auto [file, recorded] = run(nullptr);
    // Without this check two lists holding only false would compare equal and the test would prove
    // nothing.
    ASSERT_TRUE(file.frames[0].back && file.frames[3].back);
    auto [ignored, played] = run(&file);
    EXPECT_EQ(played, recorded);
}

}  // namespace
