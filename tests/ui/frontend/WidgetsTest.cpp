// The interface widgets as the scenes build them (WidgetPrefabs): toggles and the settings
// switches with the stored settings, the audio manager and the hero; the click sound; the
// grey effect on a shared material; the spinner's ring and head; the shrinking panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/hero/Nomper.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/LoadingSpinner.h"
#include "ui/frontend/MusicButton.h"
#include "ui/frontend/ShrinkPopup.h"
#include "ui/frontend/SoundButton.h"
#include "ui/frontend/ToggleAutoRunButton.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;

namespace {

// Records what the audio manager asks of a source.
class RecordingSource : public AudioSource {
public:
    // One entry per call, oldest first, such as "Play music_menu.ogg" or a bare "Stop". The tests
    // compare whole lists, so an unexpected extra call fails them as surely as a missing one.
    std::vector<std::string> calls;
    void Play() override {
        // Names the clip the source holds at the moment of the call, so whoever plays music must
        // have set it before calling Play.
        calls.push_back("Play " + Name(clip.get()));
        AudioSource::Play();
    }
    void Stop() override {
        calls.push_back("Stop");
        AudioSource::Stop();
    }
    void PlayOneShot(const AudioClip& effect, float scale) override {
        calls.push_back("OneShot " + Name(&effect));
        AudioSource::PlayOneShot(effect, scale);
    }
    static std::string Name(const AudioClip* c) {
        // Keeps what follows the last slash. A path without a slash stays whole, because rfind
        // then returns npos and npos + 1 wraps round to 0. A null clip gives an empty name.
        return c ? c->Path().substr(c->Path().rfind('/') + 1) : "";
    }
};

// Gives each test a fresh in-memory store, a headless runtime, a canvas and the art atlas.
// GameStorage is reached through static calls, so the fixture's store has to be plugged in before
// a test builds anything that reads a setting. The audio manager is left out unless a test calls
// CreateAudio.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStorage::UseStore(prefs.get());
        ASSERT_TRUE(atlas);
    }
    // Runs before the fixture's members are destroyed, so GameStorage never keeps a pointer to a
    // store that is gone.
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // The audio manager of the game with recording sources.
    void CreateAudio() {
        Audio& audio = h.rt.Module<Audio>();
        audio.SetOutput(Audio::Output::Dummy);
        const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
        GameObject& o = h.rt.CreateObject("Audio");
        // Both sources must exist before the manager is added below, since its setup hands them
        // over.
        music = &o.AddComponent<RecordingSource>([](AudioSource& s) {
            s.music = true;
            s.loop = true;
        });
        sound = &o.AddComponent<RecordingSource>();
        o.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
            // Just the two clips these tests need are loaded; a test that plays another key has to
            // add it here.
            m.audioDic = {
                {AudioKey::MUSIC_MENU, audio.LoadClip(dir + "music_menu.ogg", true)},
                {AudioKey::SOUND_BUTTON_CLICK, audio.LoadClip(dir + "sfx_button_click.ogg")}};
            m.sourceMusic = music;
            m.sourceSound = sound;
        });
    }

    // Face and Icon find the pictures by child name and dereference them unchecked, so they work
    // only on toggles whose children are named as the builders name them.
    static UIImage& Face(const Component& toggle) {
        return *toggle.gameObject().FindChild("Switch")->GetComponent<UIImage>();
    }
    static UIImage& Icon(const Component& toggle) {
        return *toggle.gameObject().FindChild("Badge")->FindChild("Icon")->GetComponent<UIImage>();
    }
    // Presses the button directly, without a pointer or a raycast. The listeners run inside the
    // call, which is why tests can check the result without running a frame.
    static void Click(const Component& c) { c.gameObject().GetComponent<UIButton>()->Press(); }

    // Declaration order matters: members are destroyed in reverse, so the store outlives the
    // runtime and its objects, and the canvas below can be created only once the runtime exists.
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    Canvas& canvas = CreateCanvas(h.rt);
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    // Both stay null until CreateAudio has run.
    RecordingSource* music = nullptr;
    RecordingSource* sound = nullptr;
};

TEST_F(WidgetsTest, PlainToggleStartsOnAndAnnouncesEveryAssignment) {
    ToggleSkin skin;
    skin.iconOn = "icon_check";
    skin.iconOff = "icon_close";
    ToggleButton& toggle = BuildToggleButton(canvas.gameObject(), *atlas, "Toggle", skin);
    std::vector<bool> heard;
    // Added before the first frame, because the toggle's opening announcement comes in that frame
    // and would otherwise be missed.
    toggle.m_onClick.Add([&](bool on) { heard.push_back(on); });
    Animator& animator = *toggle.m_animator;

    h.Run(1);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "the start switches it on and says so once";
    EXPECT_TRUE(animator.GetBool("IsOn"));
    EXPECT_EQ(Face(toggle).sprite, atlas->Get("ui_toggle_on"));
    EXPECT_EQ(Icon(toggle).sprite, atlas->Get("icon_check"));

    toggle.SetIsOn(true);  // no change, still announced
    Click(toggle);
    h.Run(1);
    // In order: the start, the assignment that changed nothing, and the click, which flips on to
    // off.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(animator.GetBool("IsOn"));
    EXPECT_EQ(Face(toggle).sprite, atlas->Get("ui_toggle_off"));
    EXPECT_EQ(Icon(toggle).sprite, atlas->Get("icon_close"));
}

// Each settings switch starts from its stored setting (here stored off), and two clicks store
// on, then off again, announcing the start and both clicks.
TEST_F(WidgetsTest, SettingsSwitchesStartFromStorageAndStoreEveryClick) {
    struct Case {
        const char* name;
        // Returns a reference to the base type, so one loop can drive three different switches.
        // The lambdas below spell out that return type because a deduced one would drop the
        // reference and return a copy.
        std::function<ToggleButton&(GameObject&)> build;
        std::function<void(bool)> store;
        std::function<bool()> stored;
        const char* iconOff;
    };
    const Case cases[] = {
        {"music", [&](GameObject& p) -> ToggleButton& { return BuildMusicButton(p, *atlas); },
         GameStorage::SetIsEnableMusic, GameStorage::IsEnableMusic, "icon_music_off"},
        {"sound", [&](GameObject& p) -> ToggleButton& { return BuildSoundButton(p, *atlas); },
         GameStorage::SetIsEnableSound, GameStorage::IsEnableSound, "icon_sound_off"},
        {"auto-run", [&](GameObject& p) -> ToggleButton& { return BuildAutoRunButton(p, *atlas); },
         GameStorage::SetIsAutoRun, GameStorage::GetIsAutoRun, "icon_autorun_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.stored()) << "on until first switched off";
        // Stored before the switch is built. The default is on, so only a stored off can show that
        // the switch reads the store instead of simply starting on.
        c.store(false);
        ToggleButton& toggle = c.build(canvas.gameObject());
        int heard = 0;
        toggle.m_onClick.Add([&](bool) { ++heard; });
        h.Run(1);
        EXPECT_FALSE(toggle.IsOn());
        EXPECT_FALSE(toggle.m_animator->GetBool("IsOn"));
        EXPECT_EQ(Icon(toggle).sprite, atlas->Get(c.iconOff));

        Click(toggle);
        EXPECT_TRUE(toggle.IsOn());
        EXPECT_TRUE(c.stored());
        Click(toggle);
        EXPECT_FALSE(c.stored());
        EXPECT_EQ(heard, 3);
    }
}

TEST_F(WidgetsTest, MusicSwitchStoresBeforeTheAudioManagerRestartsTheLastMusic) {
    CreateAudio();
    GameStorage::SetIsEnableMusic(false);
    MyAudioManager::Instance->PlayMusic(AudioKey::MUSIC_MENU);
    ASSERT_TRUE(music->calls.empty()) << "music off: the request is only remembered";
    MusicButton& button = BuildMusicButton(canvas.gameObject(), *atlas);
    h.Run(1);

    Click(button);
    // Shows the order of the two steps: had the manager been told while the store still said off,
    // it would only have remembered the request, as above. The whole list is compared, so the
    // button's own start in the off state must not have touched the source either.
    EXPECT_EQ(music->calls, std::vector<std::string>{"Play music_menu.ogg"});
    EXPECT_TRUE(music->IsPlaying());
    Click(button);
    EXPECT_EQ(music->calls.back(), "Stop");
    // Every press of a built widget also clicks.
    EXPECT_EQ(sound->calls, std::vector<std::string>(2, "OneShot sfx_button_click.ogg"));
}

TEST_F(WidgetsTest, AutoRunSwitchHandsEveryStateToTheHeroAtOnce) {
    GameObject& heroObject = h.rt.CreateObject("Hero");
    Nomper& hero = heroObject.AddComponent<Nomper>();
    hero.SetEnabled(false);  // no board here: the hero only holds the setting
    // The opposite of the stored default, so the true seen after the first frame can only have
    // come from the button.
    hero.m_isAutoRunConfig = false;
    ToggleAutoRunButton& button = BuildAutoRunButton(canvas.gameObject(), *atlas);
    h.Run(1);
    EXPECT_TRUE(hero.m_isAutoRunConfig) << "the stored setting (on by default) at start";
    Click(button);
    EXPECT_FALSE(hero.m_isAutoRunConfig);
    EXPECT_FALSE(GameStorage::GetIsAutoRun());
    button.SetIsOn(true);  // any assignment reaches the hero, not only clicks
    EXPECT_TRUE(hero.m_isAutoRunConfig);
}

TEST_F(WidgetsTest, EveryButtonWithTheClickSoundClicksOncePerPress) {
    CreateAudio();
    UIButton& ok = BuildLocalizedButton(canvas.gameObject(), *atlas, "Ok", "green",
                                        LocalizationData::TextID::TEXT_OKEY);
    UIButton& cancel = BuildLocalizedButton(canvas.gameObject(), *atlas, "Cancel", "red",
                                            LocalizationData::TextID::TEXT_CANCEL);
    h.Run(1);
    ok.Press();
    cancel.Press();
    ok.Press();
    EXPECT_EQ(sound->calls, std::vector<std::string>(3, "OneShot sfx_button_click.ogg"));
    GameStorage::SetIsEnableSound(false);
    // Nothing is told about the changed setting, so it has to be looked up at the press itself;
    // the count stays at 3.
    ok.Press();
    EXPECT_EQ(sound->calls.size(), 3u) << "the stored sound setting is obeyed";
}

TEST_F(WidgetsTest, GreyingOneOfTwoImagesThatShareAMaterialGreysOnlyThatOne) {
    auto shared = std::make_shared<Material>("ui");
    UIImage& heroic = CreateImage(canvas.gameObject(), "Heroic", atlas->Get("ui_button_red"));
    UIImage& normal = CreateImage(canvas.gameObject(), "Normal", atlas->Get("ui_button_green"));
    heroic.SetMaterial(shared);
    normal.SetMaterial(shared);

    ImageGreyEffect& effect = AddGreyEffect(heroic);
    effect.SetIsGrey(true);
    EXPECT_FLOAT_EQ(heroic.GreyAmount(), 1.f);
    EXPECT_FLOAT_EQ(normal.GreyAmount(), 0.f);
    // The grey must not be written into the shared material, or every image using it would turn
    // grey. The other image still holds that same material, so it is the greyed one that gets a
    // value of its own.
    EXPECT_FLOAT_EQ(shared->GreyAmount(), 0.f);
    EXPECT_EQ(normal.GetMaterial(), shared);
    effect.SetIsGrey(false);
    EXPECT_FLOAT_EQ(heroic.GreyAmount(), 0.f);
}

class SpinnerTest : public WidgetsTest {
protected:
    // With 8 pieces at 0.1 s each, the head needs 0.8 s for a full turn, which is also how long a
    // piece takes to fade from 1 to 0.
    static constexpr float kStep = 0.1f;
    static constexpr int kPieces = 8;

    LoadingSpinner& Build() {
        SpinnerLook look;
        look.pieces = kPieces;
        look.spinTime = kStep;
        look.radius = 40.f;
        return BuildLoadingSpinner(canvas.gameObject(), *atlas, look);
    }
    static std::vector<float> Alphas(const LoadingSpinner& s) {
        std::vector<float> a;
        for (const auto& p : s.Pieces()) a.push_back(p->Alpha());
        return a;
    }
    // The brightest piece: the head.
    static int Head(const LoadingSpinner& s) {
        // Kept in a variable because Alphas returns a new vector each time, and begin and end must
        // belong to the same one. On a tie the lowest index wins.
        std::vector<float> a = Alphas(s);
        return int(std::max_element(a.begin(), a.end()) - a.begin());
    }
};

TEST_F(SpinnerTest, PiecesStandClockwiseFromTheTopTurnedWithTheRing) {
    LoadingSpinner& spinner = Build();
    h.Run(1);
    ASSERT_EQ(spinner.Pieces().size(), size_t(kPieces));
    struct Expect {
        int index;
        Vec2 position;  // y down: the top is negative
        float rotation;
    };
    // Pieces stand 360 / 8 = 45 degrees apart. Index 2 is therefore 90 degrees clockwise from the
    // top: at radius 40 that is (40, 0), turned by -90.
    for (const Expect& e : {Expect{0, {0, -40}, 0}, Expect{2, {40, 0}, -90},
                            Expect{4, {0, 40}, -180}, Expect{6, {-40, 0}, -270}}) {
        SCOPED_TRACE(e.index);
        const RectTransform& rt = spinner.Pieces()[size_t(e.index)]->rectTransform();
        EXPECT_NEAR(rt.anchoredPosition.x, e.position.x, 1e-3f);
        EXPECT_NEAR(rt.anchoredPosition.y, e.position.y, 1e-3f);
        EXPECT_NEAR(rt.localRotation, e.rotation, 1e-3f);
        EXPECT_EQ(spinner.Pieces()[size_t(e.index)]->color.r, palette::kSun.r);
    }
    EXPECT_EQ(spinner.gameObject().Children().size(), size_t(kPieces));
}

TEST_F(SpinnerTest, HeadRunsOnePiecePerStepAndThePiecesBehindFadeOverOneTurn) {
    LoadingSpinner& spinner = Build();
    const float dt = 0.01f;
    h.Run(1, dt);
    // Right after it shows, the head is at the top and the piece that was the head k steps
    // ago is at 1 - k / n, every one fading by dt / (n * step) per frame.
    std::vector<float> a = Alphas(spinner);
    // 0.01 / (8 * 0.1) = 0.0125, so after one frame piece 0 is at 0.9875, piece 7 at 0.8625 and
    // piece 1 at 0.1125.
    const float faded = dt / (kPieces * kStep);
    EXPECT_NEAR(a[0], 1.f - faded, 1e-4f);
    EXPECT_NEAR(a[7], 7.f / 8.f - faded, 1e-4f);
    EXPECT_NEAR(a[1], 1.f / 8.f - faded, 1e-4f);
    // The focus index names the piece that becomes the head next, not the current head, which is
    // still 0.
    EXPECT_EQ(spinner.FocusPieceIndex(), 1);

    // The head moves on clockwise, round the ring, every 0.1 s of scaled time (to the frame),
    // and it is always the brightest piece.
    int frame = 1, lastMove = 1, head = 0;
    // Ten moves are more than one turn of eight, so the step from piece 7 back to 0 is covered.
    // The frame limit keeps a stuck spinner from looping forever.
    for (int moves = 0; moves < 10 && frame < 500; ++frame) {
        const int before = spinner.FocusPieceIndex();
        h.Run(1, dt);
        if (spinner.FocusPieceIndex() == before) continue;
        head = (head + 1) % kPieces;
        ASSERT_EQ(before, head) << "the piece after the last head";
        EXPECT_EQ(Head(spinner), head);
        // The frame just run is not yet counted in the loop variable, hence the + 1. A move can
        // only fall on a frame boundary, so the gap lies between 0.10 and 0.11 s.
        EXPECT_GE((frame + 1 - lastMove) * dt, kStep - 1e-5f);
        EXPECT_LE((frame + 1 - lastMove) * dt, kStep + dt + 1e-5f);
        lastMove = frame + 1;
        ++moves;
    }

    // Paused games stop the spinner (scaled time).
    h.rt.Clock().SetTimeScale(0.f);
    std::vector<float> before = Alphas(spinner);
    // 0.3 s of frames would be three steps at normal speed. With no scaled time passing, the
    // alphas must be exactly equal, so no tolerance is used.
    h.Run(30, dt);
    EXPECT_EQ(Alphas(spinner), before);
    h.rt.Clock().SetTimeScale(1.f);

    // Shown again: the head starts at the top with the mid-spin pattern, no new pieces.
    spinner.gameObject().SetActive(false);
    spinner.gameObject().SetActive(true);
    // Showing it again resets the pattern at once, before any frame; the next frame then makes
    // piece 0 the head.
    EXPECT_EQ(spinner.FocusPieceIndex(), 0);
    h.Run(1, dt);
    a = Alphas(spinner);
    EXPECT_NEAR(a[0], 1.f - faded, 1e-4f);
    EXPECT_NEAR(a[7], 7.f / 8.f - faded, 1e-4f);
    EXPECT_EQ(spinner.gameObject().Children().size(), size_t(kPieces));
}

TEST_F(WidgetsTest, ShrinkingPanelKeepsItsFirstStateUntilTheFirstToggle) {
    RectTransform& panel = CreateUIObject(canvas.gameObject(), "Panel");
    UIButton& gear =
        CreateButton(canvas.gameObject(), "Gear", atlas->Get("ui_button_round_teal"), nullptr, "");
    ShrinkPopup& popup = AddShrinkPopup(panel, &gear, 0.2f);
    CanvasGroup& group = *panel.gameObject().GetComponent<CanvasGroup>();
    h.Run(3);
    // The flag tells the state the panel is in or heading for, not that an animation is running:
    // it is true here for a panel at rest.
    EXPECT_TRUE(popup.IsShrinking());
    EXPECT_EQ(popup.m_popupAnim->CurrentState(), "Shrunk");
    EXPECT_EQ(panel.localScale, (Vec2{0.f, 0.f}));
    EXPECT_FALSE(group.blocksRaycasts) << "a shrunk panel takes no clicks";

    // The first toggle unshrinks; it runs on real time, also in a paused game.
    h.rt.Clock().SetTimeScale(0.f);
    gear.Press();
    // The flag and the animator's parameter flip inside the press, while the scale and alpha
    // follow over the next frames.
    EXPECT_FALSE(popup.IsShrinking());
    EXPECT_FALSE(popup.m_popupAnim->GetBool("shrink"));
    h.RunFor(0.3f);
    EXPECT_EQ(popup.m_popupAnim->CurrentState(), "Full");
    EXPECT_EQ(panel.localScale, (Vec2{1.f, 1.f}));
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_TRUE(group.blocksRaycasts);

    // The same toggle without the button, with the game still paused, so shrinking runs on real
    // time too.
    popup.OnBtnClick_ToggleShow();
    h.RunFor(0.3f);
    EXPECT_TRUE(popup.IsShrinking());
    EXPECT_EQ(panel.localScale, (Vec2{0.f, 0.f}));
}

// A dialog grows on a roomy screen up to its limit and shrinks on a screen too small for it
// (a tall window's narrower canvas), so its corners and close button never leave the screen.
TEST_F(WidgetsTest, DialogsFitTheScreenBothWays) {
    const Vec2 screen = canvas.ScreenSize();
    struct Case {
        // Expected scale is (canvas width - 2 * 40) / 1100, capped at 1.35. The cap takes over
        // from a width of 1.35 * 1100 + 80 = 1565, so the first case holds only while the harness
        // screen is no wider than that.
        float canvasWidth, expected;
    } cases[] = {
        {screen.x, (screen.x - 80.f) / 1100.f},  // some room to spare: a little larger
        {screen.x * 4.f, 1.35f},                  // roomy: up to the limit
        {960.f, 0.8f},                            // too narrow: (960 - 2 * 40) / 1100
        {660.f, 0.527273f},                       // narrower still: 580 / 1100
    };
    RectTransform& popup = CreateUIObject(canvas.gameObject(), "Popup");
    popup.Stretch();
    RectTransform& panel = CreateUIObject(popup.gameObject(), "Panel");
    // Much wider than tall, so the width is what decides the scale in these cases.
    panel.Place({0.5f, 0.5f}, {}, {1100.f, 200.f});
    AddScreenFit(popup.gameObject(), panel, 40.f, 1.35f);
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    for (const Case& c : cases) {
        // At a constant scale the canvas is the screen width divided by that scale, so dividing by
        // the wanted width gives it: four times the width needs 0.25.
        canvas.constantScale = screen.x / c.canvasWidth;
        // The fit follows a changed canvas on the next frame, without the popup being rebuilt.
        h.Run(1);
        EXPECT_NEAR(popup.localScale.x, c.expected, 1e-4f) << "canvas " << c.canvasWidth << " wide";
        EXPECT_FLOAT_EQ(popup.localScale.y, popup.localScale.x);
    }
}

}  // namespace
