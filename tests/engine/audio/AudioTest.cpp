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
#include "engine/log/Log.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of a soft tone.
void WriteWav(const std::string& path, float seconds, int rate = 22050) {
    const auto n = std::uint32_t(float(rate) * seconds);
    std::vector<std::int16_t> samples(n);
    for (std::uint32_t i = 0; i < n; ++i)
        samples[i] = std::int16_t(3000.0 * std::sin(double(i) * 0.05));
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 2);
    u16(2);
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
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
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
    for (int ch = 0; ch < Audio::kChannels; ++ch)
        if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
    return -1;
}

struct AudioFixture {
    testing_support::TempDir dir;
    std::string tone = dir.File("tone.wav");
    std::string blip = dir.File("blip.wav");
    AudioFixture() {
        WriteWav(tone, 0.5f);
        WriteWav(blip, 0.05f);
    }
};

// The whole round trip, on SDL's dummy output (what CTest runs with) and on a machine
// without a sound device, where the mixer falls back to the dummy output by itself.
class AudioOutputTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioOutputTest, LoadPlayPauseStopAndVolumesWorkSilently) {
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
    const bool fallback = std::string(GetParam()) != "dummy";
    EXPECT_EQ(log.lines.size(), fallback ? 1u : 0u) << "one line tells that nobody hears it";

    auto& source = h.rt.CreateObject("speaker").AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = tone;
        s.loop = true;
        s.volume = 0.5f;
    });
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    h.Run(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(PlayingChannelVolume(), 64);
    source.mute = true;
    h.Run(1);
    EXPECT_EQ(PlayingChannelVolume(), 0);
    EXPECT_TRUE(source.IsPlaying()) << "muted is still playing";

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating stops the source";
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioOutputTest, ::testing::Values("dummy", "no-such-driver"));

class AudioTest : public ::testing::Test {
protected:
    DriverScope driver{"dummy"};
    AudioFixture files;
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();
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
    EXPECT_EQ(Mix_Playing(-1), 3) << "a new effect does not cut off the others";
    EXPECT_TRUE(effects.IsPlaying());

    // More effects than channels: the oldest give way, nothing fails.
    for (int i = 0; i < Audio::kChannels + 8; ++i) effects.PlayOneShot(*blip, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), Audio::kChannels);

    // The dummy output consumes sound in real time: a 50 ms clip ends soon.
    for (int i = 0; i < 300 && effects.IsPlaying(); ++i) SDL_Delay(10);
    EXPECT_FALSE(effects.IsPlaying());
}

TEST_F(AudioTest, TheGamesOggFilesDecodeWithTheirLengths) {
    const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
    auto click = audio.LoadClip(dir + "sfx_button_click.ogg");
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
    menu.Stop();  // no longer its music: must not stop the other one
    EXPECT_TRUE(other.IsPlaying());
    other.Stop();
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
    EXPECT_EQ(audio.LoadClip(junk, true), nullptr);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("missing.ogg"), std::string::npos);
    EXPECT_NE(log.lines[1].find("junk.ogg"), std::string::npos);
    EXPECT_NE(log.lines[2].find("junk.ogg"), std::string::npos);

    AudioSource& source = NewSource();
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST(AudioNoOutputTest, WithoutAMixerLoopsPlayUntilStoppedAndEffectsEndAtOnce) {
    AudioFixture files;
    LogTap log;
    testing_support::Headless h;
    Audio& audio = h.rt.Module<Audio>();
    audio.SetOutput(Audio::Output::None);
    auto clip = audio.LoadClip(files.tone);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio.ActiveOutput(), Audio::Output::None);
    EXPECT_EQ(clip->Length(), 0.f);
    EXPECT_EQ(audio.LoadClip(files.dir.File("missing.wav")), nullptr) << "still checks the file";

    auto& source = h.rt.CreateObject("s").AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = clip;
        s.loop = true;
    });
    source.Play();
    h.Run(3);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.loop = false;
    source.Play();
    source.PlayOneShot(*clip);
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
        s.clip = loopClip;
    });
    src.PlayOneShot(*shot);
    src.Play();
    src.Play();
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    src.PlayOneShot(*shot);
    src.Play();
    h.Run(1);
    src.clip = nullptr;  // only the one-shot is left to answer
    EXPECT_TRUE(src.IsPlaying()) << "Play replaces the clip's playback only";
}
