/*
 * Turns the leaderboard's config into objects in two stages: the look structs read and check a
 * section into plain values, and the builders then make objects from those values. Rows are made
 * later, by a prefab that carries its own copy of the row's look, so a bad row value already fails
 * while the popup is being built. The popup itself is assembled in dependency order: the well, the
 * list and the message panels first, then the list view that is handed pointers to them, and last
 * the click handlers that need the view.
 */
#include "ui/frontend/LeaderboardPrefabs.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ClickAudioButton.h"
#include "ui/frontend/LayoutConfig.h"
#include "ui/frontend/LeaderboardListView.h"
#include "ui/frontend/LeaderboardListViewItem.h"
#include "ui/frontend/LoadingSpinner.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;
using namespace config_limits;
using TextID = LocalizationData::TextID;

namespace {

// A text of a row, read ahead: its box, size, boldness and alignment.
struct TextLook {
    layout::Box box;
    float fontSize = 0.f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    // The alignment comes from the caller, not from the config, since it belongs to the text's
    // place in the row. "bold" may be left out and then counts as false; Has is asked first so
    // that Bool is not reached for a missing key.
    static TextLook Read(const ConfigReader& c, TextAnchor alignment) {
        return {layout::ReadBox(c), c.FloatAbove("fontSize", 0.f, kMaxFontSize), c.Has("bold") && c.Bool("bold"),
                alignment};
    }
    // Makes the text empty, as the row's UpdateView supplies the words. Wrapping is off, so a long
    // name has to shrink within its one line.
    UIText& Make(GameObject& parent, const std::string& name, Color color) const {
        UIText& t = CreateText(parent, name, "", fontSize);
        t.color = color;
        t.bold = bold;
        t.alignment = alignment;
        t.wrap = false;
        t.bestFit = true;
        // The lower limit for best fit is 60% of the configured size: a text set to 40 gets a
        // minimum of 24.
        t.minSize = fontSize * 0.6f;
        box.Apply(t.rectTransform());
        return t;
    }
};

struct ItemLook {
    SpritePtr background, scoreIcon;
    std::vector<SpritePtr> medals;
    Color itemColor, myItemColor, textColor;
    layout::Box medal, scoreIconBox;
    TextLook rank, name, score;

    // Reads the whole row section at once, so each of its mistakes shows up here and BuildItem can
    // use the values unchecked.
    static ItemLook Read(const ConfigReader& c, const SpriteAtlas& atlas) {
        ItemLook look;
        look.background = layout::Picture(c, "background", atlas);
        look.itemColor = layout::Colour(c, "itemColor");
        look.myItemColor = layout::Colour(c, "myItemColor");
        look.textColor = layout::Colour(c, "textColor");
        const auto& medals = c.Raw("medals");
        // Exactly three are required: BuildItem takes the first one without a test, and the row
        // gets the list as the medals of ranks 1 to 3.
        if (!medals.is_array() || medals.size() != 3)
            c.Fail("medals", "expected the sprites of ranks 1, 2 and 3");
        for (size_t i = 0; i < medals.size(); ++i) {
            // The type is tested before the string is taken out, so that an entry of another type
            // does not end in the JSON library's own error, which would not name the field. The
            // index reported below counts from 0, so "medals[0]" is the medal of rank 1.
            const std::string name = medals[i].is_string() ? medals[i].get<std::string>() : "";
            if (!atlas.Has(name)) c.Fail("medals[" + std::to_string(i) + "]", "no such sprite");
            look.medals.push_back(atlas.Get(name));
        }
        look.medal = layout::ReadBox(c.Object("medal"));
        // The "scoreIcon" section is read twice, here for its sprite and below for its box.
        look.scoreIcon = layout::Picture(c.Object("scoreIcon"), "sprite", atlas);
        look.scoreIconBox = layout::ReadBox(c.Object("scoreIcon"));
        look.rank = TextLook::Read(c.Object("rank"), TextAnchor::MiddleCenter);
        look.name = TextLook::Read(c.Object("name"), TextAnchor::MiddleLeft);
        look.score = TextLook::Read(c.Object("score"), TextAnchor::MiddleRight);
        return look;
    }
};

// Builds one row on an empty object: the background and the button sit on the root itself, the
// texts and pictures are its children. The row's component is added last because it is given
// pointers to all of them.
void BuildItem(GameObject& root, const ItemLook& look) {
    root.AddComponent<RectTransform>();
    UIImage& background = root.AddComponent<UIImage>([&](UIImage& i) {
        i.sprite = look.background;
        i.type = UIImage::Type::Sliced;
        i.color = look.itemColor;
    });
    UIText& rank = look.rank.Make(root, "Rank", look.textColor);
    // The first medal is just a starting picture, and the row's component receives the full set to
    // choose from. The exact count checked in ItemLook::Read is what makes front() valid here.
    UIImage& medal = CreateImage(root, "Medal", look.medals.front());
    medal.preserveAspect = true;
    // The medal and the score icon are decoration, so they are kept out of pointer hits and the
    // background stays the button's target.
    medal.raycastTarget = false;
    look.medal.Apply(medal.rectTransform());
    UIText& name = look.name.Make(root, "Name", look.textColor);
    UIImage& icon = CreateImage(root, "ScoreIcon", look.scoreIcon);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    look.scoreIconBox.Apply(icon.rectTransform());
    UIText& score = look.score.Make(root, "Score", look.textColor);
    // Rows of the list take no clicks and must not look disabled for it.
    UIButton& button = root.AddComponent<UIButton>([&](UIButton& b) {
        b.targetGraphic = &background;
        // A row starts unclickable. The component keeps the button in m_button, through which a
        // row that should take clicks, such as the pinned one, can be switched on.
        b.interactable = false;
        b.colors.disabled = Color::White();
    });
    root.AddComponent<ClickAudioButton>();
    root.AddComponent<LeaderboardListViewItem>([&](LeaderboardListViewItem& item) {
        item.m_rankText = &rank;
        item.m_nameText = &name;
        item.m_scoreText = &score;
        item.m_medalImage = &medal;
        item.m_backgroundImage = &background;
        item.m_itemColor = look.itemColor;
        item.m_myItemColor = look.myItemColor;
        // Each row gets its own copy of the list, in rank order, so the medal of rank r is at
        // index r - 1.
        item.m_medalSprites = look.medals;
        item.m_button = &button;
    });
}

// What covers the list: the well it sits in, whose look the panels over it share so that
// their message stands out from the rows kept below.
struct Well {
    layout::Box box;  // the list's box grown by the well's inset
    SpritePtr sprite;
    Color color;

    // Derives the well from the list's box instead of reading a second box, so that moving or
    // resizing the list in the config carries the well and the panels with it.
    static Well Read(const ConfigReader& c, const layout::Box& list, const SpriteAtlas& atlas) {
        const float inset = c.FloatAtLeast("inset", 0.f, kMaxScreenUnits);
        Well w;
        // Grown on every side: the pivot moves out by the inset towards its own edge.
        const Vec2 shift{inset * (1.f - 2.f * list.anchor.x), inset * (1.f - 2.f * list.anchor.y)};
        // The anchor also serves as the pivot. With an inset of 10, a list at x 30, width 200 and
        // anchor.x 0 spans 30 to 230; the shift is 10, so the well is at x 20 with width 220 and
        // spans 20 to 240. With anchor.x 0.5 the shift is 0 and the wider box grows evenly; with
        // anchor.x 1 the shift is -10 and x moves up by 10.
        w.box = {list.anchor,
                 {list.position.x - shift.x, list.position.y - shift.y},
                 {list.size.x + 2.f * inset, list.size.y + 2.f * inset}};
        w.sprite = layout::Picture(c, "sprite", atlas);
        w.color = layout::Colour(c, "color");
        return w;
    }
    // Used for the well and for each panel over the list, which is why they cover the same area
    // and look alike.
    UIImage& Make(GameObject& parent, const std::string& name) const {
        UIImage& image = CreateImage(parent, name, sprite, true);
        image.color = color;
        box.Apply(image.rectTransform());
        return image;
    }
};

// A panel over the list with a message; answers the panel's object, closed.
GameObject& MakePanel(GameObject& parent, const std::string& name, const Well& well,
                      const ConfigReader& message, TextID text) {
    GameObject& panel = well.Make(parent, name).gameObject();
    LocalizationText& label =
        BuildLocalizedText(panel, "Message", text, message.FloatAbove("fontSize", 0.f, kMaxFontSize));
    label.m_text->color = palette::kInkSoft;
    label.m_text->bestFit = true;
    // The same 60% limit as for the row texts.
    label.m_text->minSize = message.FloatAbove("fontSize", 0.f, kMaxFontSize) * 0.6f;
    layout::PlaceBy(label.m_text->rectTransform(), message);
    // The panel is closed before the callers add their own children, so the spinner, the try-again
    // button and the picture are added to an inactive object.
    panel.SetActive(false);
    return panel;
}

GameObject& MakeLoading(GameObject& parent, const Well& well, const ConfigReader& c,
                        const SpriteAtlas& atlas) {
    GameObject& panel =
        MakePanel(parent, "Loading", well, c.Object("message"), TextID::TEXT_LOADING);
    const ConfigReader s = c.Object("spinner");
    SpinnerLook look;
    look.pieces = s.Int("pieces", 1, 360);
    look.radius = s.FloatAbove("radius", 0.f, kMaxScreenUnits);
    look.pieceSize = s.FloatAbove("pieceSize", 0.f, kMaxScreenUnits);
    look.color = layout::Colour(s, "color");
    look.spinTime = s.FloatAbove("spinTime", 0.f, kMaxSeconds);
    LoadingSpinner& spinner = BuildLoadingSpinner(panel, atlas, look);
    // The pieces' centres lie on a circle of the given radius, and a whole piece size is added
    // beyond it, which is more than the half a piece needs. Radius 40 and piece size 10 give a
    // square of side 100.
    const float side = 2.f * (look.radius + look.pieceSize);
    layout::PlaceBy(*spinner.gameObject().GetComponent<RectTransform>(), s, {side, side});
    return panel;
}

}  // namespace

// The section is read once and the look is captured by value, so the prefab needs neither the
// reader nor the atlas afterwards and may be kept as long as the list wants.
Prefab LeaderboardItemPrefab(const ConfigReader& item, const SpriteAtlas& atlas) {
    ItemLook look = ItemLook::Read(item, atlas);
    return [look](GameObject& root) { BuildItem(root, look); };
}

LeaderboardListView& BuildLeaderboardPopup(GameObject& canvasRoot, const ConfigReader& file,
                                           const SpriteAtlas& atlas) {
    const ConfigReader popupCfg = file.Object("popup");
    RectTransform& panel = layout::MakePopup(canvasRoot, "LeaderboardPopup", popupCfg, atlas,
                                             TextID::TEXT_LEADERBOARD);
    // MakePopup answers the inner panel. Its parent is the popup's full object, the one that is
    // opened and closed, and that is what the view gets as m_leaderboardPopup.
    GameObject& root = *panel.gameObject().Parent();
    GameObject& p = panel.gameObject();

    const ConfigReader listCfg = file.Object("list");
    const layout::Box area = layout::ReadBox(listCfg);
    RectTransform& myItemSlot = CreateUIObject(p, "MyItem");
    layout::PlaceBy(myItemSlot, file.Object("myItem"));

    // The list sits in a sunken well.
    const Well well = Well::Read(file.Object("well"), area, atlas);
    well.Make(p, "Well").raycastTarget = false;
    RectTransform& listRect = CreateUIObject(p, "List");
    area.Apply(listRect);
    const auto& pad = listCfg.Raw("padding");
    // The flag turns false at the first mismatch and stops the loop, so entries are indexed only
    // when there are four of them. [10, 10, 10] fails on its size and [0, -1, 0, 0] on its second
    // entry. Once past this check, the four reads further down need none of their own.
    bool padded = pad.is_array() && pad.size() == 4;
    for (size_t i = 0; padded && i < 4; ++i) padded = pad[i].is_number() && pad[i] >= 0;
    if (!padded) listCfg.Fail("padding", "expected [left, top, right, bottom], each 0 or more");
    // The three panels are added after the list, which makes them later children of the popup than
    // the rows they cover.
    GameObject& loading = MakeLoading(p, well, file.Object("loading"), atlas);
    const ConfigReader failedCfg = file.Object("failed");
    GameObject& failed = MakePanel(p, "FetchFailed", well, failedCfg.Object("message"),
                                   TextID::TEXT_GET_LEADERBOARD_FAIL);
    // Its click handler has to wait until the list view exists.
    UIButton& tryAgain = layout::MakeButton(failed, "TryAgainButton", failedCfg.Object("button"),
                                            atlas, TextID::TEXT_TRY_AGAIN);
    const ConfigReader emptyCfg = file.Object("empty");
    GameObject& empty = MakePanel(p, "EmptyLeaderboard", well, emptyCfg.Object("message"),
                                  TextID::TEXT_EMPTY_LEADERBOARD);
    const ConfigReader pictureCfg = emptyCfg.Object("picture");
    UIImage& picture = CreateImage(empty, "Picture", layout::Picture(pictureCfg, "sprite", atlas));
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    layout::PlaceBy(picture.rectTransform(), pictureCfg);

    // The view lives on the list's own object. The callback captures by reference and hands over
    // addresses, so the panels, the slot and the checked padding must all be ready before this
    // call.
    LeaderboardListView& view =
        listRect.gameObject().AddComponent<LeaderboardListView>([&](LeaderboardListView& v) {
            v.itemPrefab = LeaderboardItemPrefab(file.Object("item"), atlas);
            v.defaultItemSize = listCfg.FloatAbove("itemSize", 0.f, kMaxScreenUnits);
            v.spacing = listCfg.FloatAtLeast("spacing", 0.f, kMaxScreenUnits);
            v.paddingLeft = pad[0].get<float>();
            v.paddingTop = pad[1].get<float>();
            v.paddingRight = pad[2].get<float>();
            v.paddingBottom = pad[3].get<float>();
            v.wheelStep = listCfg.FloatAbove("wheelStep", 0.f, kMaxScreenUnits);
            v.m_leaderboardPopup = &root;
            v.m_myItemParent = &myItemSlot.gameObject();
            v.m_loadingIndicator = &loading;
            v.m_fetchFailedParent = &failed;
            v.m_emptyLeaderboardParent = &empty;
        });
    // Both handlers are methods of the view, so they are connected only now.
    layout::OnClick(tryAgain, view, &LeaderboardListView::OnBtnClicked_TryAgain);

    const ConfigReader closeCfg = file.Object("closeButton");
    UIImage& closeImage = CreateImage(p, "CloseButton", layout::Picture(closeCfg, "sprite", atlas));
    closeImage.preserveAspect = true;
    layout::PlaceBy(closeImage.rectTransform(), closeCfg);
    // The picture is itself the button's graphic, so unlike the decorative images its
    // raycastTarget is left as created.
    UIButton& close = closeImage.gameObject().AddComponent<UIButton>(
        [&](UIButton& b) { b.targetGraphic = &closeImage; });
    closeImage.gameObject().AddComponent<ClickAudioButton>();
    layout::OnClick(close, view, &LeaderboardListView::OnBtnClicked_ClosePopup);
    return view;
}
