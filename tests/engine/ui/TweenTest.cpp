// Tweens: fades follow their easing curve on scaled or real time (a dialog still fades while
// the game is paused), finish with their callback once, and end with their target.
#include <algorithm>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIImage.h"

namespace ui_test {
namespace {

class TweenTest : public UIFixture {
protected:
    Tweener& tweener = h.rt.Module<Tweener>();
    UIImage& Image(const std::string& name) {
        return CreateImage(canvas.gameObject(), name, nullptr);
    }
};

TEST_F(TweenTest, UnscaledFadeRunsWhileTheGameIsPausedAndAScaledOneWaits) {
    UIImage& dialog = Image("Dialog");
    UIImage& world = Image("World");
    int dialogDone = 0, worldDone = 0;
    tweener.FadeAlpha(dialog, 0.f, 0.5f).SetEase(Ease::OutQuad).SetUnscaledTime().OnComplete([&] {
        ++dialogDone;
    });
    tweener.FadeAlpha(world, 0.f, 0.5f).OnComplete([&] { ++worldDone; });
    h.rt.Clock().SetTimeScale(0.f);

    h.RunFor(0.25f, 0.05f);
    EXPECT_NEAR(dialog.Alpha(), 1.f - EaseValue(Ease::OutQuad, 0.5f), 1e-4f);  // 0.25
    EXPECT_FLOAT_EQ(world.Alpha(), 1.f);
    h.RunFor(0.3f, 0.05f);
    EXPECT_FLOAT_EQ(dialog.Alpha(), 0.f);
    EXPECT_EQ(dialogDone, 1);
    EXPECT_EQ(worldDone, 0);

    h.rt.Clock().SetTimeScale(1.f);
    h.RunFor(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(world.Alpha(), 0.f);
    EXPECT_EQ(worldDone, 1);
    EXPECT_EQ(dialogDone, 1);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine,   Ease::InOutSine,  Ease::InBack,     Ease::OutBack,
                        Ease::InOutBack, Ease::OutElastic, Ease::OutBounce};
    for (Ease e : all) {
        SCOPED_TRACE(int(e));
        EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.5f), 1.f, 1e-5f);  // clamped
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_NEAR(EaseValue(Ease::OutSine, 0.5f), 0.7071f, 1e-4f);
    // A popup grows past its size and settles back; an in-back one pulls back first.
    float peakBack = 0.f, peakElastic = 0.f, lowInBack = 0.f;
    for (int i = 0; i <= 100; ++i) {
        float t = float(i) / 100.f;
        peakBack = std::max(peakBack, EaseValue(Ease::OutBack, t));
        peakElastic = std::max(peakElastic, EaseValue(Ease::OutElastic, t));
        lowInBack = std::min(lowInBack, EaseValue(Ease::InBack, t));
    }
    EXPECT_NEAR(peakBack, 1.1f, 0.01f);
    EXPECT_GT(peakElastic, 1.2f);
    EXPECT_LT(lowInBack, -0.09f);
}

TEST_F(TweenTest, KillingReplacingAndDestroyingEndTweensAsAsked) {
    UIImage& a = Image("A");
    UIImage& b = Image("B");
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    int doneA = 0, doneB = 0, doneGroup = 0;
    tweener.FadeAlpha(a, 0.f, 1.f).OnComplete([&] { ++doneA; });
    tweener.FadeAlpha(b, 0.f, 1.f).OnComplete([&] { ++doneB; });
    TweenHandle fade = tweener.FadeAlpha(group, 0.f, 1.f).OnComplete([&] { ++doneGroup; });
    h.RunFor(0.5f, 0.05f);
    EXPECT_NEAR(a.Alpha(), 0.5f, 1e-4f);

    EXPECT_EQ(tweener.Kill(&a), 1);        // stops where it is, no callback
    EXPECT_EQ(tweener.Kill(&b, true), 1);  // jumps to the end with its callback
    EXPECT_NEAR(a.Alpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b.Alpha(), 0.f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_FALSE(tweener.IsTweening(&a));

    // A new fade of the group replaces the running one, from where it had got to.
    tweener.FadeAlpha(group, 1.f, 0.5f);
    EXPECT_FALSE(fade.IsPlaying());
    h.RunFor(0.25f, 0.05f);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-4f);
    EXPECT_EQ(doneGroup, 0);

    // A tween whose target is destroyed ends silently.
    int doneC = 0;
    UIImage& c = Image("C");
    tweener.FadeAlpha(c, 0.f, 1.f).OnComplete([&] { ++doneC; });
    h.rt.Destroy(c.gameObject());
    h.RunFor(1.5f, 0.05f);
    EXPECT_EQ(doneC, 0);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

}  // namespace
}  // namespace ui_test
