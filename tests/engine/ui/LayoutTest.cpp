// The layout step: layout groups stack and grid their children and can size their container,
// texts can size their height to their lines, and a scroll view scrolls a stacked content
// within its ends.
#include <string>
#include <utility>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

TEST_F(UIFixture, LayoutGroupsStackAndGridTheirChildren) {
    // A column of rows of different heights, stretched to the column's width.
    RectTransform& column = Box("Column", {300, 360}, {400, 600});
    auto& group = column.gameObject().AddComponent<UILayoutGroup>([](UILayoutGroup& g) {
        g.padding = {10, 20, 10, 0};
        g.spacing = {0, 5};
    });
    float heights[] = {50, 80, 30};
    for (float height : heights) CreateUIObject(column.gameObject(), "Row").sizeDelta = {1, height};
    GameObject& hidden = CreateUIObject(column.gameObject(), "Hidden").gameObject();
    hidden.SetActive(false);  // inactive children take no place
    h.Run(1);
    const auto& rows = column.gameObject().Children();
    ExpectRect(rows[0]->GetComponent<RectTransform>()->ScreenRect(), {110, 80, 380, 50});
    ExpectRect(rows[1]->GetComponent<RectTransform>()->ScreenRect(), {110, 135, 380, 80});
    ExpectRect(rows[2]->GetComponent<RectTransform>()->ScreenRect(), {110, 220, 380, 30});

    // Fitting the content makes the column as tall as its rows.
    group.fitContent = true;
    h.Run(2);
    EXPECT_NEAR(column.Size().y, 20 + 50 + 5 + 80 + 5 + 30, 0.01f);

    // Twelve avatars in a grid of four columns, centred.
    RectTransform& grid = Box("Grid", {900, 360}, {560, 420});
    grid.gameObject().AddComponent<UILayoutGroup>([](UILayoutGroup& g) {
        g.direction = UILayoutGroup::Direction::Grid;
        g.cellSize = {120, 120};
        g.spacing = {10, 10};
        g.columns = 4;
        g.childAlignment = TextAnchor::MiddleCenter;
    });
    for (int i = 0; i < 12; ++i) CreateUIObject(grid.gameObject(), "Avatar");
    h.Run(1);
    const auto& cells = grid.gameObject().Children();
    // The block is 4 x 120 + 3 x 10 = 510 wide and 3 x 120 + 2 x 10 = 380 high.
    ExpectRect(cells[0]->GetComponent<RectTransform>()->ScreenRect(), {645, 170, 120, 120});
    ExpectRect(cells[5]->GetComponent<RectTransform>()->ScreenRect(), {775, 300, 120, 120});
    ExpectRect(cells[11]->GetComponent<RectTransform>()->ScreenRect(), {1035, 430, 120, 120});
}

TEST_F(UIFixture, TextsCanSizeTheirHeightToTheirLines) {
    RectTransform& row = Box("Row", {640, 360}, {300, 10});
    UIText& t = row.gameObject().AddComponent<UIText>([](UIText& x) {
        x.fontSize = 24;
        x.fitHeightToText = true;
        x.text = "Một dòng";
    });
    h.Run(1);
    float oneLine = row.Size().y;
    EXPECT_GT(oneLine, 20.f);
    EXPECT_LT(oneLine, 40.f);
    t.text = "Một thông báo dài hơn nhiều, phải xuống dòng mấy lần mới hết được chữ";
    h.Run(1);
    EXPECT_GT(row.Size().y, 2.5f * oneLine);
    EXPECT_NEAR(row.Size().y, t.PreferredSize(300).y, 0.01f);
    t.text.clear();
    h.Run(1);
    EXPECT_FLOAT_EQ(row.Size().y, 0.f);
}

TEST_F(UIFixture, ScrollViewScrollsItsStackedContentWithinTheEnds) {
    RectTransform& view = Box("View", {640, 360}, {500, 400});  // top at 160 on the screen
    RectTransform& content = CreateUIObject(view.gameObject(), "Content");
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 0};
    content.pivot = {0, 0};
    content.sizeDelta = {0, 0};
    content.gameObject().AddComponent<UILayoutGroup>([](UILayoutGroup& g) { g.fitContent = true; });
    for (int i = 0; i < 20; ++i)
        CreateImage(content.gameObject(), "Row", nullptr).rectTransform().sizeDelta = {0, 60};
    auto& scroll = view.gameObject().AddComponent<UIScrollRect>([&](UIScrollRect& s) {
        s.content = &content;
        s.inertia = false;
    });
    h.Run(2);
    EXPECT_FLOAT_EQ(scroll.MaxScroll().y, 20 * 60 - 400);

    MoveTo({640, 500});
    Down({640, 500});
    h.Run(1);
    MoveTo({640, 300});
    h.Run(1);
    Up({640, 300});
    h.Run(2);
    EXPECT_FLOAT_EQ(scroll.ScrollPosition().y, 200.f);
    GameObject* third = content.gameObject().Children()[2];
    EXPECT_NEAR(third->GetComponent<RectTransform>()->ScreenRect().y, 160 + 120 - 200, 0.01f);

    Wheel(-20.f);
    h.Run(1);
    EXPECT_FLOAT_EQ(scroll.ScrollPosition().y, 800.f);
    Wheel(3.f);
    h.Run(1);
    EXPECT_FLOAT_EQ(scroll.ScrollPosition().y, 800.f - 3 * scroll.wheelStep);
    // Rows scrolled out of the viewport cannot be hit there (row 9 is at 140 .. 200 now).
    EXPECT_EQ(events.RaycastAll({640, 150}), nullptr);
    EXPECT_EQ(events.RaycastAll({640, 165}), content.gameObject().Children()[9]);
}

// Records the order of the layout calls. With `growUnder` set, its next call adds a child
// to that object and a second recorder to the object itself, in the middle of the walk.
struct LayoutRecorder : UIBehaviour {
    std::string name;
    std::vector<std::string>* calls = nullptr;
    GameObject* growUnder = nullptr;
    void OnCanvasLayout() override {
        calls->push_back(name);
        if (GameObject* parent = std::exchange(growUnder, nullptr)) {
            auto named = [this](const std::string& n) {
                return [this, n](LayoutRecorder& r) {
                    r.name = n;
                    r.calls = calls;
                };
            };
            CreateUIObject(*parent, "Added").gameObject().AddComponent<LayoutRecorder>(
                named("added child"));
            parent->AddComponent<LayoutRecorder>(named("added here"));
        }
    }
};

TEST_F(UIFixture, LayoutRunsChildrenFirstAndAChangeOnTheWayCountsFromTheNextStep) {
    std::vector<std::string> calls;
    auto record = [&](GameObject& o, const std::string& name) -> LayoutRecorder& {
        return o.AddComponent<LayoutRecorder>([&](LayoutRecorder& r) {
            r.name = name;
            r.calls = &calls;
        });
    };
    GameObject& panel = Box("Panel", {640, 360}, {400, 400}).gameObject();
    GameObject& first = CreateUIObject(panel, "First").gameObject();
    GameObject& second = CreateUIObject(panel, "Second").gameObject();
    record(first, "first");
    record(second, "second");
    record(panel, "panel");
    record(panel, "panel again");
    h.Run(2);
    const std::vector<std::string> steady{"first", "second", "panel", "panel again"};
    calls.clear();
    h.Run(1);
    EXPECT_EQ(calls, steady);

    // The first child's layout adds a child and a layout to the panel: the walk goes on
    // through the children the panel had and all of its layouts, the new one included; the
    // new child takes part from the next step.
    first.GetComponent<LayoutRecorder>()->growUnder = &panel;
    calls.clear();
    h.Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "panel", "panel again",
                                               "added here"}));
    calls.clear();
    h.Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added child", "panel",
                                               "panel again", "added here"}));

    // A hidden child, or a disabled layout, is skipped; a child moved away leaves the walk.
    second.SetActive(false);
    panel.GetComponent<LayoutRecorder>()->SetEnabled(false);
    first.GetComponent<RectTransform>()->SetParent(static_cast<GameObject*>(nullptr));
    calls.clear();
    h.Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"added child", "panel again", "added here"}));
}

}  // namespace
}  // namespace ui_test
