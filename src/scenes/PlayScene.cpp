/*
 * Assembles the play scene from its parsed file, section by section. BuildPlayScene sets up the
 * camera, the background and the collision layers, then the ghost and power-up managers, the HUD
 * with its controls and the hero, then the board, and after that the layout that ties camera, HUD
 * and background together. Later steps use what earlier ones made, either returned by a builder or
 * found through an Instance, so the order matters. BuildBackground and BuildBoard get their
 * sections as arguments and need no SceneContext.
 */
#include "scenes/PlayScene.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/board/FilledBackground.h"
#include "game/board/MyGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bot/AutoPlayer.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostPrefabs.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/HeroPrefab.h"
#include "game/hero/JoystickPrefab.h"
#include "ui/ingame/ArrowButton.h"
#include "game/powerups/PowerUpPrefabs.h"
#include "game/powerups/PowerUpsManager.h"
#include "ui/ingame/InGameMenu.h"
#include "ui/ingame/InGameMenuPrefab.h"
#include "ui/ingame/PlayLayout.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/Canvas.h"
#include "scenes/SceneParts.h"

using namespace engine;
using namespace config_limits;

void BuildBackground(Runtime& rt, const ConfigReader& board, const ConfigReader& layout,
                     const SpriteAtlas& atlas, Vec2 viewCentre) {
    // The picture fills the view, so it sits where the camera looks.
    GameObject& bg = rt.CreateObject("FilledBackground");
    bg.transform.SetPosition(viewCentre);
    // The renderer comes first because FilledBackground keeps its address. It gets no sprite here;
    // the list of pictures goes to FilledBackground.
    auto& picture = bg.AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sortingOrder = layout.Int("backgroundSortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
        s.backdrop = true;  // changes once a level
    });
    bg.AddComponent<FilledBackground>([&](FilledBackground& f) {
        f.m_spriteAssets = board.Sprites("backgrounds", atlas);
        f.m_spriteObject = &picture;
    });
}

// Makes the tile map and the three collider carriers before MyGrid, which takes their addresses.
void BuildBoard(Runtime& rt, const ConfigReader& board, const ConfigReader& layout,
                const SpriteAtlas& atlas) {
    GameObject& mapObj = rt.CreateObject("Tilemap");
    auto& map = mapObj.AddComponent<Tilemap>([&](Tilemap& t) {
        t.sortingOrder = layout.Int("boardSortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
        t.backdrop = true;  // changes a few cells at a time
    });
    // The walls and the trail carry both a tag and a layer, the space just a layer.
    GameObject& walls = rt.CreateObject("Walls");
    walls.SetTag("Wall");
    walls.SetLayer(kLayerWall);
    GameObject& space = rt.CreateObject("Space");
    space.SetLayer(kLayerSpace);
    GameObject& trail = rt.CreateObject("PlayerTrail");
    trail.SetTag("PlayerTrail");
    trail.SetLayer(kLayerTrail);
    rt.CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
        // The smallest board is 3 by 3, the first size with a cell that is not on the edge.
        g.m_width = board.Int("width", 3, kMaxBoardSide);
        g.m_height = board.Int("height", 3, kMaxBoardSide);
        g.m_emptyCellTile.sprite = board.Sprite("emptyCellTile", atlas);
        g.m_capturingCellTile.sprite = board.Sprite("capturingCellTile", atlas);
        g.m_capturedCellTile.sprite = board.Sprite("capturedCellTile", atlas);
        g.m_failedCellTile.sprite = board.Sprite("failedCellTile", atlas);
        g.m_tileMap = &map;
        g.m_wallColliderParent = &walls;
        g.m_spaceColliderParent = &space;
        g.m_capturingColliderParent = &trail;
    });
}

// ctx.playScene and ctx.atlas are dereferenced unchecked, so the context must be loaded first.
void BuildPlayScene(Runtime& rt, const SceneContext& ctx) {
    const ConfigReader& file = *ctx.playScene;
    const SpriteAtlas& atlas = *ctx.atlas;
    ConfigReader layout = file.Object("layout");
    ConfigReader camera = file.Object("camera");
    Camera& mainCamera = BuildCamera(rt, camera);
    // BuildCamera has already read this same center with its limits, so the range is not given
    // again.
    BuildBackground(rt, file.Object("board"), layout, atlas, camera.Pair("center"));

    // The rules go to the runtime's physics module, not to an object of the scene, and are in
    // place before the hero and the board are built.
    ApplyGameLayerCollisions(rt.Module<PhysicsWorld>());

    // The managers the board reports to, with the prefabs of their sections.
    GhostPrefabsConfig ghosts = GhostPrefabsConfig::Read(file.Object("ghosts"), atlas);
    rt.CreateObject("GhostsManager").AddComponent<GhostsManager>([&](GhostsManager& m) {
        ConfigureGhostsManager(m, ghosts, ctx.atlas);
    });
    PowerUpPrefabsConfig powerups = PowerUpPrefabsConfig::Read(file.Object("powerups"), atlas);
    rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>([&](PowerUpsManager& m) {
        ConfigurePowerUpsManager(m, powerups);
    });
    InGameMenu& menu = BuildInGameMenu(rt, file.Object("hud"), atlas);
    // The picture comes from the main menu's file, so a bad sprite name there makes this scene
    // fail as well.
    if (ctx.menuScene)
        menu.m_menuBackground = ctx.menuScene->Object("background").Sprite("sprite", atlas);
    ConfigReader controls = file.Object("controls");
    // The arrows and the joystick are independent: each is built if the HUD has a holder for it,
    // and a null holder skips just that one.
    if (GameObject* holder = menu.m_buttonsControl.Get())
        BuildArrowButtons(*holder, controls.Object("arrowButtons"), atlas);
    if (GameObject* holder = menu.m_joystickControl.Get())
        BuildJoystick(*holder, controls.Object("joystick"), atlas);
    ConfigReader heroConfig = file.Object("hero");
    rt.Instantiate([&](GameObject& root) { BuildHero(root, heroConfig, atlas); }, {}, nullptr,
                   "Nomper");

    BuildBoard(rt, file.Object("board"), layout, atlas);
    // Set here because BuildBoard sees just the board and layout sections. The instance has to be
    // the grid made one step earlier.
    if (MyGrid* grid = MyGrid::Instance.Get())
        grid->m_captureFlash = CaptureFlashConfig::Read(file.Object("captureFlash"));

    // Laid out for the window's shape on the first frame and after every resize.
    PlayLayoutConfig layoutConfig = PlayLayoutConfig::Read(file);
    // Created after the camera, the HUD, the controls and the background because it takes pointers
    // to them.
    rt.CreateObject("PlayLayout").AddComponent<PlayLayout>([&](PlayLayout& l) {
        l.config = layoutConfig;
        l.m_camera = &mainCamera;
        l.m_canvas = menu.GetComponent<Canvas>();
        // Each button goes into the slot of its own direction, so the order of the children does
        // not matter; of two buttons with one direction, the later wins.
        if (GameObject* holder = menu.m_buttonsControl.Get())
            for (ArrowButton* b : holder->GetComponentsInChildren<ArrowButton>(true))
                l.m_arrows[size_t(b->m_direction)] = b;
        // The joystick is looked up on the holder itself, not among its children, so BuildJoystick
        // has to put it there.
        if (GameObject* holder = menu.m_joystickControl.Get())
            l.m_joystick = holder->GetComponent<FloatingJoystick>();
        l.m_background = FilledBackground::Instance;
    });
    // CheckSceneFiles turns autoplay off, so its trial build has no AutoPlayer.
    if (ctx.autoplay) rt.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
}
