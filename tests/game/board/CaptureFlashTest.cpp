// A capture's flash, its "+N%" and the progress pulse: drawing only, on real time.
#include <set>

#include "BoardScene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "game/board/CaptureFlash.h"

namespace board_test {
namespace {

using ::testing::ElementsAreArray;

// The cells the pieces cover, each counted once per piece that covers it.
std::multiset<Int2> Covered(const std::vector<CaptureFlash::Piece>& pieces) {
    std::multiset<Int2> out;
    for (const auto& p : pieces)
        for (int y = p.cells.y; y < p.cells.y + p.cells.height; ++y)
            for (int x = p.cells.x; x < p.cells.x + p.cells.width; ++x) out.insert({x, y});
    return out;
}

CaptureFlashConfig Look() {
    CaptureFlashConfig c;
    c.sweepSeconds = 0.12f;
    c.fadeSeconds = 0.18f;
    c.textSeconds = 0.8f;
    c.pieceCells = 2;
    return c;
}

class CaptureFlashScene : public BoardScene {
protected:
    RectTransform* pill = nullptr;

    // The split board of the capture tests, the trail entered top to bottom, with a pulsing
    // progress pill.
    void BuildSplit() {
        Build({.width = 8, .height = 6});
        grid->m_captureFlash = Look();
        pill = &h.rt.CreateObject("Pill").AddComponent<RectTransform>();
        h.rt.Module<Tweener>();
        menu->m_progressPill = pill;
        menu->m_progressPulseScale = 1.2f;
        menu->m_progressPulseSeconds = 0.3f;
        Draw({"########", "#..o...#", "#..o...#", "#..o...#", "#..o...#", "########"});
    }
    CaptureFlash* Flash() const { return h.rt.FindComponent<CaptureFlash>(); }
};

const std::vector<std::string> kAfter = {"########", "####...#", "####...#",
                                         "####...#", "####...#", "########"};

TEST_F(CaptureFlashScene, TheBoardChangesAtOnceAndTheFlashCoversExactlyTheCapture) {
    BuildSplit();
    grid->CaptureArea();
    // Within the same call: the cells, the walls and the progress are final.
    EXPECT_THAT(Picture(), ElementsAreArray(kAfter));
    EXPECT_EQ(grid->PrevPercentage(), 50.f);
    EXPECT_EQ(menu->ProgressText(), "50/75%");
    const CaptureFlash* flash = Flash();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->Text(), "+50%");
    std::multiset<Int2> turned;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 3; ++x) turned.insert({x, y});
    EXPECT_EQ(Covered(flash->Pieces()), turned) << "each captured cell once, no other";
    // The sweep starts at the trail's last cell, (3, 4) beside the hero, and spreads outward.
    const auto& pieces = flash->Pieces();
    EXPECT_TRUE(pieces.front().cells.Contains({3, 4}));
    EXPECT_EQ(pieces.front().delay, 0.f);
    EXPECT_FLOAT_EQ(pieces.back().delay, Look().sweepSeconds);
    for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LE(pieces[i - 1].delay, pieces[i].delay);

    // Play goes on with the new walls while the flash is drawn.
    h.Run(3);
    EXPECT_THAT(Picture(), ElementsAreArray(kAfter));
}

TEST_F(CaptureFlashScene, TheEffectEndsOnRealTimeWhilePaused) {
    BuildSplit();
    grid->CaptureArea();
    menu->SetDialogVisible(InGameMenu::DialogID::CompleteLevel, true, true);
    ASSERT_EQ(h.rt.Clock().TimeScale(), 0.f);
    h.RunFor(0.1f);
    ASSERT_NE(Flash(), nullptr);
    EXPECT_GT(pill->localScale.x, 1.05f) << "the progress pulses";
    h.RunFor(Look().Duration() + 0.05f);
    EXPECT_EQ(Flash(), nullptr) << "gone after its duration";
    EXPECT_EQ(h.rt.Find("CaptureFlash"), nullptr);
    EXPECT_EQ(pill->localScale, Vec2(1.f, 1.f));
    EXPECT_THAT(Picture(), ElementsAreArray(kAfter));
}

TEST(CaptureFlashSweep, CutsLargeRectanglesOnlyUnderTheCap) {
    CaptureFlashConfig c = Look();
    c.pieceCells = 4;
    c.maxPieces = 8;
    // 8 x 4 and 4 x 4: three pieces, each cell once, the nearest to the origin first.
    const std::vector<IntRect> small = {{0, 0, 8, 4}, {0, 4, 4, 4}};
    auto pieces = CaptureFlash::Sweep(small, {7, 0}, c);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].cells, IntRect(4, 0, 4, 4));
    const std::multiset<Int2> covered = Covered(pieces);
    EXPECT_EQ(covered.size(), 48u);
    EXPECT_EQ(std::set<Int2>(covered.begin(), covered.end()).size(), 48u);
    // 40 x 40 would be 100 pieces: the rectangles are drawn whole instead.
    pieces = CaptureFlash::Sweep({{0, 0, 40, 40}, {40, 0, 2, 2}}, {0, 0}, c);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].cells, IntRect(0, 0, 40, 40));
    // More rectangles than the cap: the farthest are left undrawn.
    std::vector<IntRect> many;
    for (int i = 0; i < 20; ++i) many.push_back({2 * i, 0, 1, 1});
    pieces = CaptureFlash::Sweep(many, {0, 0}, c);
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces.back().cells, IntRect(14, 0, 1, 1));
}

TEST(CaptureFlashGain, ReadsTheHudsJumpOrATenthUnderOnePercent) {
    struct Case {
        float before, after;
        const char* text;
    } cases[] = {
        {0.f, 50.f, "+50%"},
        {37.6f, 49.2f, "+12%"},  // the HUD goes from 37 to 49
        {9.9f, 10.1f, "+0.2%"},
        {20.f, 20.01f, "+0.1%"},
        {20.f, 20.f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureFlash::GainText(c.before, c.after), c.text) << c.before << " " << c.after;
}

}  // namespace
}  // namespace board_test
