// The fail dialog's revive, bought with a rewarded video of the advertising component running
// on its stand-in SDK: once per run, whichever of the video's answers comes first.
#include "InGameFixture.h"
#include "ui/frontend/ImageGreyEffect.h"

namespace ingame_test {
namespace {

class FailDialogTest : public InGameFixture {
protected:
    AdsService& service = h.rt.Module<AdsService>();

    void StartPlaying() {
        Build();
        h.Run(1);
        h.RunFor(ads.sdk.loadSeconds + 0.2f);  // the first video has loaded
        ASSERT_TRUE(MyAdmob::Instance->IsVideoAdsAvailable());
    }
    void LoseTheRun() {
        hero->ChangeLives(-Stats().LeftLives());
        h.Run(1);
    }
    GameObject& Fail() { return *Dialog(DialogID::Fail); }
    GameObject& Offer() { return *Find(Fail(), "Revive"); }
    bool ReviveIsGrey() {
        GameObject* button = Find(Fail(), "ReviveButton");
        return button->GetComponent<ImageGreyEffect>()->IsGrey();
    }
};

class FailDialogAnswerOrderTest : public FailDialogTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(FailDialogAnswerOrderTest, TheRunIsRevivedOnceWhicheverAnswerComesFirst) {
    ads.sdk.rewardAfterClose = GetParam();
    StartPlaying();
    LoseTheRun();
    ASSERT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Fail});
    EXPECT_EQ(TimeScale(), 0.f);
    EXPECT_FALSE(prefs->HasKey("KEY_LEFT_LIVES")) << "the lost run is no longer stored";
    EXPECT_TRUE(Offer().ActiveSelf());
    EXPECT_FALSE(ReviveIsGrey()) << "a video is ready";

    Click(Fail(), "ReviveButton");
    EXPECT_EQ(service.ShowingFormat(), AdFormat::Rewarded);
    h.RunFor(ads.sdk.rewardedVideoSeconds + 0.2f);
    CloseAdvertisement();
    h.Run(3);

    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Stats().LeftLives(), run.initialLives);
    EXPECT_EQ(menu->LivesText(), std::to_string(run.initialLives));
    EXPECT_TRUE(Stats().BeingRevived());
    // The revived run can be resumed again.
    EXPECT_EQ(prefs->GetInt("KEY_LEFT_LIVES"), run.initialLives);
    EXPECT_EQ(prefs->GetInt("KEY_BEING_REVIVED"), 1);

    // The next lost run of the same run offers no second revive.
    h.RunFor(ads.sdk.loadSeconds + 0.2f);
    LoseTheRun();
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Fail});
    EXPECT_FALSE(Offer().ActiveSelf());
    EXPECT_EQ(Stats().LeftLives(), 0);
}

INSTANTIATE_TEST_SUITE_P(RewardFirstOrCloseFirst, FailDialogAnswerOrderTest, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "RewardAfterClose" : "RewardBeforeClose";
                         });

TEST_F(FailDialogTest, AVideoClosedEarlyLeavesTheRunLostAndTheButtonGreyUntilTheNext) {
    StartPlaying();
    LoseTheRun();
    Click(Fail(), "ReviveButton");
    h.RunFor(1.f);
    CloseAdvertisement();  // before the reward
    h.Run(2);
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Fail});
    EXPECT_EQ(TimeScale(), 0.f);
    EXPECT_EQ(Stats().LeftLives(), 0);
    EXPECT_FALSE(Stats().BeingRevived());
    EXPECT_TRUE(ReviveIsGrey()) << "the next video is still loading";

    // Pressing the grey button shows nothing.
    Click(Fail(), "ReviveButton");
    EXPECT_FALSE(service.ShowingFormat().has_value());
    h.RunFor(ads.sdk.loadSeconds + 0.2f);  // loads on real time, though the game is paused
    EXPECT_FALSE(ReviveIsGrey());
    Click(Fail(), "ReviveButton");
    EXPECT_EQ(service.ShowingFormat(), AdFormat::Rewarded);
}

}  // namespace
}  // namespace ingame_test
