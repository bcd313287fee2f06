// The shipped sounds and the mix: every file is centred and starts and ends without a click,
// and the loudest effects the game starts together, over the music, stay under full scale.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"

using namespace engine;

namespace {

const std::string kAudioDir = std::string(MT_ASSET_DIR) + "/audio/";

// Samples of a decoded chunk as floats of full scale, in the mixer's format.
std::vector<float> Samples(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer converts a chunk to the opened device's format when it loads it, so the bytes in
    // abuf can only be read by asking for that format first. The samples of the channels are
    // interleaved.
    Mix_QuerySpec(&rate, &format, &channels);
    std::vector<float> out;
    if (format == AUDIO_S16SYS) {
        const auto* s = reinterpret_cast<const Sint16*>(chunk.abuf);
        // The length alen is in bytes, hence the division by 2 here and by 4 for floats. Dividing
        // by 32768 maps -32768 to -1 and 32767 to just under 1.
        for (Uint32 i = 0; i < chunk.alen / 2; ++i) out.push_back(float(s[i]) / 32768.f);
    } else if (format == AUDIO_F32SYS) {
        const auto* s = reinterpret_cast<const float*>(chunk.abuf);
        out.assign(s, s + chunk.alen / 4);
    } else {
        ADD_FAILURE() << "the mixer opened in a format this test does not read: " << format;
    }
    // Empty after an unknown format, with the failure already recorded.
    return out;
}

// The largest swing in either direction. An empty list gives 0, which would pass any upper limit,
// so callers check for samples first.
float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// A world on the dummy audio output with settings in memory. The mixer is really open, so files
// decode and channels play without a sound device.
class MixTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = Prefs::OpenInMemory();
        GameStorage::UseStore(prefs.get());
        Audio& audio = h.rt.Module<Audio>();
        audio.SetOutput(Audio::Output::Dummy);
        ASSERT_TRUE(audio.Open());
        // The format is known only once the device is open; the tests use rate and channels to
        // turn times into sample counts.
        Mix_QuerySpec(&rate, &format, &channels);
    }
    void TearDown() override {
        // The map owns the chunks. Members are destroyed after TearDown, so the chunks go while
        // the world still exists. A file that failed to load left a null entry, which
        // Mix_FreeChunk ignores.
        for (auto& [name, chunk] : decoded) Mix_FreeChunk(chunk);
        GameStorage::UseStore(nullptr);
    }
    std::vector<float> Decode(const std::string& file) {
        // A reference to the map's slot: a first request inserts null and loads into it, a later
        // one reuses the chunk.
        Mix_Chunk*& chunk = decoded[file];
        if (!chunk) chunk = Mix_LoadWAV((kAudioDir + file).c_str());
        if (!chunk) {
            ADD_FAILURE() << file << " cannot be decoded: " << Mix_GetError();
            return {};
        }
        return Samples(*chunk);
    }

    // Declared before the world, so destroyed after it.
    std::unique_ptr<Prefs> prefs;
    testing_support::Headless h;
    std::map<std::string, Mix_Chunk*> decoded;
    int rate = 0, channels = 0;
    Uint16 format = 0;
};

TEST_F(MixTest, EveryShippedSoundIsCentredAndClickFree) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAudioDir)) {
        if (entry.path().extension() != ".ogg") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        std::vector<float> s = Decode(name);
        // Besides refusing an empty file, this keeps the indexing from both ends below within the
        // samples.
        ASSERT_GT(s.size(), size_t(channels) * 100);
        double sum = 0;
        for (float x : s) sum += x;
        // The mean over all channels; 0.002 of full scale is about 65 steps of a 16-bit sample.
        EXPECT_LT(std::abs(sum / double(s.size())), 0.002) << "DC offset";
        EXPECT_LT(Peak(s), 1.f) << "the file itself clips";
        // The first and last quarter millisecond: a sound that starts or stops on a step
        // from or to silence clicks; a short fade keeps them near zero.
        const size_t edge = size_t(rate / 4000) * size_t(channels);
        // At 44100 Hz in stereo, 44100 / 4000 is 11 in whole numbers, times 2 channels makes 22
        // samples looked at from each end.
        float head = 0.f, tail = 0.f;
        for (size_t i = 0; i < edge; ++i) {
            head = std::max(head, std::abs(s[i]));
            tail = std::max(tail, std::abs(s[s.size() - 1 - i]));
        }
        // Index channels - 1 is the last channel of the first frame, the same channel as the very
        // last sample, so the seam is compared within one channel.
        if (name.rfind("music_", 0) == 0) {
            // A loop: its last sample leads into its first.
            EXPECT_LT(std::abs(s.back() - s[size_t(channels) - 1]), 0.05f) << "the loop's seam steps";
        } else {
            EXPECT_LT(head, 0.05f) << "starts on a step";
            EXPECT_LT(tail, 0.05f) << "is cut off while sounding";
        }
    }
    // Keeps the loop from passing on an empty directory. Adding or removing an .ogg file means
    // changing this number.
    EXPECT_EQ(files, 13);
}

// The game's loudest moments: the effects it starts in the same frame, mixed offline with the
// channel volumes the manager gives them, plus the music at its loudest.
TEST_F(MixTest, TheLoudestEffectsStartedTogetherStayUnderFullScale) {
    ConfigReader config = ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/audio.json");
    // The last field tells whether the same effects would exceed full scale at the source's plain
    // volume. The table holds both answers, so the test also proves that most of its moments need
    // the reduction.
    struct Case {
        const char* moment;
        std::vector<AudioKey> effects;
        bool music;
        bool clipsWithoutHeadroom;
    };
    using K = AudioKey;
    const Case cases[] = {
        {"a capture that completes a level and earns a life",
         {K::SOUND_NOMPER_HIT_WALL, K::SOUND_GAIN_EXTRA_LIFE, K::SOUND_END_LEVEL}, false, true},
        {"the capture that wins the last level",
         {K::SOUND_NOMPER_HIT_WALL, K::SOUND_GAIN_EXTRA_LIFE, K::SOUND_VICTORY}, false, true},
        {"a power-up eaten at a capture",
         {K::SOUND_NOMPER_HIT_WALL, K::SOUND_EAT_PU_CHERRY}, false, false},
        {"a click over the menu music", {K::SOUND_BUTTON_CLICK, K::SOUND_BUTTON_CLICK}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        GameObject& o = h.rt.CreateObject("Audio");
        auto& music = o.AddComponent<AudioSource>([&](AudioSource& s) {
            s.music = true;
            s.loop = true;
            s.volume = config.Object("music").Float("volume");
        });
        auto& sound = o.AddComponent<AudioSource>(
            [&](AudioSource& s) { s.volume = config.Object("sound").Float("volume"); });
        Audio& audio = h.rt.Module<Audio>();
        // The table, the volumes and the limit come from the shipped audio.json, so an edit there
        // is tested here.
        auto& manager = o.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
            for (const ConfigReader& e : config.Array("audioDic")) {
                auto key = AudioKeyFromName(e.String("key"));
                m.audioDic.push_back({*key, audio.LoadClip(std::string(MT_ASSET_DIR) + "/" +
                                                              e.String("clip"),
                                                          *key == K::MUSIC_MENU)});
            }
            m.sourceMusic = &music;
            m.sourceSound = &sound;
            m.mixLimit = config.Float("mixLimit");
        });
        if (c.music) manager.PlayMusic(K::MUSIC_MENU);
        // No frame runs between these calls, so the effects count as started together.
        for (K key : c.effects) manager.PlaySound(key);

        // What the mixer plays now, summed from the same start, with and without the volumes.
        std::vector<float> mix, raw;
        // An argument of -1 only asks: for the number of channels here, and for the current
        // volumes below.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (!Mix_Playing(ch)) continue;
            std::vector<float> s = Samples(*Mix_GetChunk(ch));
            const float volume = float(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
            // Effects differ in length. The sums grow to the longest one, and a shorter effect
            // adds nothing past its end.
            mix.resize(std::max(mix.size(), s.size()));
            raw.resize(mix.size());
            for (size_t i = 0; i < s.size(); ++i) {
                mix[i] += s[i] * volume;
                // The source's volume in place of the channel's own gives the sum without the
                // manager's scaling.
                raw[i] += s[i] * sound.volume;
            }
        }
        // With nothing playing the peak would be 0 and the limit would hold for no reason.
        ASSERT_FALSE(mix.empty());
        float musicPeak = 0.f;
        // Music does not play on an effect channel, so the loop above misses it. Its peak over the
        // whole file is added to the effects' peak, the worst case of both meeting: 0.7 and 0.2
        // would count as 0.9.
        if (c.music) musicPeak = Peak(Decode("music_menu.ogg")) * float(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
        EXPECT_LT(Peak(mix) + musicPeak, 1.f);
        EXPECT_EQ(Peak(raw) + musicPeak > 1.f, c.clipsWithoutHeadroom)
            << "the case shows what the headroom is for";
        // Whatever still played would be summed into the next case.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        h.rt.Destroy(o);
        h.Run(1);
    }
}

}  // namespace
