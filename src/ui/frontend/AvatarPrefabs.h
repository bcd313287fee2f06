// Builds the avatars of the main menu from assets/config/avatars.json: the AvatarManager
// ("manager": the atlas names and the offered ids), the avatar button prefab ("button") and
// the avatar choice dialog ("dialog"). Bad values throw ConfigError naming the file and field.
//
// The button is a square: the frame fills it and the picture sits inside it, `pictureInset`
// units from its edges; a highlighted button shows the frame's highlighted twin and grows to
// `highlightScale` over `highlightSeconds` of real time.
//
// The dialog is a popup with a title, the grid of avatar buttons ("grid": a placed box with
// "columns", "cellSize" and "spacing"), the price of a change ("hint") and the Cancel and
// Change buttons (placed boxes with the button "colour" and, for Change, its "icon"). It is
// built closed; the main menu opens it.
#pragma once

#include <memory>

#include "engine/core/Runtime.h"

namespace engine {
class GameObject;
class SpriteAtlas;
}  // namespace engine
class AvatarButton;
class AvatarManager;
class ChangeAvatarDialog;
class ConfigReader;

// The manager on an object of its own, from the "manager" section; the sprite names must be
// in `atlas`, for every offered id.
AvatarManager& BuildAvatarManager(engine::Runtime& runtime, const ConfigReader& manager,
                                  std::shared_ptr<const engine::SpriteAtlas> atlas);
// The avatar button prefab, from the "button" section.
engine::Prefab AvatarButtonPrefab(const ConfigReader& button);
// One avatar button under `parent` (the main menu's player picture); place it through its
// RectTransform.
AvatarButton& BuildAvatarButton(engine::GameObject& parent, const ConfigReader& button);
// The dialog as a full-screen child of `canvasRoot`, closed, from the whole file.
ChangeAvatarDialog& BuildChangeAvatarDialog(engine::GameObject& canvasRoot,
                                            const ConfigReader& avatarsFile,
                                            const engine::SpriteAtlas& atlas);
