/*
 * Plays generated WAV files and the game's own OGG files through the Audio module and AudioSource,
 * on outputs that make no sound. DriverScope picks the SDL driver, which has to happen before a
 * runtime opens the mixer, and LogTap collects warnings and errors. Results are read from the
 * sources and also from SDL_mixer itself, so both sides must agree. Further tests read lengths
 * from file headers, open the output on a thread after the first frame, and run with no mixer at
 * all.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFile.h"
#include "engine/log/Log.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A 16-bit WAV of a soft tone; `list`: an extra chunk before the format, as some tools write.
void WriteWav(const std::string& path, float seconds, int rate = 22050, int channels = 1,
              bool list = false) {
    // Counts samples over all channels: half a second of mono at 22050 gives 11,025 samples, or
    // 22,050 bytes.
    const auto n = std::uint32_t(float(rate) * seconds) * std::uint32_t(channels);
    std::vector<std::int16_t> samples(n);
    for (std::uint32_t i = 0; i < n; ++i)
        samples[i] = std::int16_t(3000.0 * std::sin(double(i) * 0.05));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The number is written as it lies in memory. WAV fields are little-endian, so this fits a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes. The 36 are "WAVE" (4), the format chunk (24)
    // and the data header (8); the extra chunk adds an 8-byte header and 6 bytes of content. The
    // half-second tone gives 36 + 22,050 = 22,086.
    u32(36 + n * 2 + (list ? 14 : 0));
    std::fwrite("WAVE", 1, 4, f);
    if (list) {
        std::fwrite("LIST", 1, 4, f);
        u32(5);  // odd: padded to 6
        // The stated size covers "INFO" and one zero; the sixth byte is the pad. A reader that
        // trusts the size alone would look for the next chunk one byte too early.
        std::fwrite("INFO\0\0", 1, 6, f);
    }
    std::fwrite("fmt ", 1, 4, f);
    u32(16);
    u16(1);  // PCM
    u16(std::uint16_t(channels));
    u32(std::uint32_t(rate));
    // Bytes per second, at two bytes a sample: 44,100 for mono at 22050.
    u32(std::uint32_t(rate * channels) * 2);
    // Bytes in one moment of sound over all channels: 2 for mono, 4 for stereo.
    u16(std::uint16_t(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    std::fwrite(samples.data(), 2, n, f);
    std::fclose(f);
}

// Counts the warnings and errors logged while it lives; keeps standard error quiet.
class LogTap {
public:
    LogTap() {
        Log::SetEchoToStderr(false);
        // The handler holds a pointer to this object, so the tap has to stay where it was built
        // until its destructor takes the handler out.
        m_id = Log::AddHandler([this](const std::string& msg, const std::string&, LogType type) {
            if (type == LogType::Warning || type == LogType::Error) lines.push_back(msg);
        });
    }
    ~LogTap() {
        Log::RemoveHandler(m_id);
        Log::SetEchoToStderr(true);
    }
    std::vector<std::string> lines;

private:
    std::uint64_t m_id = 0;
};

// Sets SDL_AUDIODRIVER for one test (CTest sets "dummy" for the whole program).
class DriverScope {
public:
    explicit DriverScope(const char* driver) {
        // The old value is copied into a string, because setenv may make the pointer from getenv
        // invalid.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
        // An empty optional means the variable was not set before. It is then removed again, since
        // an empty value would not be the same as none.
        if (m_old)
            setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> m_old;
};

// The volume SDL_mixer holds for the first channel that plays, or -1.
int PlayingChannelVolume() {
    // A volume of -1 asks Mix_Volume for the current value without changing it, on a scale from 0
    // to 128. Only the first playing channel counts, so a caller should have just one sound
    // running.
    for (int ch = 0; ch < Audio::kChannels; ++ch)
        if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
    return -1;
}

struct AudioFixture {
    // The folder must stay the first member, because the paths below are made from it.
    testing_support::TempDir dir;
    std::string tone = dir.File("tone.wav");
    std::string blip = dir.File("blip.wav");
    AudioFixture() {
        WriteWav(tone, 0.5f);
        // Kept to 50 ms, so a test that waits for an effect to end is done quickly.
        WriteWav(blip, 0.05f);
    }
};

// The whole round trip, on SDL's dummy output (what CTest runs with) and on a machine
// without a sound device, where the mixer falls back to the dummy output by itself.
class AudioOutputTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioOutputTest, LoadPlayPauseStopAndVolumesWorkSilently) {
    // The order of these locals matters. The driver is set before the runtime can open the mixer,
    // and on the way out the runtime closes first, while the files, the log tap and the driver
    // setting still exist.
    DriverScope driver(GetParam());
    AudioFixture files;
    LogTap log;
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();

    auto tone = audio.LoadClip(files.tone);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(audio.ActiveOutput(), Audio::Output::Dummy);
    EXPECT_NEAR(tone->Length(), 0.5f, 0.01f);
    EXPECT_EQ(audio.LoadClip(files.tone), tone) << "clips are cached by path";
    // With the unknown driver name the real opening fails, so the module has to choose the dummy
    // output itself and log that once. With "dummy" it was asked for, and nothing is logged.
    const bool fallback = std::string(GetParam()) != "dummy";
    EXPECT_EQ(log.lines.size(), fallback ? 1u : 0u) << "one line tells that nobody hears it";

    auto& source = h.rt.CreateObject("speaker").AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = tone;
        s.loop = true;
        s.volume = 0.5f;
    });
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Volume and mute are plain fields of the source, so a frame runs before the mixer is asked
    // about them.
    h.Run(1);
    EXPECT_TRUE(source.IsPlaying());
    // Half of SDL_mixer's full volume of 128.
    EXPECT_EQ(PlayingChannelVolume(), 64);
    source.mute = true;
    h.Run(1);
    EXPECT_EQ(PlayingChannelVolume(), 0);
    EXPECT_TRUE(source.IsPlaying()) << "muted is still playing";

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Resuming keeps the same playback, so the source counts as playing again at once, without a
    // frame.
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    // Played again first, so it is the deactivation and not the earlier Stop that ends the sound.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating stops the source";
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioOutputTest, ::testing::Values("dummy", "no-such-driver"));

class AudioTest : public ::testing::Test {
protected:
    // Declared before the runtime, so the driver is set before the mixer opens and restored only
    // after the runtime has gone.
    DriverScope driver{"dummy"};
    AudioFixture files;
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();
    // The music flag goes to the source and to LoadClip alike, so a music source gets a streamed
    // clip and an effect source a decoded one.
    AudioSource& NewSource(bool music = false, bool loop = false) {
        return h.rt.CreateObject("source").AddComponent<AudioSource>([&](AudioSource& s) {
            s.music = music;
            s.loop = loop;
            s.clip = audio.LoadClip(files.tone, music);
        });
    }
};

TEST_F(AudioTest, OneShotsOverlapAndFinish) {
    auto blip = audio.LoadClip(files.blip);
    ASSERT_NE(blip, nullptr);
    AudioSource& effects = NewSource();
    for (int i = 0; i < 3; ++i) effects.PlayOneShot(*blip, 1.f);
    // With -1, Mix_Playing counts all busy channels; three effects of one source take three
    // channels.
    EXPECT_EQ(Mix_Playing(-1), 3) << "a new effect does not cut off the others";
    EXPECT_TRUE(effects.IsPlaying());

    // More effects than channels: the oldest give way, nothing fails.
    for (int i = 0; i < Audio::kChannels + 8; ++i) effects.PlayOneShot(*blip, 0.5f);
    // Eight more effects than channels were started on top of the first three, and the count stays
    // at the number of channels.
    EXPECT_EQ(Mix_Playing(-1), Audio::kChannels);

    // The dummy output consumes sound in real time: a 50 ms clip ends soon.
    for (int i = 0; i < 300 && effects.IsPlaying(); ++i) SDL_Delay(10);
    // The wait before this gives up after 300 rounds of 10 ms, so a sound that never ends fails
    // the test after about three seconds and does not hang it.
    EXPECT_FALSE(effects.IsPlaying());
}

TEST_F(AudioTest, TheGamesOggFilesDecodeWithTheirLengths) {
    const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
    auto click = audio.LoadClip(dir + "sfx_button_click.ogg");
    // The second argument asks for a streamed clip, which suits long music.
    auto menu = audio.LoadClip(dir + "music_menu.ogg", true);
    ASSERT_NE(click, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(click->Length(), 0.f);
    EXPECT_LT(click->Length(), 0.5f);
    EXPECT_GT(menu->Length(), 10.f) << "a streamed clip knows its length without decoding";
}

TEST_F(AudioTest, OneMusicPlaysAtATime) {
    AudioSource& menu = NewSource(true, true);
    AudioSource& other = NewSource(true, true);
    menu.Play();
    EXPECT_TRUE(menu.IsPlaying());
    other.Play();
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_FALSE(menu.IsPlaying()) << "starting a music stops the one before";
    // Both sources share the single music stream of SDL_mixer, so a source has to know whether the
    // music now playing is its own.
    menu.Stop();  // no longer its music: must not stop the other one
    EXPECT_TRUE(other.IsPlaying());
    other.Stop();
    // Asks the mixer directly, so a music left running behind the source's back would show.
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, BadClipsAreLoggedAndAnsweredWithNothing) {
    LogTap log;
    EXPECT_EQ(audio.LoadClip(files.dir.File("missing.ogg")), nullptr);
    const std::string junk = files.dir.File("junk.ogg");
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a sound", f);
    std::fclose(f);
    EXPECT_EQ(audio.LoadClip(junk), nullptr);
    // The same bad file is tried as an effect and as music, since the two are loaded in different
    // ways; each attempt logs a line of its own.
    EXPECT_EQ(audio.LoadClip(junk, true), nullptr);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("missing.ogg"), std::string::npos);
    EXPECT_NE(log.lines[1].find("junk.ogg"), std::string::npos);
    EXPECT_NE(log.lines[2].find("junk.ogg"), std::string::npos);

    AudioSource& source = NewSource();
    source.clip = nullptr;
    // Playing without a clip is refused with a log line, the fourth, and must not crash.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.lines.size(), 4u);
}

// A file's header gives its length before anything is decoded, and tells a file that is not
// a sound apart; the decoded length is what the header must agree with.
TEST_F(AudioTest, TheHeaderGivesTheDecodedLengthAndRefusesWhatIsNoSound) {
    // The last two paths are only names until the lines below write them: one file in stereo at
    // another rate, and one with an extra chunk before the format that the reader must step over.
    std::vector<std::string> sounds = {files.tone, files.dir.File("stereo.wav"),
                                       files.dir.File("list.wav")};
    WriteWav(sounds[1], 0.3f, 44100, 2);
    WriteWav(sounds[2], 0.2f, 11025, 1, true);
    for (const char* ogg : {"music_menu.ogg", "sfx_button_click.ogg", "sfx_victory.ogg"})
        sounds.push_back(std::string(MT_ASSET_DIR) + "/audio/" + ogg);
    for (const std::string& path : sounds) {
        SCOPED_TRACE(path);
        // Reads the header alone, without the mixer; the clip loaded after it gives the decoded
        // length to compare with.
        const audio_detail::SoundFileInfo info = audio_detail::ReadSoundFileInfo(path);
        ASSERT_TRUE(info.ok) << info.problem;
        auto clip = audio.LoadClip(path);
        ASSERT_NE(clip, nullptr);
        // A tolerance of 2 ms, far below any length that matters to the game.
        EXPECT_NEAR(info.seconds, clip->Length(), 0.002f);
    }

    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = files.dir.File(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        // Written by size and not as text, because some of the contents hold zero bytes.
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    // The start of a well-formed OGG page: 26 bytes up to the checksum's end, a count of one
    // segment and that segment's length of 19. The explicit size of 6 keeps the zero byte in the
    // literal. The container is therefore accepted, and only the codec inside it can be refused.
    const std::string page = std::string("OggS\0\2", 6) + std::string(20, '\0') + '\1' + '\x13';
    const struct {
        const char* name;
        std::string bytes;
        // Part of the expected reason; each file breaks at a later point of the check than a plain
        // wrong signature would.
        const char* problem;
    } bad[] = {
        {"empty.ogg", "", "neither an OGG nor a WAV"},
        {"text.wav", "RIFF....WAVE but nothing else follows", "no sound data"},
        {"nofmt.wav", std::string("RIFF\0\0\0\0WAVEdata\4\0\0\0abcd", 24), "no sound format"},
        {"flac.ogg", page + "\x7f" "FLAC....................", "neither Vorbis nor Opus"},
        {"cut.ogg", "OggS\0\2", "damaged"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        const audio_detail::SoundFileInfo info = audio_detail::ReadSoundFileInfo(write(c.name, c.bytes));
        EXPECT_FALSE(info.ok);
        EXPECT_NE(info.problem.find(c.problem), std::string::npos) << info.problem;
    }
}

// The game opens its output after the first frame, on a thread: until it runs, clips load
// from their headers, a source asked to play waits for it and counts as playing, one-shots
// are not heard, and the latest music request is the one that starts.
TEST_F(AudioTest, AnOutputOpenedAfterTheFirstFrameStartsWhatWasAskedMeanwhile) {
    LogTap log;
    // Called before the first clip is loaded, because loading would otherwise open the output at
    // once.
    audio.OpenAfterFirstFrame();
    const std::string menuPath = std::string(MT_ASSET_DIR) + "/audio/music_menu.ogg";
    auto menu = audio.LoadClip(menuPath, true);
    auto tone = audio.LoadClip(files.tone);
    auto blip = audio.LoadClip(files.blip);
    ASSERT_TRUE(menu && tone && blip);
    const std::string junk = files.dir.File("junk.wav");
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a sound", f);
    std::fclose(f);
    // A bad file is refused from its header already, without waiting for the mixer.
    EXPECT_EQ(audio.LoadClip(junk), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("junk.wav"), std::string::npos);
    EXPECT_NEAR(tone->Length(), 0.5f, 0.01f) << "from the header";
    EXPECT_GT(menu->Length(), 10.f);
    // Nothing has been opened so far, because no frame has run.
    EXPECT_EQ(audio.ActiveOutput(), Audio::Output::None);

    AudioSource& first = NewSource(true, true);
    AudioSource& second = NewSource(true, true);
    AudioSource& loop = NewSource(false, true);
    AudioSource& effects = NewSource();
    // Replaces the tone that NewSource sets, so both music sources ask for the same clip and only
    // the order of the calls decides.
    first.clip = menu;
    first.Play();
    second.clip = menu;
    second.Play();
    loop.Play();
    effects.PlayOneShot(*blip);
    EXPECT_FALSE(first.IsPlaying()) << "the later music request took over";
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    // An effect heard late would be out of place, so one-shots are not kept for the opening, while
    // looping sounds and music are.
    EXPECT_FALSE(effects.IsPlaying());

    for (int i = 0; i < 500 && audio.ActiveOutput() == Audio::Output::None; ++i) {
        // Frames must keep running during the wait: the first one starts the opening, and a later
        // one takes over its result. The loop gives up after 500 rounds of at least 2 ms.
        h.Run(1);
        SDL_Delay(2);
    }
    ASSERT_EQ(audio.ActiveOutput(), Audio::Output::Dummy);
    h.Run(1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(loop.IsPlaying());
    // Mix_Playing counts channels only. The music has its own stream and is not part of this 1.
    EXPECT_EQ(Mix_Playing(-1), 1) << "the looping clip; the early one-shot was dropped";
    EXPECT_LT(menu->Peak(), 1.f) << "learnt by the opening thread";
    // The clip was first measured from its header; the length must not change once it has been
    // decoded.
    EXPECT_NEAR(tone->Length(), 0.5f, 0.01f);
    effects.PlayOneShot(*blip);
    EXPECT_TRUE(effects.IsPlaying());
    // Still just the line about the bad file: waiting, opening and dropping the one-shot log
    // nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

// The mixer is the game's from the moment it asks to open after its first frame: another
// runtime that asks for sound meanwhile stays silent. A runtime that ends while its output is
// still opening waits for the thread, frees what it decoded, and leaves the mixer free.
TEST(AudioBackgroundTest, ARuntimeEndingWhileItsOutputOpensLeavesTheMixerFree) {
    DriverScope driver("dummy");
    AudioFixture files;
    LogTap log;
    {
        // The inner block ends this runtime while its output may still be opening, and that is the
        // moment under test.
        testing_support::Headless h;
        Audio& audio = h.rt.Module<Audio>();
        audio.OpenAfterFirstFrame();
        ASSERT_NE(audio.LoadClip(files.tone), nullptr);
        // One clip to decode and one to stream, so both kinds are pending when the runtime ends.
        ASSERT_NE(audio.LoadClip(files.blip, true), nullptr);
        {
            testing_support::Headless other;
            // The first runtime has not opened anything yet, but its request already holds the
            // mixer, so this Open fails.
            EXPECT_FALSE(other.rt.Module<Audio>().Open());
            EXPECT_EQ(log.lines.size(), 1u) << "another runtime holds the sound output";
        }
        // A single frame starts the opening, and the block then ends without waiting for it.
        h.Run(1);
    }
    testing_support::Headless h;
    // Opening succeeds only if the first runtime has given the mixer back completely.
    EXPECT_TRUE(h.rt.Module<Audio>().Open());
}

TEST(AudioNoOutputTest, WithoutAMixerLoopsPlayUntilStoppedAndEffectsEndAtOnce) {
    AudioFixture files;
    LogTap log;
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();
    // Set before the first clip is loaded, since loading opens an output if none was chosen.
    audio.SetOutput(Audio::Output::None);
    auto clip = audio.LoadClip(files.tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio.ActiveOutput(), Audio::Output::None);
    // Without a mixer the clip is not measured, so code that waits for a clip's length gets 0
    // here.
    EXPECT_EQ(clip->Length(), 0.f);
    EXPECT_EQ(audio.LoadClip(files.dir.File("missing.wav")), nullptr) << "still checks the file";

    auto& source = h.rt.CreateObject("s").AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = clip;
        s.loop = true;
    });
    source.Play();
    h.Run(3);
    // A loop has no end of its own, so it counts as playing over any number of frames, just as
    // game code would find it with sound.
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.loop = false;
    source.Play();
    source.PlayOneShot(*clip);
    // Neither the single play nor the effect counts as playing, so nothing waits for a sound that
    // cannot end.
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace

TEST(AudioSourcePlayTest, PlayingTheClipAgainLeavesOneShotsSounding) {
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();
    audio.SetOutput(Audio::Output::Dummy);
    std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
    auto loopClip = audio.LoadClip(dir + "sfx_nomper_move.ogg");
    auto shot = audio.LoadClip(dir + "music_play.ogg");  // long enough to outlast the test
    ASSERT_TRUE(loopClip && shot);
    AudioSource& src = h.rt.CreateObject("src").AddComponent<AudioSource>([&](AudioSource& s) {
        // The source does not loop, in spite of the clip's name.
        s.clip = loopClip;
    });
    src.PlayOneShot(*shot);
    src.Play();
    src.Play();
    src.Stop();
    // Stop ends the one-shot as well as the clip; otherwise the long one-shot would still count as
    // playing.
    EXPECT_FALSE(src.IsPlaying());
    src.PlayOneShot(*shot);
    // Play must end only the clip's own earlier playback and leave the one-shot started just
    // before it alone.
    src.Play();
    h.Run(1);
    // IsPlaying is true for the clip or for a one-shot, so the clip is taken away to make sure the
    // answer comes from the one-shot.
    src.clip = nullptr;  // only the one-shot is left to answer
    EXPECT_TRUE(src.IsPlaying()) << "Play replaces the clip's playback only";
}
