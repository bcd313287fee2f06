/*
 * Steers the mouse without a player. Each update first deals with what may cover the game, in the
 * order advertisement, main menu, dialogs, and moves the mouse when none of them is up. Moving is
 * a small state machine: Idle picks a rectangle that PlanFits accepts, Out, Along and Back trace
 * it by counting cell changes, and Home breaks it off when a cat is near. Moves go through Press
 * and ReleaseAll, which share m_held and keep at most one direction button down. Reaching captured
 * ground brings the phase back to Idle.
 */
#include "game/bot/AutoPlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/AdsService.h"
#include "engine/ui/UIButton.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/state/GameStorage.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

namespace {

// Board cells are (column, row) with rows growing downward; "Up" is row - 1.
const char* NameOf(Int2 d) {
    if (d.x < 0) return "Left";
    if (d.x > 0) return "Right";
    if (d.y < 0) return "Up";
    // A zero step also ends up here, so Press must not be given {0, 0}.
    return "Down";
}

const Int2 kDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};


}  // namespace

void AutoPlayer::Awake() { m_source = runtime().Module<VirtualInput>().NewSourceId(); }

// A disabled bot gets no more updates, so a button still down would stay down.
void AutoPlayer::OnDisable() { ReleaseAll(); }

void AutoPlayer::Press(Int2 dir) {
    // The old button goes up first: m_held has room for one name, and overwriting it would lose
    // the name needed for the release.
    ReleaseAll();
    m_held = NameOf(dir);
    runtime().Module<VirtualInput>().SetButtonDown(m_held, m_source);
    m_holdFrames = 0;
}

void AutoPlayer::ReleaseAll() {
    if (m_held.empty()) return;
    runtime().Module<VirtualInput>().SetButtonUp(m_held, m_source);
    m_held.clear();
}

bool AutoPlayer::IsCaptured(Int2 c) const {
    const MyGrid* g = MyGrid::Instance.Get();
    // Off the board, or without one, both this and IsFree answer false, so neither is the negation
    // of the other.
    if (!g || c.x < 0 || c.y < 0 || c.x >= g->m_width || c.y >= g->m_height) return false;
    return g->CellsState()[c.y][c.x] == MyGrid::CellState::Captured;
}

bool AutoPlayer::IsFree(Int2 c) const {
    const MyGrid* g = MyGrid::Instance.Get();
    if (!g || c.x < 0 || c.y < 0 || c.x >= g->m_width || c.y >= g->m_height) return false;
    return g->CellsState()[c.y][c.x] == MyGrid::CellState::Empty;
}

// With start (5,0), out (0,1), side (1,0), depth 2 and width 3 the path runs (5,1) (5,2) (6,2)
// (7,2) (8,2), then back over (8,1) to (8,0). It fits if that last cell is captured and the others
// are free.
bool AutoPlayer::PlanFits(const std::vector<std::vector<int>>& s, Int2 start, Int2 out,
                          Int2 side, int depth, int width) {
    const int h = int(s.size());
    const int w = h ? int(s[0].size()) : 0;
    // Off the board reads as -1, which is neither free (0) nor captured (2), so a path that leaves
    // the board is refused.
    auto at = [&](Int2 c) { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h ? s[c.y][c.x] : -1; };
    Int2 c = start;
    for (int i = 0; i < depth; ++i) {
        c = c + out;
        if (at(c) != 0) return false;
    }
    for (int i = 0; i < width; ++i) {
        c = c + side;
        if (at(c) != 0) return false;
    }
    // Back towards the start's side until captured ground; the way must stay free.
    Int2 back{-out.x, -out.y};
    // One step more than the way out: captured ground may lie one row beyond the start's own, but
    // no further.
    for (int i = 0; i < depth + 1; ++i) {
        c = c + back;
        int v = at(c);
        if (v == 2) return true;
        if (v != 0) return false;
    }
    return false;
}

void AutoPlayer::StartExcursion(Int2 cell) {
    const MyGrid* g = MyGrid::Instance.Get();
    if (!g) return;
    std::vector<std::vector<int>> s(size_t(g->m_height), std::vector<int>(size_t(g->m_width)));
    for (int y = 0; y < g->m_height; ++y)
        for (int x = 0; x < g->m_width; ++x) s[y][x] = int(g->CellsState()[y][x]);
    Random& r = m_random;
    for (int attempt = 0; attempt < 24; ++attempt) {
        Int2 out = kDirections[r.Range(0, 4)];
        if (!IsFree(cell + out)) continue;
        Int2 side = out.x != 0 ? Int2{0, r.Range(0, 2) ? 1 : -1} : Int2{r.Range(0, 2) ? 1 : -1, 0};
        // Range leaves out its upper bound; the + 1 lets maxDepth itself be drawn.
        int depth = r.Range(minDepth, maxDepth + 1);
        int width = r.Range(minWidth, maxWidth + 1);
        if (!PlanFits(s, cell, out, side, depth, width)) continue;
        m_out = out;
        m_side = side;
        m_depth = depth;
        m_width = width;
        m_steps = 0;
        m_phase = Step::Out;
        Press(out);
        return;
    }
    // Nothing fits from here: walk along captured ground to try elsewhere.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Int2 d = kDirections[r.Range(0, 4)];
        if (IsCaptured(cell + d)) {
            Press(d);
            return;
        }
    }
}

bool AutoPlayer::CatNear(float radius, Int2 heroCell) const {
    const GhostsManager* gm = GhostsManager::Instance.Get();
    const MyGrid* g = MyGrid::Instance.Get();
    if (!gm || !g) return false;
    // Squared distances between cells are compared. With radius 3, a cat 2 columns and 2 rows away
    // is near (8 <= 9), one 3 columns and 1 row away is not (10 > 9).
    const float r2 = radius * radius;
    for (const BaseGhost* ghost : gm->gameObject().GetComponentsInChildren<BaseGhost>()) {
        Int2 c = ghost->Coordinate();
        auto close = [&](Int2 p) {
            float dx = float(c.x - p.x), dy = float(c.y - p.y);
            return dx * dx + dy * dy <= r2;
        };
        if (close(heroCell)) return true;
        for (Int2 t : g->MoveTrack())
            if (close(t)) return true;
    }
    return false;
}

Int2 AutoPlayer::HomeDirection(Int2 cell) const {
    // The straight line that reaches captured ground soonest over free cells.
    Int2 best{0, 0};
    int bestLen = 1 << 30;
    // An equal length does not replace the best, so on a tie the earlier entry of kDirections
    // wins: left, right, up, down. The result stays {0, 0} when no line gets home.
    for (Int2 d : kDirections) {
        Int2 c = cell;
        for (int n = 1; n < 4096; ++n) {
            c = c + d;
            if (IsCaptured(c)) {
                if (n < bestLen) {
                    bestLen = n;
                    best = d;
                }
                break;
            }
            // This also ends a line at the board's edge, where IsFree is false.
            if (!IsFree(c)) break;
        }
    }
    return best;
}

bool AutoPlayer::Recording() const {
    const auto* rec = runtime().FindModule<InputRecording>();
    return rec && rec->CurrentMode() == InputRecording::Mode::Record;
}

namespace {

GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (GameObject* child : root.Children())
        if (GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// Taps the named button under `root` as a finger would; false when it is not there to tap.
bool Tap(GameObject* root, const std::string& name) {
    GameObject* o = root ? FindNamed(*root, name) : nullptr;
    UIButton* button = o ? o->GetComponent<UIButton>() : nullptr;
    // The search goes by name alone, so a match may be hidden or disabled; callers use the false
    // answer to try another button or a later frame.
    if (!button || !o->ActiveInHierarchy() || !button->interactable) return false;
    button->Tap();
    return true;
}

}  // namespace

int AutoPlayer::s_runs = 0;

bool AutoPlayer::Reading() {
    const double now = Time().UnscaledTime();
    // The first call starts the clock. It runs on unscaled time because the game's time stands
    // still while dialogs are open.
    if (m_dialogSince < 0.0) m_dialogSince = now;
    if (now - m_dialogSince < dialogDelay) return true;
    // Clearing the clock gives the next question its full delay, and spaces out retries when a tap
    // did not work.
    m_dialogSince = -1.0;
    return false;
}

void AutoPlayer::AnswerMenu(MainMenu& menu) {
    if (Reading()) return;
    if (ConfirmDialog* box = ConfirmDialog::Instance.Get(); box && box->IsShowing()) {
        box->OnBackPressed();
        return;
    }
    GameObject* popup = menu.m_chooseModePopup.Get();
    if (popup && popup->ActiveSelf()) {
        // Heroic once it is unlocked, every other run.
        const bool heroic = GameStorage::IsUnlockHeroicMode() && (s_runs % 2 == 1);
        // The count starts at 0, so the first choice is Normal even with Heroic unlocked, and the
        // second is Heroic.
        ++s_runs;
        Tap(popup, heroic ? "HeroicButton" : "NormalButton");
        return;
    }
    if (!Tap(&menu.gameObject(), "ResumeButton")) Tap(&menu.gameObject(), "NewGameButton");
}

bool AutoPlayer::AnswerDialogs() {
    const InGameMenu* menu = InGameMenu::Instance.Get();
    if (!menu) return false;
    using D = InGameMenu::DialogID;
    D open = D::Pause;
    GameObject* dialog = nullptr;
    for (const InGameMenu::DialogDicItem& item : menu->m_dialogDictionary) {
        if (item.obj.Get() && item.obj->ActiveSelf()) {
            open = item.id;
            dialog = item.obj.Get();
            break;
        }
    }
    if (!dialog) {
        // A dialog that closed before it was answered must not shorten the reading time of the
        // next one.
        m_dialogSince = -1.0;
        return false;
    }
    if (Reading()) return true;
    switch (open) {
        case D::Start: Tap(dialog, "StartButton"); break;
        case D::CompleteLevel: Tap(dialog, "NextLevelButton"); break;
        // The run is over: its result, then the menu, where the next run starts. The menu
        // is nothing a replay could give the world, so a recorded run ends here.
        case D::Fail:
        case D::Victory:
            if (restartAfterRun && !Recording()) Tap(dialog, "ViewResultButton");
            break;
        case D::Result:
            if (restartAfterRun) Tap(dialog, "MainMenuButton");
            break;
        default: break;  // the bot never pauses
    }
    // Also true for a dialog left unanswered, so that Update does not steer beneath it.
    return true;
}

bool AutoPlayer::AnswerAdvertisement() {
    const AdsService* ads = runtime().FindModule<AdsService>();
    if (!ads || !ads->IsShowingFullScreen()) {
        m_adSince = -1.0;
        return false;
    }
    // Closed with the back key once it can be, after a look at it.
    const double now = Time().UnscaledTime();
    if (m_adSince < 0.0) m_adSince = now;
    // Both conditions must hold, and m_adSince is kept, so the back press is queued again each
    // frame until the advertisement is gone.
    if (ads->CloseButtonRect() && now - m_adSince >= dialogDelay)
        if (Input* input = runtime().FindModule<Input>()) input->QueueBackPress();
    return true;
}

void AutoPlayer::Update() {
    if (AnswerAdvertisement()) {
        ReleaseAll();
        return;
    }
    if (MainMenu* mainMenu = MainMenu::Instance.Get()) {
        AnswerMenu(*mainMenu);
        return;
    }
    if (AnswerDialogs()) {
        ReleaseAll();
        return;
    }
    Nomper* hero = Nomper::Instance.Get();
    const MyGrid* g = MyGrid::Instance.Get();
    if (!hero || !g || !g->IsBuilt() || Time().TimeScale() == 0.f) {
        ReleaseAll();
        return;
    }
    // A press is held for a couple of frames: long enough to leave captured ground.
    if (!m_held.empty() && ++m_holdFrames >= 2 && !IsCaptured(g->PositionToCoord(
                                                       hero->transform().Position().XY())))
        ReleaseAll();

    Int2 cell = g->PositionToCoord(hero->transform().Position().XY());
    bool onCaptured = IsCaptured(cell);
    bool moved = cell != m_lastCell;
    m_lastCell = cell;

    if (onCaptured) {
        // Arriving ends Along, Back and Home. Out is spared because its button is pressed while
        // the mouse still stands on captured ground.
        if (m_phase != Step::Idle && m_phase != Step::Out) m_phase = Step::Idle;
        // Out without a held button means the start was interrupted, for instance by a dialog, or
        // the mouse is back already; a new plan is needed.
        if (m_phase == Step::Out && m_held.empty()) m_phase = Step::Idle;
        if (m_phase == Step::Idle) {
            // A walk ends at the next cell, or after 30 frames if the mouse did not get anywhere.
            if (!m_held.empty() && m_holdFrames < 30 && !moved) return;  // walking along
            ReleaseAll();
            // A near cat halts the idle count without resetting it; the excursion starts on the
            // eighth frame without one.
            if (CatNear(waitRadius, cell) || ++m_idleFrames < 8) return;
            m_idleFrames = 0;
            StartExcursion(cell);
        }
        return;
    }

    // Checked before the cell-change test, since a cat can close in while the mouse is still
    // within one cell. Home is left out so that the chosen line is kept.
    if (m_phase != Step::Home && CatNear(dangerRadius, cell)) {
        Int2 home = HomeDirection(cell);
        if (home != Int2{0, 0}) {
            m_phase = Step::Home;
            Press(home);
        }
        return;
    }
    if (!moved) return;
    // Counts cells, not time: with m_depth 3 the turn comes on the third free cell, where the
    // first leg of PlanFits ends.
    ++m_steps;
    if (m_phase == Step::Out && m_steps >= m_depth) {
        m_phase = Step::Along;
        m_steps = 0;
        Press(m_side);
    } else if (m_phase == Step::Along && m_steps >= m_width) {
        // Back needs no count, as captured ground ends it.
        m_phase = Step::Back;
        Press({-m_out.x, -m_out.y});
    }
}
