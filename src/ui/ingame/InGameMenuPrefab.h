// Builds the play scene's interface from the "hud" section of the play scene's configuration:
// the canvas carrying InGameMenu, the HUD (progress, lives and level pills, the pause button,
// the extra-life notice), the holders of the arrow buttons and of the joystick, the six
// dialogs of the dialog switch and the message box. The buttons that lead out of a dialog
// (view result, main menu) are wired to the controller.
//
// Every position, size, colour, picture and duration comes from the section; a bad value
// throws ConfigError naming the file and the field. A placed box is {"anchor": [x, y] (also its
// pivot, fractions of the parent), "position": [x, y], "size": [w, h]}: canvas units (the
// 1280 x 720 reference, y down) from the anchor point, as RectTransform::Place takes them. A
// button adds "skin" (an atlas sprite with a "<skin>_pressed" twin), an optional "icon" and
// "iconSize"; its size may come from the dialogs' "button" style.
//
// The section: "sortingOrder" of the canvas; "pills" (sprite, size, padding, iconSize,
// fontSize, textColor, shadowColor) and the placed pills "progress", "lives", "level" with
// their "icon"; the "pauseButton"; the "extraLifeNotice" (a placed pill with icon, fontSize,
// colours, "durationSeconds" of real time and its pop-in "popSeconds", "popFromScale");
// "dialogs": the shared style (dimColor, popupSprite, panelSprite, titleBandHeight,
// titleOffset, titleInset, titleFontSize, titleColor, shadowColor, textColor, messageFontSize,
// popSeconds, popFromScale, "button": size, fontSize, iconSize, pressedOffset, padding) and
// one entry per dialog ("start", "completeLevel", "fail", "victory", "pause", "result",
// "confirm") with its "size", optional "dimColor", and its placed pictures, texts ("fontSize",
// "bold") and buttons. The result's "rows" place its five figures ("sprite", "anchor", the
// first row's "position", "size", "step" between rows, "padding", "iconSize", "valueWidth",
// "captionFontSize", "valueFontSize", and one "icons" entry with a "sprite" per figure).
//
// The holders are left empty for the scene to fill before the first frame (the pause dialog
// collects the arrow buttons when it first opens):
//   InGameMenu& menu = BuildInGameMenu(runtime, file.Object("hud"), atlas);
//   BuildArrowButtons(*menu.m_buttonsControl, file.Object("arrowButtons"), atlas);
#pragma once

namespace engine {
class GameObject;
class Runtime;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;
class ConfirmDialog;
class InGameMenu;

// The whole interface of the play scene; answers its controller.
InGameMenu& BuildInGameMenu(engine::Runtime& runtime, const ConfigReader& hudConfig,
                            const engine::SpriteAtlas& atlas);

// The message box as the last child of `canvasRoot` (so it is drawn over every dialog), from a
// "dialogs" section: its common style and its own "confirm" entry. The main menu builds its
// own box with this too.
ConfirmDialog& BuildConfirmDialog(engine::GameObject& canvasRoot, const ConfigReader& dialogsConfig,
                                  const engine::SpriteAtlas& atlas);
