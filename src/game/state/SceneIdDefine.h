// The scenes of the game by their index in the scene list.
#pragma once

struct SceneIdDefine {
    static int LOADING_SCENE_ID;    // opened at launch
    static int MAIN_MENU_SCENE_ID;  // main menu
    static int PLAY_SCENE_ID;       // board, hero, enemies, HUD and dialogs
};
