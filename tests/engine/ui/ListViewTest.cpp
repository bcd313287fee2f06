// The recycling list: only the rows in view exist and are reused while scrolling, removals,
// size changes and scrolling lay the rows out again, the end edge can be kept in place, and
// rows expand and collapse on a click.
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/ExpandCollapseOnClick.h"
#include "engine/ui/RecyclingListViewOf.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

// A list whose rows show their model in their text and report expanded states.
class TextList : public RecyclingListViewOf<std::string> {
public:
    int updates = 0;
    std::vector<std::pair<int, bool>> expandedReports;

protected:
    void UpdateViewsHolder(ViewsHolder& holder, int index) override {
        ++updates;
        holder.Root()->GetComponentInChildren<UIText>()->text = Model(index);
    }
    void OnExpandedStateChanged(RectTransform& row, bool expanded) override {
        if (ViewsHolder* h = GetViewsHolderIfVisible(row))
            expandedReports.emplace_back(h->ItemIndex(), expanded);
    }
};

class ListViewTest : public UIFixture {
protected:
    int rowsBuilt = 0;
    int rowClicks = 0;
    TextList& list = MakeList();
    std::vector<std::string>& data = list.Data();

    // A 400 x 400 viewport whose top-left is at (440, 160) on the screen; rows 80 high.
    TextList& MakeList() {
        RectTransform& rt = Box("List", {640, 360}, {400, 400});
        return rt.gameObject().AddComponent<TextList>([&](TextList& l) {
            l.defaultItemSize = 80.f;
            l.itemPrefab = [this](GameObject& row) {
                ++rowsBuilt;
                row.AddComponent<RectTransform>();
                row.AddComponent<UIImage>();
                row.AddComponent<UIButton>().onClick.Add([this] { ++rowClicks; });
                CreateText(row, "Text", "");
            };
        });
    }
    void Fill(int n) {
        data.clear();
        for (int i = 0; i < n; ++i) data.push_back("Dòng " + std::to_string(i));
    }
    // The screen top of the row showing `index`, or -1 when it is not shown.
    float RowTop(int index) {
        ViewsHolder* h = list.GetViewsHolderIfVisible(index);
        return h ? h->Rect()->ScreenRect().y : -1.f;
    }
    std::string RowText(int index) {
        ViewsHolder* h = list.GetViewsHolderIfVisible(index);
        return h ? h->Root()->GetComponentInChildren<UIText>()->text : "(not shown)";
    }
    // Every shown row is where its item is and shows its item.
    void ExpectRowsInPlace() {
        for (ViewsHolder* vh : list.VisibleHolders()) {
            int i = vh->ItemIndex();
            SCOPED_TRACE(i);
            EXPECT_NEAR(RowTop(i), 160.f + list.ItemStart(i) - list.ScrollPosition(), 0.01f);
            EXPECT_EQ(RowText(i), data[size_t(i)]);
            EXPECT_TRUE(vh->Root()->ActiveSelf());
        }
    }
};

TEST_F(ListViewTest, TenThousandItemsKeepOnlyTheRowsInViewAndReuseThem) {
    Fill(10000);
    list.ResetItems(10000);
    EXPECT_EQ(list.ItemCount(), 10000);
    EXPECT_EQ(list.VisibleHolders().size(), 5u);
    EXPECT_FLOAT_EQ(list.ContentSize(), 800000.f);
    ExpectRowsInPlace();

    // Scrolling through the whole list in uneven steps never needs more than the rows that
    // fit in the viewport at once (5 whole ones, or 6 when cut at both edges).
    for (float s = 0.f; s <= list.MaxScroll(); s += 37.f) {
        list.SetScrollPosition(s);
        ASSERT_LE(list.HolderCount(), 6);
    }
    list.SetScrollPosition(list.MaxScroll());
    EXPECT_EQ(rowsBuilt, list.HolderCount());
    EXPECT_LE(rowsBuilt, 6);
    EXPECT_EQ(list.VisibleHolders().back()->ItemIndex(), 9999);
    ExpectRowsInPlace();
    // Rows kept for reuse are hidden, and none of them counts as visible.
    int active = 0;
    for (GameObject* row : list.Content().Children()) active += row->ActiveSelf();
    EXPECT_EQ(active, int(list.VisibleHolders().size()));
    EXPECT_EQ(list.GetViewsHolderIfVisible(0), nullptr);
}

TEST_F(ListViewTest, RemovingAndResizingItemsLaysTheRowsOutAgain) {
    Fill(20);
    list.ResetItems(20);
    list.RemoveAt(1);
    EXPECT_EQ(list.ItemCount(), 19);
    EXPECT_EQ(RowText(1), "Dòng 2");
    ExpectRowsInPlace();
    list.RemoveAt(99);  // out of range: nothing
    EXPECT_EQ(list.ItemCount(), 19);

    EXPECT_FLOAT_EQ(list.RequestChangeItemSize(0, 200.f), 200.f);
    EXPECT_FLOAT_EQ(RowTop(1), 160.f + 200.f);
    EXPECT_NE(list.GetViewsHolderIfVisible(3), nullptr);  // starts at 360, in view
    EXPECT_EQ(list.GetViewsHolderIfVisible(4), nullptr);  // starts at 440, below it
    ExpectRowsInPlace();
    EXPECT_FLOAT_EQ(list.ContentSize(), 200.f + 18 * 80.f);
}

TEST_F(ListViewTest, ScrollToPutsAnItemAtTheTopAsFarAsTheClampAllows) {
    Fill(1000);
    list.ResetItems(1000);
    list.ScrollTo(500);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 500 * 80.f);
    EXPECT_FLOAT_EQ(RowTop(500), 160.f);
    list.ScrollTo(998);  // cannot reach the top: the list ends with the last row at the bottom
    EXPECT_FLOAT_EQ(list.ScrollPosition(), list.MaxScroll());
    EXPECT_FLOAT_EQ(RowTop(999), 160.f + 400.f - 80.f);
    list.ScrollTo(10, 0.5f, 0.5f);  // item 10's middle in the viewport's middle
    EXPECT_FLOAT_EQ(RowTop(10), 160.f + 200.f - 40.f);
    ExpectRowsInPlace();
}

TEST_F(ListViewTest, DragAndWheelScrollWithinTheEnds) {
    Fill(100);
    list.ResetItems(100);
    list.inertia = false;
    // Dragging by a row scrolls the list and does not click the row.
    MoveTo({640, 500});
    Down({640, 500});
    h.Run(1);
    MoveTo({640, 400});
    h.Run(1);
    MoveTo({640, 300});
    h.Run(1);
    Up({640, 300});
    h.Run(2);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 200.f);
    EXPECT_EQ(rowClicks, 0);
    ExpectRowsInPlace();
    // A click on a row still clicks.
    Tap({640, 200});
    EXPECT_EQ(rowClicks, 1);

    Wheel(-1.f);  // towards the user: down the list
    h.Run(1);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 200.f + list.wheelStep);
    Wheel(10.f);
    h.Run(1);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.f);
    // Dragging down past the start stays at the start.
    Tap({640, 200}, {640, 600});
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.f);

    // With inertia a quick flick keeps scrolling after the release, then comes to rest.
    list.inertia = true;
    MoveTo({640, 500});
    Down({640, 500});
    h.Run(1);
    for (int y = 460; y >= 300; y -= 40) {
        MoveTo({640, float(y)});
        h.Run(1);
    }
    Up({640, 300});
    h.Run(1);
    float atRelease = list.ScrollPosition();
    h.RunFor(4.f);
    EXPECT_GT(list.ScrollPosition(), atRelease + 50.f);
    EXPECT_FLOAT_EQ(list.Velocity(), 0.f);
    ExpectRowsInPlace();
}

TEST_F(ListViewTest, KeepingTheEndEdgeFollowsTheNewestRow) {
    Fill(10);
    list.ResetItems(10);
    list.SetScrollPosition(list.MaxScroll());  // at the newest row
    struct Step {
        const char* name;
        std::function<void()> change;
        bool atEnd;  // still at the end afterwards
    } steps[] = {
        {"add a row, keeping the end",
         [&] {
             Fill(11);
             list.ResetItems(11, true);
         },
         true},
        {"grow the last row, keeping the end", [&] { list.RequestChangeItemSize(10, 240.f, true); },
         true},
        {"remove the first row, keeping the end", [&] { list.RemoveAt(0, true); }, true},
        {"add a row, keeping the start", [&] { list.Add("Dòng mới", false); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        float before = list.ScrollPosition();
        s.change();
        if (s.atEnd)
            EXPECT_FLOAT_EQ(list.ScrollPosition(), list.MaxScroll());
        else
            EXPECT_FLOAT_EQ(list.ScrollPosition(), before);
        ExpectRowsInPlace();
    }
    // Without keeping the end, growing a row above the view pushes the rows below it down.
    list.SetScrollPosition(160.f);
    float top3 = RowTop(3);
    list.RequestChangeItemSize(0, 180.f, false);
    EXPECT_FLOAT_EQ(RowTop(3), top3 + 100.f);
    // Keeping the end, growing a row leaves the rows after it where they are on the screen.
    float top4 = RowTop(4);
    list.RequestChangeItemSize(1, 150.f, true);
    EXPECT_FLOAT_EQ(RowTop(4), top4);
}

TEST_F(ListViewTest, RowsExpandAndCollapseOnAClickThroughTheList) {
    list.itemPrefab = [this, old = list.itemPrefab](GameObject& row) {
        old(row);
        row.AddComponent<ExpandCollapseOnClick>([&](ExpandCollapseOnClick& e) {
            e.nonExpandedSize = 80.f;
            e.expandFactor = 2.5f;
            e.SetSizeChangesHandler(&list);
        });
    };
    Fill(30);
    list.ResetItems(30);
    h.rt.Clock().SetTimeScale(0.f);  // rows open on real time
    Tap({640, 200});                 // row 0
    h.RunFor(0.1f);
    float midway = list.ItemSize(0);
    EXPECT_GT(midway, 80.f);
    EXPECT_LT(midway, 200.f);
    h.RunFor(0.3f);
    EXPECT_FLOAT_EQ(list.ItemSize(0), 200.f);
    EXPECT_FLOAT_EQ(RowTop(1), 160.f + 200.f);
    auto& row0 = *list.GetViewsHolderIfVisible(0)->Root()->GetComponent<ExpandCollapseOnClick>();
    EXPECT_TRUE(row0.expanded);
    ASSERT_EQ(list.expandedReports.size(), 1u);
    EXPECT_EQ(list.expandedReports[0], (std::pair<int, bool>{0, true}));

    Tap({640, 200});
    h.RunFor(0.4f);
    EXPECT_FLOAT_EQ(list.ItemSize(0), 80.f);
    EXPECT_FALSE(row0.expanded);
    EXPECT_EQ(list.expandedReports.back(), (std::pair<int, bool>{0, false}));
    ExpectRowsInPlace();

    // A row whose item leaves the view stops where it is, for the item it was growing for.
    Tap({640, 200});
    h.Run(1);
    list.ScrollTo(20);
    h.RunFor(0.4f);
    EXPECT_FALSE(row0.IsAnimating());
    EXPECT_LT(list.ItemSize(0), 200.f);
    EXPECT_EQ(list.expandedReports.size(), 2u);
}

TEST_F(UIFixture, ARowWithoutAHandlerResizesItself) {
    RectTransform& row = Box("Row", {640, 360}, {400, 60});
    auto& e = row.gameObject().AddComponent<ExpandCollapseOnClick>();
    row.gameObject().AddComponent<engine::UIImage>();
    h.Run(1);
    EXPECT_FLOAT_EQ(e.nonExpandedSize, 60.f);
    Tap({640, 360});
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(row.Size().y, 120.f);
    EXPECT_TRUE(e.expanded);
}

}  // namespace
}  // namespace ui_test
