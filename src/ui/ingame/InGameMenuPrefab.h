// Builds the play scene's interface from the "hud" section of the play scene's configuration:
// the canvas carrying InGameMenu, the HUD (progress, lives and level pills, the pause button,
// the extra-life notice), the holders of the arrow buttons and of the joystick, the five
// dialogs of the dialog switch and the message box.
//
// Every position, size, colour, picture and duration comes from the section; a bad value
// throws ConfigError naming the file and the field. Positions are canvas units (the 1280 x 720
// reference, y down) from the anchor point given with them, as RectTransform::Place takes them.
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
