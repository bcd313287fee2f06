/*
 * Checks how the audio manager turns requests for music and effects into calls on its two sources.
 * The sources note each call and pass it on to the real class, so tests can compare the exact
 * calls as well as ask whether something plays on the dummy output. Whether music may play depends
 * on the stored setting and on the manager being told of a change, so the tests write the store
 * first and call the manager after it. Effects need only the stored setting.
 */
#include <gtest/gtest.h>

#include "audio/MyAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Records what the manager asks of a source, in order.
class RecordingAudioSource : public AudioSource {
public:
    // One list for each source, so the order between music and effects is not recorded.
    std::vector<std::string> calls;
    void Play() override {
        // Keeps the file name after the last slash. Without a slash rfind gives npos, and npos + 1
        // wraps to 0, which keeps the whole path. A source without a clip logs a bare Play.
        calls.push_back("Play " + (clip ? clip->Path().substr(clip->Path().rfind('/') + 1) : ""));
        AudioSource::Play();
    }
    void Stop() override {
        calls.push_back("Stop");
        AudioSource::Stop();
    }
    // The scale is passed on but not logged.
    void PlayOneShot(const AudioClip& effect, float scale) override {
        calls.push_back("OneShot " + effect.Path().substr(effect.Path().rfind('/') + 1));
        AudioSource::PlayOneShot(effect, scale);
    }
};

class MyAudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = Prefs::OpenInMemory();
        // The store is in place before the manager exists and is taken away in TearDown, before
        // the object it points to is destroyed.
        GameStorage::UseStore(prefs.get());
        Audio& audio = h.rt.Module<Audio>();
        audio.SetOutput(Audio::Output::Dummy);
        std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
        menu = audio.LoadClip(dir + "music_menu.ogg", true);
        other = audio.LoadClip(dir + "music_play.ogg", true);
        click = audio.LoadClip(dir + "sfx_button_click.ogg");
        // A missing file ends the test here and not later, at a null clip.
        ASSERT_TRUE(menu && other && click);

        GameObject& o = h.rt.CreateObject("Audio");
        music = &o.AddComponent<RecordingAudioSource>([](AudioSource& s) {
            s.music = true;
            s.loop = true;
        });
        sound = &o.AddComponent<RecordingAudioSource>();
        // The sources are made first because the manager is given pointers to them.
        manager = &o.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
            // Two entries for the menu music: the first one counts.
            m.audioDic = {{AudioKey::MUSIC_MENU, menu},
                          {AudioKey::MUSIC_MENU, other},
                          {AudioKey::SOUND_BUTTON_CLICK, click}};
            m.sourceMusic = music;
            m.sourceSound = sound;
        });
    }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    std::unique_ptr<Prefs> prefs;
    testing_support::Headless h;
    std::shared_ptr<AudioClip> menu, other, click;
    RecordingAudioSource* music = nullptr;
    RecordingAudioSource* sound = nullptr;
    MyAudioManager* manager = nullptr;
};

// No frame has run, so both effects must come from adding the component alone.
TEST_F(MyAudioManagerTest, PublishesItselfAndSurvivesSceneLoads) {
    EXPECT_EQ(MyAudioManager::Instance.Get(), manager);
    EXPECT_TRUE(manager->gameObject().SurvivesSceneLoad());
}

TEST_F(MyAudioManagerTest, MusicFollowsTheStoredSettingAndRemembersTheLastRequest) {
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->clip, menu) << "the first entry for a key is played";

    GameStorage::SetIsEnableMusic(false);
    manager->SetIsEnableMusic(false);
    EXPECT_FALSE(music->IsPlaying());
    // Refused while music is off, yet still kept as the last request, which is what resumes below.
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    EXPECT_FALSE(music->IsPlaying()) << "music is off";
    // Telling the manager is not enough: it checks the store too, which still says off.
    manager->SetIsEnableMusic(true);
    EXPECT_FALSE(music->IsPlaying()) << "the stored setting is still off";

    GameStorage::SetIsEnableMusic(true);
    manager->SetIsEnableMusic(true);
    EXPECT_TRUE(music->IsPlaying()) << "the remembered request resumes";
    EXPECT_EQ(manager->CurrentMusicKey(), AudioKey::MUSIC_MENU);
}

// The second request is for the piece already playing and must still reach the source, with no
// Stop in between.
TEST_F(MyAudioManagerTest, EveryMusicRequestRestartsThePiece) {
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    EXPECT_EQ(music->calls,
              (std::vector<std::string>{"Play music_menu.ogg", "Play music_menu.ogg"}));
}

TEST_F(MyAudioManagerTest, SilenceStopsMusicEvenWhenMusicIsOff) {
    manager->SetIsEnableMusic(true);
    EXPECT_FALSE(music->IsPlaying()) << "nothing was requested yet";
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    GameStorage::SetIsEnableMusic(false);
    // NONE replaces the remembered request even though music is off; otherwise the menu music
    // would come back once the setting is on again.
    manager->PlayMusic(AudioKey::NONE);
    EXPECT_FALSE(music->IsPlaying());
    GameStorage::SetIsEnableMusic(true);
    manager->SetIsEnableMusic(true);
    EXPECT_FALSE(music->IsPlaying()) << "NONE was the last request";
}

TEST_F(MyAudioManagerTest, EffectsObeyTheSoundSettingOnly) {
    manager->PlayMusic(AudioKey::MUSIC_MENU);
    // Nothing tells the manager about this change, so the next PlaySound has to find it in the
    // store.
    GameStorage::SetIsEnableSound(false);
    manager->PlaySound(AudioKey::SOUND_BUTTON_CLICK);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    GameStorage::SetIsEnableSound(true);
    manager->PlaySound(AudioKey::SOUND_BUTTON_CLICK);
    manager->PlaySound(AudioKey::SOUND_BUTTON_CLICK);
    EXPECT_TRUE(sound->IsPlaying());
    manager->PlaySound(AudioKey::SOUND_VICTORY);  // not in this table: nothing, no crash
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"OneShot sfx_button_click.ogg",
                                                      "OneShot sfx_button_click.ogg"}))
        << "effects overlap: nothing is stopped";
    // The single entry shows that no effect stopped or restarted the music.
    EXPECT_EQ(music->calls, (std::vector<std::string>{"Play music_menu.ogg"}));
}

}  // namespace
