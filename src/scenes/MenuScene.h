// The main menu: the background picture, the logo, the profile card, the menu buttons, the
// popups (difficulty, settings, leaderboard, guide) and the message box, assembled from
// assets/config/scene_menu.json with the dialog style of the play scene's interface.
#pragma once

#include "scenes/SceneContext.h"

class MainMenu;

MainMenu& BuildMenuScene(engine::Runtime& runtime, const SceneContext& context);
