/*
 * Builds the two developer tools, the log console and the stored-settings editor, from their
 * configuration. Both start with BuildToolCanvas, which makes a closed canvas with its opener, and
 * then add a panel, its buttons and a scrolling list beneath it. The tool's own component is added
 * after the parts it points to, and the buttons and the opener's event are connected last. Rows
 * are not built here: each tool gets a function that builds one row from a style read in advance.
 * Positions count y downwards from the top edge.
 */
#include "diagnostics/DiagnosticsPrefab.h"

#include "diagnostics/DiagnosticsOpener.h"
#include "diagnostics/LogMessageListView.h"
#include "diagnostics/LogMessageListViewItem.h"
#include "diagnostics/PlayerPrefsEditor.h"
#include "diagnostics/PlayerPrefsEditorItem.h"
#include "diagnostics/ScreenConsole.h"
#include "diagnostics/ToggleLogTypeButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExpandCollapseOnClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UILayoutGroup.h"
#include "engine/ui/UIRectMask.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"
#include "game/state/ConfigReader.h"
#include "ui/frontend/WidgetPrefabs.h"

using namespace engine;

namespace {

// --- Reading the file ------------------------------------------------------------------------

Vec2 Pair(const ConfigReader& c, const std::string& field) {
    // The two reads at the end count on this check: the value must be an array of exactly two
    // numbers, such as [0.5, 1].
    const auto& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        c.Fail(field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color Tint(const ConfigReader& c, const std::string& field) {
    std::string hex = c.String(field);
    // A # with six digits makes 7 characters, and with eight digits 9; other lengths are reported
    // under the field's name.
    if (hex.size() != 7 && hex.size() != 9) c.Fail(field, "expected a colour like \"#RRGGBB\"");
    return Color::FromHex(hex.c_str());
}

SpritePtr Skin(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    std::string name = c.String(field);
    // Tested before the lookup so that a misspelt sprite is reported with the field that names it.
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

// The tool's canvas, closed, above every scene and kept across scene loads, with its opener.
DiagnosticsOpener& BuildToolCanvas(Runtime& rt, const std::string& name, const ConfigReader& c) {
    Canvas& canvas = CreateCanvas(rt, name);
    canvas.sortingOrder = c.Int("sortingOrder");
    GameObject& root = canvas.gameObject();
    // Marking the root is enough for the whole tool, since the panel and everything on it are
    // built beneath it.
    rt.DontDestroyOnLoad(root);
    const ConfigReader open = c.Object("open");
    std::string keyName = open.String("key");
    const Key key = Input::KeyNamed(keyName);
    // The opener itself can do without a key, but a configured tool must name one that Input
    // knows.
    if (key == Key::Unknown) open.Fail("key", "no key is called \"" + keyName + "\"");
    auto& opener = root.AddComponent<DiagnosticsOpener>([&](DiagnosticsOpener& o) {
        o.m_canvas = &canvas;
        o.m_key = key;
        // At least two fingers, since a single finger held still is ordinary touch input. The hold
        // time must be above zero, while a movement of 0 is accepted and allows no drift at all.
        o.m_fingers = open.IntAtLeast("fingers", 2);
        o.m_holdSeconds = open.FloatAbove("holdSeconds", 0.f);
        o.m_maxMovement = open.FloatAtLeast("maxMovement", 0.f);
    });
    // Disables the canvas component only, so the opener on the same object can go on watching for
    // its key and gesture. Close is not needed, as no back key handler has been taken yet.
    canvas.SetEnabled(false);
    return opener;
}

UIText& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
              Color color, TextAnchor alignment) {
    // Text stays on one line unless the caller turns wrapping back on, as the log rows, the
    // editor's hint and the status column do.
    UIText& t = CreateText(parent, name, text, size);
    t.color = color;
    t.alignment = alignment;
    t.wrap = false;
    return t;
}

// Builds a button from one configuration object holding its skins, label, font size and placement.
// The buttons of both tools share this form, so a field added here becomes required for all of
// them.
UIButton& Button(GameObject& parent, const std::string& name, const ConfigReader& c,
                 const SpriteAtlas& atlas) {
    UIButton& b = CreateButton(parent, name, Skin(c, "skin", atlas), Skin(c, "pressedSkin", atlas),
                               c.String("label"), c.FloatAbove("fontSize", 0.f));
    b.rectTransform().Place(Pair(c, "anchor"), Pair(c, "position"), Pair(c, "size"));
    return b;
}

// --- The log console -------------------------------------------------------------------------

struct RowStyle {
    // These values are read once when the console is built and then copied into the row builder,
    // so making a row needs no configuration.
    float messageFontSize, stackTraceFontSize, spacing;
    Vec2 padding;  // x left and right, y top and bottom
    Color textColor, stackTraceColor, infoColor, warningColor, errorColor;
    float nonExpandSizeExtra, expandSizeExtra, animSeconds;

    static RowStyle Read(const ConfigReader& c) {
        // The values are matched to the fields by position, so this list must keep the order of
        // the declarations above. Swapping two floats or two colours would still compile and
        // quietly mix up their meaning.
        return {c.FloatAbove("messageFontSize", 0.f), c.FloatAbove("stackTraceFontSize", 0.f),
                c.FloatAtLeast("spacing", 0.f),       Pair(c, "padding"),
                Tint(c, "textColor"),                 Tint(c, "stackTraceColor"),
                Tint(c, "infoColor"),                 Tint(c, "warningColor"),
                Tint(c, "errorColor"),                c.FloatAtLeast("nonExpandSizeExtra", 0.f),
                c.FloatAtLeast("expandSizeExtra", 0.f), c.FloatAbove("animSeconds", 0.f)};
    }
};

// Fills an empty row object with a background, a message and a stack trace beneath it. The texts
// start empty and the background in the info colour; LogMessageListViewItem is given the parts and
// the colours it needs for an actual message.
void BuildLogRow(GameObject& row, const RowStyle& s) {
    auto& self = row.AddComponent<RectTransform>();
    auto& bg = row.AddComponent<UIImage>([&](UIImage& i) { i.color = s.infoColor; });
    row.AddComponent<UIRectMask>();  // a closed row hides its trace
    row.AddComponent<UILayoutGroup>([&](UILayoutGroup& l) {
        // The order is left, top, right, bottom, so padding.x goes to both sides and padding.y to
        // both ends.
        l.padding = {s.padding.x, s.padding.y, s.padding.x, s.padding.y};
        l.spacing = {0.f, s.spacing};
    });
    // Both texts wrap at the row's width and take their height from the result, so long messages
    // make taller rows.
    auto text = [&](const char* name, float size, Color color) -> UIText& {
        UIText& t = Label(row, name, "", size, color, TextAnchor::UpperLeft);
        t.wrap = true;
        t.fitHeightToText = true;
        return t;
    };
    UIText& msg = text("Message", s.messageFontSize, s.textColor);
    UIText& trace = text("StackTrace", s.stackTraceFontSize, s.stackTraceColor);
    auto& expand = row.AddComponent<ExpandCollapseOnClick>(
        [&](ExpandCollapseOnClick& e) { e.animDuration = s.animSeconds; });
    // Added last because its fields point to the components made above.
    row.AddComponent<LogMessageListViewItem>([&](LogMessageListViewItem& item) {
        item.m_msgText = &msg;
        item.m_stackTraceText = &trace;
        item.m_msgTransform = &msg.rectTransform();
        item.m_selfTransform = &self;
        item.m_backgroundImage = &bg;
        item.m_expandCollapseOnClick = &expand;
        item.m_infoColor = s.infoColor;
        item.m_warningColor = s.warningColor;
        item.m_errorColor = s.errorColor;
        // The closed height must also cover the padding at top and bottom: an extra of 4 with a
        // padding of 10 gives 24.
        item.m_nonExpandSizeExtra = s.nonExpandSizeExtra + 2.f * s.padding.y;
        // An open row shows both texts, so the gap between them is added too: an extra of 4, a
        // padding of 10 and a spacing of 6 give 30.
        item.m_expandSizeExtra = s.expandSizeExtra + 2.f * s.padding.y + s.spacing;
    });
}

// Builds one switch of the bar: a toggle box, its label and a count. The object c holds what
// differs between log types (position, label and count colour), while style holds the sizes, skins
// and text colour they share. The switch starts on and the count at 0.
ToggleLogTypeButton& BuildLogToggle(GameObject& bar, LogType type, const ConfigReader& c,
                                    const ConfigReader& style, const SpriteAtlas& atlas) {
    RectTransform& group = CreateUIObject(bar, std::string("Show") + LogTypeName(type));
    // Anchored to the middle of the bar's left edge, so x is the distance from that edge.
    group.Place({0.f, 0.5f}, {c.Float("x"), 0.f}, Pair(style, "size"));
    GameObject& g = group.gameObject();
    const float box = style.FloatAbove("boxSize", 0.f);
    UIToggle& toggle = CreateToggle(g, "Switch", Skin(style, "onSkin", atlas),
                                    Skin(style, "offSkin", atlas), true);
    toggle.rectTransform().Place({0.f, 0.5f}, {}, {box, box});
    const Color textColor = Tint(style, "textColor");
    UIText& label = Label(g, "Label", c.String("label"), style.FloatAbove("fontSize", 0.f),
                          textColor, TextAnchor::MiddleLeft);
    // The label begins 8 units after the box: a box of 32 puts it at 40.
    label.rectTransform().Stretch(box + 8.f, 0.f, 0.f, 0.f);
    UIImage& pill = CreateImage(g, "Count", nullptr);
    pill.color = Tint(c, "countColor");
    // The pill is only for show and must not take clicks.
    pill.raycastTarget = false;
    pill.rectTransform().Place({1.f, 0.5f}, {}, Pair(style, "countSize"));
    UIText& count = Label(pill.gameObject(), "Text", "0", style.FloatAbove("countFontSize", 0.f),
                          textColor, TextAnchor::MiddleCenter);
    count.bold = true;
    return g.AddComponent<ToggleLogTypeButton>([&](ToggleLogTypeButton& t) {
        t.m_toggle = &toggle;
        t.m_logsCountText = &count;
        t.m_logType = type;
    });
}

}  // namespace

// Builds the log console, closed, and returns its component, which sits on the canvas root beside
// the opener. The panel holds a bar with the title, switches and buttons, and the message list
// fills the space below it.
ScreenConsole& BuildScreenConsole(Runtime& rt, const ConfigReader& c, const SpriteAtlas& atlas) {
    DiagnosticsOpener& opener = BuildToolCanvas(rt, "ScreenConsole", c);
    GameObject& root = opener.gameObject();

    const ConfigReader panelCfg = c.Object("panel");
    // The panel spans the width along the top (anchorY 0) or the bottom (1) of the screen.
    RectTransform& panel = CreateUIObject(root, "Panel");
    const float margin = panelCfg.FloatAtLeast("margin", 0.f);
    const float anchorY = panelCfg.Float("anchorY");
    panel.anchorMin = {0.f, anchorY};
    panel.anchorMax = {1.f, anchorY};
    panel.pivot = {0.5f, anchorY};
    // The margin always pushes the panel inwards: with a margin of 20, a panel at the top moves
    // down by 20 and one at the bottom moves up by 20.
    panel.anchoredPosition = {0.f, anchorY < 0.5f ? margin : -margin};
    // The anchors already span the full width, so x is a correction to it: a margin of 20 takes
    // off 40, which is 20 on each side. The height has no span to correct and is given as it is.
    panel.sizeDelta = {-2.f * margin, panelCfg.FloatAbove("height", 0.f)};
    panel.gameObject().AddComponent<UIImage>(
        [&](UIImage& i) { i.color = Tint(panelCfg, "color"); });

    const ConfigReader barCfg = c.Object("bar");
    const float barHeight = barCfg.FloatAbove("height", 0.f);
    RectTransform& bar = CreateUIObject(panel.gameObject(), "Bar");
    bar.Stretch();
    // Pulling the lower anchor up to the top edge undoes the vertical half of Stretch. The bar
    // keeps the panel's full width, and sizeDelta.y becomes its height.
    bar.anchorMax.y = 0.f;
    bar.sizeDelta.y = barHeight;
    bar.pivot = {0.5f, 0.f};
    bar.anchoredPosition = {0.f, 0.f};
    UIText& title = Label(bar.gameObject(), "Title", barCfg.String("title"),
                          barCfg.FloatAbove("titleFontSize", 0.f), Tint(barCfg, "titleColor"),
                          TextAnchor::MiddleLeft);
    title.bold = true;
    title.rectTransform().Stretch(barCfg.FloatAtLeast("titleInset", 0.f), 0.f, 0.f, 0.f);

    const ConfigReader togglesCfg = c.Object("toggles");
    const ConfigReader toggleStyle = togglesCfg.Object("style");
    ToggleLogTypeButton& errors =
        BuildLogToggle(bar.gameObject(), LogType::Error, togglesCfg.Object("Error"), toggleStyle, atlas);
    ToggleLogTypeButton& warnings = BuildLogToggle(bar.gameObject(), LogType::Warning,
                                                   togglesCfg.Object("Warning"), toggleStyle, atlas);
    ToggleLogTypeButton& infos =
        BuildLogToggle(bar.gameObject(), LogType::Log, togglesCfg.Object("Log"), toggleStyle, atlas);
    UIButton& clear = Button(bar.gameObject(), "ClearButton", c.Object("clearButton"), atlas);
    UIButton& close = Button(bar.gameObject(), "CloseButton", c.Object("closeButton"), atlas);

    const ConfigReader listCfg = c.Object("list");
    RectTransform& listRect = CreateUIObject(panel.gameObject(), "List");
    const float inset = listCfg.FloatAtLeast("inset", 0.f);
    // The top offset is the bar's height, so the list begins right under the bar; the other three
    // sides keep the inset.
    listRect.Stretch(inset, barHeight, inset, inset);
    listRect.gameObject().AddComponent<UIImage>(
        [&](UIImage& i) { i.color = Tint(listCfg, "color"); });
    const RowStyle rowStyle = RowStyle::Read(c.Object("row"));
    auto& list = listRect.gameObject().AddComponent<LogMessageListView>([&](LogMessageListView& l) {
        // The style is captured by value because rows can be built after this function has
        // returned.
        l.itemPrefab = [rowStyle](GameObject& row) { BuildLogRow(row, rowStyle); };
        l.defaultItemSize = listCfg.FloatAbove("defaultItemSize", 0.f);
        l.spacing = listCfg.FloatAtLeast("spacing", 0.f);
        l.paddingTop = l.paddingBottom = l.paddingLeft = l.paddingRight =
            listCfg.FloatAtLeast("padding", 0.f);
        l.m_contentPanelEndEdgeStationary = listCfg.Bool("keepEndEdge");
    });

    auto& console = root.AddComponent<ScreenConsole>([&](ScreenConsole& s) {
        s.m_logListView = &list;
        s.m_errorToggle = &errors;
        s.m_warningToggle = &warnings;
        s.m_infoToggle = &infos;
        s.m_maxMessages = c.IntAtLeast("maxMessages", 1);
        s.m_showEarlierMessages = c.Bool("showEarlierMessages");
    });
    // The handlers refer to the console and the opener, which are components on the root of this
    // same canvas, not to locals that end with this function.
    clear.onClick.Add([&console] { console.OnBtnClick_ClearLogs(); });
    close.onClick.Add([&opener] { opener.Close(); });
    // Rows are measured by the layout, which a closed console does not run: redraw on opening.
    opener.onOpened.Add([&console] { console.OnToggleShowLogType(); });
    return console;
}

// --- The stored-settings editor --------------------------------------------------------------

namespace {

// The measures, colours and texts of one editor row, read once and copied into the row builder.
struct EditorRowStyle {
    float height, labelFontSize, hintFontSize, valueFontSize, statusFontSize;
    float labelWidth, fieldWidth, fieldHeight;
    Color labelColor, hintColor, background;
    SpritePtr fieldSkin;
    std::string missingText;

    static EditorRowStyle Read(const ConfigReader& c, const SpriteAtlas& atlas) {
        // Matched by position as in RowStyle, so the order must follow the declarations above.
        return {c.FloatAbove("height", 0.f),         c.FloatAbove("labelFontSize", 0.f),
                c.FloatAbove("hintFontSize", 0.f),   c.FloatAbove("valueFontSize", 0.f),
                c.FloatAbove("statusFontSize", 0.f), c.FloatAbove("labelWidth", 0.f),
                c.FloatAbove("fieldWidth", 0.f),     c.FloatAbove("fieldHeight", 0.f),
                Tint(c, "labelColor"),               Tint(c, "hintColor"),
                Tint(c, "background"),               Skin(c, "fieldSkin", atlas),
                c.String("missingText")};
    }
};

// Lays out one row in three columns: the label over its key, the input field, and a status text
// that takes the remaining width. The positions are fixed by the style, and the texts stay empty
// until PlayerPrefsEditorItem has something to show.
void BuildEditorRow(GameObject& row, const EditorRowStyle& s) {
    auto& rt = row.AddComponent<RectTransform>();
    // No width of its own, only a height; the layout group of the list places the rows.
    rt.sizeDelta = {0.f, s.height};
    row.AddComponent<UIImage>([&](UIImage& i) {
        i.color = s.background;
        i.raycastTarget = false;  // drags between the fields scroll the list
    });
    const float pad = 14.f;
    // The label over its key and kind, in the left column.
    const float labelHeight = s.labelFontSize * 1.35f;
    const float hintHeight = s.hintFontSize * 1.35f;
    // Centres the two lines together: a row of 80 with fonts of 20 and 14 has lines of 27 and
    // 18.9, which leaves 17.05 above and below.
    const float top = (s.height - labelHeight - hintHeight) * 0.5f;
    UIText& label = Label(row, "Label", "", s.labelFontSize, s.labelColor, TextAnchor::MiddleLeft);
    label.bold = true;
    label.rectTransform().Place({0.f, 0.f}, {pad, top}, {s.labelWidth, labelHeight});
    UIText& hint = Label(row, "Key", "", s.hintFontSize, s.hintColor, TextAnchor::MiddleLeft);
    hint.rectTransform().Place({0.f, 0.f}, {pad, top + labelHeight}, {s.labelWidth, hintHeight});
    UIInputField& field = CreateInputField(row, "Value", s.fieldSkin, "", s.valueFontSize, 14.f);
    // One pad before the label column and one after it: a label width of 200 puts the field at 14
    // + 200 + 14 = 228.
    field.rectTransform().Place({0.f, 0.5f}, {pad + s.labelWidth + pad, 0.f},
                                {s.fieldWidth, s.fieldHeight});
    // The status starts one pad after the field: with a label of 200 and a field of 300, the field
    // ends at 528 and the status begins at 542.
    const float statusX = 3.f * pad + s.labelWidth + s.fieldWidth;
    UIText& status = Label(row, "Status", "", s.statusFontSize, s.labelColor, TextAnchor::MiddleLeft);
    status.wrap = true;
    // Stretched rather than sized, so it takes whatever width is left up to one pad from the right
    // edge, and wraps within it.
    status.rectTransform().Stretch(statusX, 4.f, pad, 4.f);
    row.AddComponent<PlayerPrefsEditorItem>([&](PlayerPrefsEditorItem& item) {
        item.m_keyNameText = &label;
        item.m_keyHintText = &hint;
        item.m_valueInputField = &field;
        item.m_statusText = &status;
        item.m_missingText = s.missingText;
    });
}

}  // namespace

// Builds the stored-settings editor, closed, and returns its component. The settings to list come
// from entries, while c gives the look and the wording. The panel has a title bar, a scrolling
// list of rows and a footer with the hint.
PlayerPrefsEditor& BuildPlayerPrefsEditor(Runtime& rt, const ConfigReader& c,
                                          const PlayerPrefsEditorConfig& entries,
                                          const SpriteAtlas& atlas) {
    DiagnosticsOpener& opener = BuildToolCanvas(rt, "PlayerPrefsEditor", c);
    GameObject& root = opener.gameObject();

    const ConfigReader panelCfg = c.Object("panel");
    // The advertising banner is drawn over every canvas: the editor keeps to the room above
    // it, as the game's dialogs do, so that no row or button is hidden under it.
    RectTransform& frame = CreateUIObject(root, "Frame");
    frame.Stretch();
    RectTransform& panel = CreateUIObject(frame.gameObject(), "Panel");
    panel.Place({0.5f, 0.5f}, {}, Pair(panelCfg, "size"));
    panel.gameObject().AddComponent<UIImage>(
        [&](UIImage& i) { i.color = Tint(panelCfg, "color"); });
    AddScreenFit(frame.gameObject(), panel, panelCfg.FloatAtLeast("screenMargin", 0.f), 1.f);
    GameObject& p = panel.gameObject();
    const float barHeight = panelCfg.FloatAbove("barHeight", 0.f);
    const float footerHeight = panelCfg.FloatAbove("footerHeight", 0.f);
    const float inset = panelCfg.FloatAtLeast("inset", 0.f);

    UIText& title = Label(p, "Title", panelCfg.String("title"),
                          panelCfg.FloatAbove("titleFontSize", 0.f), Tint(panelCfg, "titleColor"),
                          TextAnchor::MiddleLeft);
    title.bold = true;
    // The title takes at most 60 percent of the bar, 540 of a panel 900 wide, which leaves the
    // right part free.
    title.rectTransform().Place({0.f, 0.f}, {inset, 0.f}, {Pair(panelCfg, "size").x * 0.6f, barHeight});
    UIText& hint = Label(p, "Hint", panelCfg.String("hint"), panelCfg.FloatAbove("hintFontSize", 0.f),
                         Tint(panelCfg, "hintColor"), TextAnchor::MiddleLeft);
    hint.wrap = true;
    // Anchored to the bottom left corner and exactly as high as the footer, so it stays clear of
    // the list.
    hint.rectTransform().Place({0.f, 1.f}, {inset, 0.f},
                               {panelCfg.FloatAbove("hintWidth", 0.f), footerHeight});
    UIButton& close = Button(p, "CloseButton", c.Object("closeButton"), atlas);
    UIButton& clear = Button(p, "ClearAllButton", c.Object("clearAllButton"), atlas);

    RectTransform& viewport = CreateUIObject(p, "Rows");
    // The list's window takes what the bar and the footer leave, so a change to either height
    // resizes it.
    viewport.Stretch(inset, barHeight, inset, footerHeight);
    GameObject& vp = viewport.gameObject();
    vp.AddComponent<UIImage>([&](UIImage& i) { i.color = Tint(panelCfg, "listColor"); });
    // Rows scrolled beyond the window are cut off here instead of being drawn over the bar and the
    // footer.
    vp.AddComponent<UIRectMask>();
    RectTransform& content = CreateUIObject(vp, "Content");
    // The content hangs from the window's top edge at full width and begins with no height.
    content.anchorMin = {0.f, 0.f};
    content.anchorMax = {1.f, 0.f};
    content.pivot = {0.5f, 0.f};
    content.anchoredPosition = {};
    content.sizeDelta = {0.f, 0.f};
    content.gameObject().AddComponent<UILayoutGroup>([&](UILayoutGroup& l) {
        l.spacing = {0.f, panelCfg.FloatAtLeast("rowSpacing", 0.f)};
        // The height follows the rows, which gives the scroll view its length; without it the
        // content would stay at zero height.
        l.fitContent = true;
    });
    vp.AddComponent<UIScrollRect>([&](UIScrollRect& s) { s.content = &content; });

    const EditorRowStyle rowStyle = EditorRowStyle::Read(c.Object("row"), atlas);
    auto& editor = root.AddComponent<PlayerPrefsEditor>([&](PlayerPrefsEditor& e) {
        e.m_config = entries;
        // Captured by value, as the editor may call this after the function has returned.
        e.m_itemPrefab = [rowStyle](GameObject& row) { BuildEditorRow(row, rowStyle); };
        // Rows must go under the content object: its layout group stacks them and the scroll view
        // moves them.
        e.m_itemsParent = &content.gameObject();
        e.m_panel = &p;
        const ConfigReader ask = c.Object("clearConfirm");
        e.m_clearQuestion = ask.String("message");
        e.m_clearTitle = ask.String("title");
    });
    close.onClick.Add([&opener] { opener.Close(); });
    clear.onClick.Add([&editor] { editor.OnBtnClicked_ClearData(); });
    // Tied to opening, so the rows are refreshed each time the tool goes from closed to open.
    opener.onOpened.Add([&editor] { editor.RefreshRows(); });
    return editor;
}
