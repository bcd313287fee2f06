/*
 * Sets the scene indices, which must match the scene list's order.
 */
#include "game/state/SceneIdDefine.h"

int SceneIdDefine::LOADING_SCENE_ID = 0;
int SceneIdDefine::MAIN_MENU_SCENE_ID = 1;
int SceneIdDefine::PLAY_SCENE_ID = 2;
