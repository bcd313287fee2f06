// Builds the guide popup from assets/config/guide.json: the popup ("size", pop-in and screen
// fit as every popup), the tab buttons ("tabs": a placed box for the row, each button "width"
// wide with "spacing" between, "normalSprite" / "selectingSprite" skins, "fontSize" of the
// caption), the clip's rectangle ("video"), the description ("desc"), the previous / next
// buttons ("leftButton", "rightButton": placed boxes with a "sprite") and the close button
// ("closeButton"). Built closed; the main menu opens it. Bad values throw ConfigError naming
// the file and the field.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Runtime;
class SpriteAtlas;
struct ReplayFile;
}  // namespace engine
class ConfigReader;
class GuideDialog;
struct GuideConfig;

GuideDialog& BuildGuideDialog(
    engine::GameObject& canvasRoot, const ConfigReader& guideFile,
    const engine::SpriteAtlas& atlas, std::shared_ptr<const GuideConfig> content,
    std::function<void(engine::Runtime& world, const engine::ReplayFile& clip)> buildClipScene);
