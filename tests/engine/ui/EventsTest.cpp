// Pointer events: a click needs the press and the release on the same widget, the top-most
// widget takes the pointer (a modal blocker takes it from everything behind a dialog), and
// drags report their movement in render pixels.
#include <functional>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIModalBlocker.h"
#include "engine/ui/UIRectMask.h"

namespace ui_test {
namespace {

class EventsTest : public UIFixture {
protected:
    // A plain button centred `centre` units from its parent's top-left, counting its clicks.
    UIButton& Button(GameObject& parent, const std::string& name, Vec2 centre, int& clicks,
                     Vec2 size = {200, 80}) {
        RectTransform& rt = Box(parent, name, centre, size);
        rt.gameObject().AddComponent<UIImage>();
        UIButton& b = rt.gameObject().AddComponent<UIButton>();
        b.onClick.Add([&clicks] { ++clicks; });
        return b;
    }
    UIButton& Button(const std::string& name, Vec2 centre, int& clicks) {
        return Button(canvas.gameObject(), name, centre, clicks);
    }
};

TEST_F(EventsTest, ClickNeedsThePressAndTheReleaseOnTheSameButton) {
    int a = 0, b = 0;
    Button("A", {300, 300}, a);
    Button("B", {700, 300}, b);
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press at the first point, move through, release at the last
        int wantA, wantB;
    } cases[] = {
        {"down and up on A", {{300, 300}}, 1, 0},
        {"down on A, up on B", {{300, 300}, {700, 300}}, 0, 0},
        {"down on B, up on A", {{700, 300}, {300, 300}}, 0, 0},
        {"down on A, out and back in", {{300, 300}, {300, 600}, {310, 290}}, 1, 0},
        {"down on the empty canvas, up on A", {{300, 600}, {300, 300}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = b = 0;
        MoveTo(c.path.front());
        Down(c.path.front());
        h.Run(1);
        for (size_t i = 1; i < c.path.size(); ++i) {
            MoveTo(c.path[i]);
            h.Run(1);
        }
        Up(c.path.back());
        h.Run(2);
        EXPECT_EQ(a, c.wantA);
        EXPECT_EQ(b, c.wantB);
    }
    // A press and a release within one frame still click (the release is seen a frame later).
    a = 0;
    MoveTo({300, 300});
    Down({300, 300});
    Up({300, 300});
    h.Run(2);
    EXPECT_EQ(a, 1);
}

TEST_F(EventsTest, APointerBlockerHidesTheInterfaceWhereItAnswersTrue) {
    int a = 0;
    Button("A", {300, 300}, a);
    bool cardShown = true;  // a full-screen card drawn above the interface
    h.rt.Module<EventSystem>().SetPointerBlocker([&](Vec2) { return cardShown; });
    auto click = [&] {
        MoveTo({300, 300});
        Down({300, 300});
        h.Run(1);
        Up({300, 300});
        h.Run(2);
    };
    click();
    EXPECT_EQ(a, 0);
    cardShown = false;
    click();
    EXPECT_EQ(a, 1);
}

TEST_F(EventsTest, PressedButtonShowsItsStateAndDisabledOnesDoNotClick) {
    int clicks = 0;
    UIButton& button = Button("B", {640, 360}, clicks);
    UIImage& image = *button.GetComponent<UIImage>();
    MoveTo({640, 360});
    Down({640, 360});
    h.Run(1);
    EXPECT_EQ(button.CurrentState(), UISelectable::State::Pressed);
    EXPECT_EQ(image.StateTint(), button.colors.pressed);
    Up({640, 360});
    h.Run(2);
    EXPECT_EQ(button.CurrentState(), UISelectable::State::Highlighted);  // the mouse is over it
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.StateTint(), button.colors.disabled);
    button.interactable = true;

    // A canvas group above that forbids interaction disables it the same way.
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    Tap({640, 360});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventsTest, TopMostWidgetTakesTheClickAndAModalBlockerGuardsWhatIsBehind) {
    int under = 0, over = 0, inDialog = 0;
    UIButton& lower = Button("Under", {600, 360}, under);
    UIButton& upper = Button("Over", {700, 360}, over);
    Vec2 overlap{650, 360};
    Tap(overlap);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // Sibling order decides: the lower one brought to the front takes it.
    lower.rectTransform().SetAsLastSibling();
    Tap(overlap);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    upper.rectTransform().SetAsLastSibling();

    // A label on the button (not a raycast target) does not stand in the way.
    CreateText(upper.gameObject(), "Label", "OK");
    Tap(overlap);
    EXPECT_EQ(over, 2);

    // A group that lets the pointer through hands the click to what is behind.
    CanvasGroup& passThrough = upper.gameObject().AddComponent<CanvasGroup>();
    passThrough.blocksRaycasts = false;
    Tap(overlap);
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 2);
    passThrough.blocksRaycasts = true;

    // A small dialog with a blocker: nothing behind it can be clicked, its own button can.
    RectTransform& dialog = Box("Dialog", {640, 600}, {300, 150});
    AddModalBlocker(dialog.gameObject());
    Button(dialog.gameObject(), "Close", {150, 75}, inDialog, {100, 60});  // its centre
    Tap(overlap);
    Tap({100, 100});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(under, 2);
    Tap({640, 600});
    EXPECT_EQ(inDialog, 1);
    dialog.gameObject().SetActive(false);
    Tap(overlap);
    EXPECT_EQ(over, 3);
}

TEST_F(EventsTest, TheHitFollowsEveryChangeOfTheTree) {
    int lowerClicks = 0, upperClicks = 0;
    UIButton& lower = Button("Lower", {600, 360}, lowerClicks);
    UIButton& upper = Button("Upper", {700, 360}, upperClicks);
    RectTransform& aside = Box("Aside", {100, 100}, {50, 50});
    const Vec2 overlap{650, 360};
    GameObject* hit = &upper.gameObject();
    auto expectHit = [&](GameObject* want, const char* after) {
        h.Run(1);
        EXPECT_EQ(events.RaycastAll(overlap), want) << after;
    };
    MoveTo(overlap);
    expectHit(hit, "the start");
    expectHit(hit, "a frame without change");

    // Each change of the tree between two frames, in turn.
    upper.rectTransform().SetParent(&aside, false);
    expectHit(&lower.gameObject(), "the upper button moved under another parent");
    upper.rectTransform().SetParent(&canvas.gameObject(), false);
    expectHit(&upper.gameObject(), "moved back, last among its siblings");
    lower.rectTransform().SetAsLastSibling();
    expectHit(&lower.gameObject(), "the lower one brought to the front");
    h.rt.Destroy(*lower.GetComponent<UIImage>());
    expectHit(&upper.gameObject(), "the lower one's image destroyed");
    lower.gameObject().AddComponent<UIImage>();
    expectHit(&lower.gameObject(), "an image added again");
    GameObject& cover = CreateUIObject(canvas.gameObject(), "Cover").gameObject();
    cover.GetComponent<RectTransform>()->Stretch();
    cover.AddComponent<UIImage>();
    expectHit(&cover, "a cover over the whole canvas");
    h.rt.Destroy(cover);
    expectHit(&lower.gameObject(), "the cover destroyed");

    // A group added above a button after it was used takes its clicks away.
    Tap(overlap);
    EXPECT_EQ(lowerClicks, 1);
    GameObject& group = CreateUIObject(canvas.gameObject(), "Group").gameObject();
    group.GetComponent<RectTransform>()->Stretch();
    group.AddComponent<CanvasGroup>().interactable = false;
    lower.rectTransform().SetParent(&group, false);
    h.Run(1);
    EXPECT_FALSE(lower.IsInteractable());
    Tap(overlap);
    EXPECT_EQ(lowerClicks, 1);
}

// The pointer rests while the interface changes under it: every change of a place or a flag
// moves the hover (exit from the upper button, enter into the lower one) at the next frame,
// and undoing it brings the hover back.
TEST_F(EventsTest, AStillPointerFollowsEveryChangeOfPlaceAndFlags) {
    int lowerClicks = 0, upperClicks = 0;
    UIButton& lower = Button("Lower", {600, 360}, lowerClicks);
    // The upper button reaches out of its holder, whose mask is off for now.
    RectTransform& holder = Box("Holder", {750, 360}, {100, 400});
    UIRectMask& mask = holder.gameObject().AddComponent<UIRectMask>();
    mask.SetEnabled(false);
    UIButton& upper = Button(holder.gameObject(), "Upper", {0, 200}, upperClicks);
    RectTransform& rt = upper.rectTransform();
    UIImage& image = *upper.GetComponent<UIImage>();
    CanvasGroup& group = upper.gameObject().AddComponent<CanvasGroup>();
    const Vec2 overlap{650, 360};
    MoveTo(overlap);
    h.Run(1);
    ASSERT_EQ(upper.CurrentState(), UISelectable::State::Highlighted);

    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    auto restore = [&rt, was = rt.Rect(), pos = rt.anchoredPosition] {
        rt.Place({0, 0}, pos, {was.w, was.h});
        rt.pivot = {0.5f, 0.5f};
        rt.localScale = {1, 1};
    };
    const std::vector<Change> changes = {
        {"moved away", [&] { rt.anchoredPosition.x += 120; }, restore},
        {"shrunk", [&] { rt.sizeDelta = {20, 20}; }, restore},
        {"scaled down", [&] { rt.localScale = {0.1f, 0.1f}; }, restore},
        {"anchored elsewhere", [&] { rt.anchorMin = rt.anchorMax = {1, 0}; }, restore},
        {"another pivot", [&] { rt.pivot = {0, 0.5f}; }, restore},
        {"its holder moved", [&] { holder.anchoredPosition.y += 300; },
         [&] { holder.anchoredPosition.y -= 300; }},
        {"deactivated", [&] { upper.gameObject().SetActive(false); },
         [&] { upper.gameObject().SetActive(true); }},
        {"its image disabled", [&] { image.SetEnabled(false); }, [&] { image.SetEnabled(true); }},
        {"its image no raycast target", [&] { image.raycastTarget = false; },
         [&] { image.raycastTarget = true; }},
        {"its group lets the pointer through", [&] { group.blocksRaycasts = false; },
         [&] { group.blocksRaycasts = true; }},
        {"its holder's mask on", [&] { mask.SetEnabled(true); }, [&] { mask.SetEnabled(false); }},
    };
    for (const Change& c : changes) {
        c.apply();
        h.Run(1);
        EXPECT_NE(upper.CurrentState(), UISelectable::State::Highlighted) << c.what;
        EXPECT_EQ(lower.CurrentState(), UISelectable::State::Highlighted) << c.what;
        c.undo();
        h.Run(1);
        EXPECT_EQ(upper.CurrentState(), UISelectable::State::Highlighted) << "undone: " << c.what;
        EXPECT_EQ(lower.CurrentState(), UISelectable::State::Normal) << "undone: " << c.what;
    }
    Tap(overlap);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    // A pressed button's children sink with its face, and the pointer finds them there.
    int hostClicks = 0;
    UIButton& host = Button(canvas.gameObject(), "Host", {300, 350}, hostClicks, {200, 300});
    host.pressedContentOffset = {0, 100};
    RectTransform& label = Box(host.gameObject(), "Label", {100, 50}, {50, 50});
    label.gameObject().AddComponent<UIImage>();
    const Vec2 sunk{300, 350};
    h.Run(1);
    EXPECT_EQ(events.RaycastAll(sunk), &host.gameObject());
    MoveTo({250, 450});
    Down({250, 450});
    h.Run(1);
    EXPECT_EQ(events.RaycastAll(sunk), &label.gameObject());
    Up({250, 450});
    h.Run(1);
    EXPECT_EQ(events.RaycastAll(sunk), &host.gameObject());
    EXPECT_EQ(hostClicks, 1);
}

TEST_F(EventsTest, DragReportsItsMovementInPixelsAndTakesThePressOver) {
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.constantScale = 2.f;  // the drag threshold of 10 units is 20 pixels
    RectTransform& handle = Box("Handle", {200, 200}, {100, 100});  // 400, 400 on screen
    handle.gameObject().AddComponent<UIImage>();
    UIEventTrigger& trigger = handle.gameObject().AddComponent<UIEventTrigger>();
    std::vector<Vec2> deltas;
    int begins = 0, ends = 0, clicks = 0;
    trigger.onBeginDrag.Add([&](PointerEventData&) { ++begins; });
    trigger.onDrag.Add([&](PointerEventData& e) { deltas.push_back(e.delta); });
    trigger.onEndDrag.Add([&](PointerEventData&) { ++ends; });
    trigger.onPointerClick.Add([&](PointerEventData&) { ++clicks; });

    MoveTo({400, 400});
    Down({400, 400});
    h.Run(1);
    MoveTo({410, 400});  // under the threshold: no drag yet
    h.Run(1);
    EXPECT_EQ(begins, 0);
    MoveTo({430, 390});
    h.Run(1);
    MoveTo({470, 380});
    h.Run(1);
    h.Run(1);  // standing still sends nothing
    Up({470, 380});
    h.Run(2);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_EQ(deltas[0], (Vec2{30, -10}));  // counted from the press point
    EXPECT_EQ(deltas[1], (Vec2{40, -10}));
    EXPECT_EQ(clicks, 1);  // the dragged object itself may still be clicked

    // A button inside a dragged panel loses its click once the panel starts dragging.
    int buttonClicks = 0;
    UIButton& b = Button(handle.gameObject(), "Inner", {50, 50}, buttonClicks, {40, 40});
    Tap({400, 400});
    EXPECT_EQ(buttonClicks, 1);
    Tap({400, 400}, {400, 460});
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(b.CurrentState(), UISelectable::State::Normal);
}

TEST_F(EventsTest, ADraggedWidgetMovesByThePixelsDividedByItsOverallScale) {
    // A panel shown at twice its size (a popup's overall scale) holds the dragged widget.
    RectTransform& panel = Box("Panel", {640, 360}, {400, 300});
    panel.localScale = {2.f, 2.f};
    RectTransform& handle = Box(panel.gameObject(), "Handle", {200, 150}, {60, 60});
    handle.gameObject().AddComponent<UIImage>();
    auto& trigger = handle.gameObject().AddComponent<UIEventTrigger>();
    trigger.onDrag.Add([&](PointerEventData& e) {
        handle.anchoredPosition += handle.ScreenDeltaToParent(e.delta);
    });
    h.Run(1);
    Vec2 start = handle.anchoredPosition;
    Vec2 centre = {640, 360};  // the handle sits at the panel's centre on screen
    Tap(centre, centre + Vec2{100, -60});
    EXPECT_NEAR(handle.anchoredPosition.x - start.x, 50.f, 0.01f);
    EXPECT_NEAR(handle.anchoredPosition.y - start.y, -30.f, 0.01f);
}

}  // namespace
}  // namespace ui_test
