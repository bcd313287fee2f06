#include "game/board/MyGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "audio/MyAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Tilemap.h"
#include "game/board/FilledBackground.h"
#include "game/enemies/ContourerGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

using CellState = MyGrid::CellState;
using CellType = MyAlgorithm::CellType;
using CellStatus = MyAlgorithm::CellStatus;

InstanceRef<MyGrid> MyGrid::Instance;

namespace {

// Real-time pause between two steps of the failure spread, and the pause of a hit that found
// no trail to paint.
constexpr float kSpreadRate = 0.07f;
constexpr float kNoTrailPause = 0.3f;

}  // namespace

class MyGrid::BoardCollider final : public BoxCollider2D {
public:
    Ref<MyGrid> board;
    bool retired = false;  // the board destroys it: nothing to tell

    void OnDestroy() override {
        if (retired) return;
        if (MyGrid* g = board.Get()) g->m_lost.push_back(this);
    }
};

void MyGrid::Awake() {
    // A board needs an interior of at least one cell: the progress divides by its size.
    assert(m_width >= 3 && m_height >= 3 && "MyGrid::Awake: a board smaller than 3 x 3 cells");
    Instance = this;
}

void MyGrid::Start() {
    StartLevel();
}

// --- Cells and coordinates ----------------------------------------------------------------

Vec2 MyGrid::InitialPosition() const {
    return {float(1 - m_width) * 0.5f, float(m_height - 1) * 0.5f};
}

Vec3 MyGrid::CoordToPosition(int w, int h) const {
    Vec2 p0 = InitialPosition();
    return {p0.x + float(w), p0.y - float(h), 0.f};
}

void MyGrid::PositionToCoord(Vec2 pos, int& w, int& h, bool dependOnNomperDir) const {
    Vec2 base = InitialPosition();
    if (!dependOnNomperDir) base += Vec2{-0.5f, 0.5f};
    w = RoundToInt(pos.x - base.x, m_width - 1, dependOnNomperDir);
    h = RoundToInt(base.y - pos.y, m_height - 1, dependOnNomperDir);
}

Int2 MyGrid::PositionToCoord(Vec2 pos, bool dependOnNomperDir) const {
    Int2 c;
    PositionToCoord(pos, c.x, c.y, dependOnNomperDir);
    return c;
}

// While the hero moves towards smaller columns or rows, a coordinate rounds up so that the
// reported cell changes only when the hero's centre reaches the next cell's centre.
bool MyGrid::HeroRoundsUp() const {
    const Nomper* hero = Nomper::Instance.Get();
    if (!hero) return false;
    if (!hero->IsAutoRun()) {
        Nomper::Direction d = hero->CurrentDirection();
        return d == Nomper::Direction::Left || d == Nomper::Direction::Up;
    }
    Vec2 m = hero->CurrentMoveDir();
    return m == Vec2::Left() || m == Vec2::Up();
}

int MyGrid::RoundToInt(float f, int max, bool dependOnNomperDir) const {
    float a = dependOnNomperDir && HeroRoundsUp() ? std::ceil(f) : std::floor(f);
    // Clamped as a float first, so that far-away (or not-a-number) positions cannot overflow.
    if (!(a > 0.f)) return 0;
    if (a >= float(max)) return max;
    return int(a);
}

void MyGrid::ClampPosition(Transform& tr) const {
    Vec2 p0 = InitialPosition();
    Vec3 p = tr.Position();
    p.x = Clamp(p.x, p0.x, p0.x + float(m_width - 1));
    p.y = Clamp(p.y, p0.y - float(m_height - 1), p0.y);
    tr.SetPosition(p);
}

Vec2 MyGrid::RandomPosition() {
    int w = Rand().Range(1, m_width - 1);
    int h = Rand().Range(1, m_height - 1);
    return CoordToPosition(w, h).XY();
}

void MyGrid::SetTile(int w, int h, const Tile* tile) {
    assert(w >= 0 && w < m_width && h >= 0 && h < m_height &&
           "MyGrid::SetTile: cell outside the board");
    if (Tilemap* map = m_tileMap.Get()) map->SetTile({w, m_height - 1 - h}, tile);
}

void MyGrid::SetEmptyCell(int w, int h) {
    assert(m_cellsState.Contains({w, h}) && "MyGrid::SetEmptyCell: cell outside the board");
    CellState& s = m_cellsState[h][w];
    if (s == CellState::Empty) return;
    if (s == CellState::Captured) CaptureChanged(w, h, false);
    if (s == CellState::Capturing) --m_trailCells;
    s = CellState::Empty;
    SetTile(w, h, &m_emptyCellTile);
}

void MyGrid::SetCapturedCell(int w, int h) {
    assert(m_cellsState.Contains({w, h}) && "MyGrid::SetCapturedCell: cell outside the board");
    CellState& s = m_cellsState[h][w];
    if (s == CellState::Captured) return;
    CaptureChanged(w, h, true);
    if (s == CellState::Capturing) --m_trailCells;
    s = CellState::Captured;
    SetTile(w, h, &m_capturedCellTile);
}

void MyGrid::CaptureChanged(int w, int h, bool captured) {
    if (w > 0 && w < m_width - 1 && h > 0 && h < m_height - 1)
        m_capturedInterior += captured ? 1 : -1;
    // The covers follow at the next rebuild: cell by cell, or past a share of the cells all
    // at once.
    if (m_coversStale || m_flippedMany) return;
    if (m_flipped.size() * MyAlgorithm::Cover::kWholeShare >= m_cellsState.Size()) {
        m_flippedMany = true;
        m_flipped.clear();
        return;
    }
    m_flipped.push_back({w, h});
}

// --- Level start --------------------------------------------------------------------------

void MyGrid::BuildEmptyGrid() {
    if (m_cellsState.Width() != m_width || m_cellsState.Height() != m_height)
        m_cellsState = StateMatrix(m_width, m_height, CellState::Empty);

    // The tile block runs row by row from the bottom board row (tile-map rows grow upward).
    std::vector<const Tile*> tiles(std::size_t(m_width) * std::size_t(m_height));
    for (int h = 0; h < m_height; ++h) {
        const bool borderRow = h == 0 || h == m_height - 1;
        const std::size_t mapRow = std::size_t(m_height - 1 - h) * std::size_t(m_width);
        for (int w = 0; w < m_width; ++w) {
            const bool border = borderRow || w == 0 || w == m_width - 1;
            m_cellsState[h][w] = border ? CellState::Captured : CellState::Empty;
            tiles[mapRow + std::size_t(w)] = border ? &m_capturedCellTile : &m_emptyCellTile;
        }
    }
    m_coversStale = true;
    m_capturedInterior = 0;
    m_trailCells = 0;
    if (Tilemap* map = m_tileMap.Get()) {
        map->SetTilesBlock({0, 0, m_width, m_height}, tiles);
        Vec2 p0 = InitialPosition();
        map->transform().SetPosition({p0.x - 0.5f, -(p0.y + 0.5f), 0.f});
    }
    CreateColliders(false);
}

void MyGrid::StartLevel() {
    if (Nomper* hero = Nomper::Instance.Get()) hero->ResetPosition();
    if (PowerUpsManager* p = PowerUpsManager::Instance.Get()) p->StartLevel();
    BuildEmptyGrid();
    if (GhostsManager* g = GhostsManager::Instance.Get()) g->StartLevel();
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->SetDialogVisible(InGameMenu::DialogID::Start, true, false);
    if (FilledBackground* bg = FilledBackground::Instance.Get()) bg->ChangeSprite();
    m_prevPrecentage = 0.f;
}

// --- Walls and progress -------------------------------------------------------------------

void MyGrid::CreateColliders(bool checkSpawnIWBGhost) {
    assert(IsShaped() && "MyGrid::CreateColliders: the board is not built at its size");
    const bool rebuild = m_coversStale || m_wallCover.Width() != m_width ||
                         m_wallCover.Height() != m_height;
    if (rebuild || m_flippedMany) {
        MyAlgorithm::Matrix<CellStatus> marks(m_width, m_height);
        const CellState* states = m_cellsState.Data();
        CellStatus* cells = marks.Data();
        for (std::size_t i = 0; i < marks.Size(); ++i)
            cells[i] = states[i] == CellState::Captured ? CellStatus::Unvisited : CellStatus::Empty;
        rebuild ? m_wallCover.Reset(marks) : m_wallCover.Assign(marks);
        // Trail cells count as space: only the trail's triggers matter to the enemies there.
        for (std::size_t i = 0; i < marks.Size(); ++i)
            cells[i] = states[i] != CellState::Captured ? CellStatus::Unvisited : CellStatus::Empty;
        rebuild ? m_spaceCover.Reset(marks) : m_spaceCover.Assign(marks);
        m_coversStale = false;
    } else {
        for (Int2 c : m_flipped) {
            const bool captured = m_cellsState.At(c) == CellState::Captured;
            m_wallCover.Set(c, captured);
            m_spaceCover.Set(c, !captured);
        }
    }
    m_flipped.clear();
    m_flippedMany = false;
    const MyAlgorithm::Cover::Change& wallChange = m_wallCover.Update();
    const MyAlgorithm::Cover::Change& spaceChange = m_spaceCover.Update();
    if (checkSpawnIWBGhost)
        if (GhostsManager* g = GhostsManager::Instance.Get())
            g->CheckSpawnIWBGhost(m_wallCover.Rects());

    // Colliders destroyed by something else go from the lists; their rectangles get new ones.
    if (!m_lost.empty()) {
        std::sort(m_lost.begin(), m_lost.end());
        for (std::vector<HeldCollider>* held : {&m_wallColliders, &m_spaceColliders}) {
            std::erase_if(*held, [this](const HeldCollider& c) {
                return std::binary_search(m_lost.begin(), m_lost.end(), c.collider);
            });
        }
    }
    // A list that does not hold what the cover held before the change is paired afresh.
    auto inStep = [](const std::vector<HeldCollider>& held, const MyAlgorithm::Cover& cover,
                     const MyAlgorithm::Cover::Change& change, std::size_t extra) {
        return held.size() + change.added.size() ==
               cover.Rects().size() + change.removed.size() + extra;
    };
    const bool paired = !rebuild && m_lost.empty();
    m_lost.clear();

    if (GameObject* parent = m_wallColliderParent.Get()) {
        if (paired && inStep(m_wallColliders, m_wallCover, wallChange, 0))
            ReplaceBoxColliders(*parent, wallChange, m_wallColliders);
        else
            ReplaceBoxColliders(*parent, m_wallCover.Rects(), m_wallColliders);
    } else {
        m_wallColliders.clear();
    }

    if (GameObject* parent = m_spaceColliderParent.Get()) {
        // The frame outside the board, in the cover search's order around the space cover's
        // rectangles (whose rows are all inside the border): the row above the board, the left
        // and right of its rows, then the row below it.
        const IntRect above{0, -1, m_width, 1}, left{-1, 0, 1, m_height},
            right{m_width, 0, 1, m_height}, below{0, m_height, m_width, 1};
        if (paired && inStep(m_spaceColliders, m_spaceCover, spaceChange, 4)) {
            ReplaceBoxColliders(*parent, spaceChange, m_spaceColliders);
        } else {
            const std::vector<IntRect>& cover = m_spaceCover.Rects();
            std::vector<IntRect> rects;
            rects.reserve(cover.size() + 4);
            rects.insert(rects.end(), {above, left, right});
            rects.insert(rects.end(), cover.begin(), cover.end());
            rects.push_back(below);
            ReplaceBoxColliders(*parent, rects, m_spaceColliders);
        }
    } else {
        m_spaceColliders.clear();
    }

    CalculateProgress();
}

void MyGrid::RemoveBoxColliders(GameObject& parent) {
    for (const auto& c : parent.Components())
        if (auto* box = dynamic_cast<BoxCollider2D*>(c.get())) runtime().Destroy(*box);
}

// A capture or a broken cell changes only some of the rectangles. A collider whose rectangle
// is still wanted stays as it is, untouched in the physics world (its contacts go on); the
// others are moved over the new rectangles, and only what is missing or left over is added or
// removed. Rebuilding every collider instead made the next physics step pair thousands of new
// bodies on large, broken-up boards. Both lists come in the cover search's order, so one walk
// side by side pairs them.
void MyGrid::ReplaceBoxColliders(GameObject& parent, const std::vector<IntRect>& rects,
                                 std::vector<HeldCollider>& held) {
    assert(std::is_sorted(rects.begin(), rects.end(), MyAlgorithm::FoundBefore) &&
           "MyGrid::ReplaceBoxColliders: rectangles out of the cover search's order");
    std::vector<HeldCollider> now(rects.size());
    std::vector<BoardCollider*> spare;
    std::vector<std::size_t> missing;
    std::size_t i = 0, j = 0;
    while (i < held.size() || j < rects.size()) {
        if (i < held.size() &&
            (j == rects.size() || MyAlgorithm::FoundBefore(held[i].rect, rects[j]))) {
            spare.push_back(held[i++].collider);
        } else if (i == held.size() || MyAlgorithm::FoundBefore(rects[j], held[i].rect)) {
            now[j].rect = rects[j];
            missing.push_back(j++);
        } else if (held[i].rect == rects[j]) {
            now[j++] = held[i++];  // the same rectangle: kept
        } else {
            spare.push_back(held[i++].collider);  // the same corner, another size
            now[j].rect = rects[j];
            missing.push_back(j++);
        }
    }
    PlaceColliders(parent, now, missing, spare, held);
}

// The rectangles that stay keep their colliders and places; those of the change are paired
// as the walk above pairs them: the colliders of the rectangles gone are spare, in order, and
// the rectangles come get them, in order.
void MyGrid::ReplaceBoxColliders(GameObject& parent, const MyAlgorithm::Cover::Change& change,
                                 std::vector<HeldCollider>& held) {
    if (change.removed.empty() && change.added.empty()) return;
    std::vector<HeldCollider> now;
    now.reserve(held.size() + change.added.size() - change.removed.size());
    std::vector<BoardCollider*> spare;
    std::vector<std::size_t> missing;
    auto added = change.added.begin();
    auto removed = change.removed.begin();
    for (const HeldCollider& c : held) {
        for (; added != change.added.end() && MyAlgorithm::FoundBefore(*added, c.rect); ++added) {
            missing.push_back(now.size());
            now.push_back({*added, nullptr});
        }
        if (removed != change.removed.end() && *removed == c.rect) {
            spare.push_back(c.collider);
            ++removed;
        } else {
            now.push_back(c);
        }
    }
    for (; added != change.added.end(); ++added) {
        missing.push_back(now.size());
        now.push_back({*added, nullptr});
    }
    assert(removed == change.removed.end() &&
           "MyGrid::ReplaceBoxColliders: a rectangle gone that had no collider");
    PlaceColliders(parent, now, missing, spare, held);
}

void MyGrid::PlaceColliders(GameObject& parent, std::vector<HeldCollider>& now,
                            const std::vector<std::size_t>& missing,
                            std::vector<BoardCollider*>& spare, std::vector<HeldCollider>& held) {
    for (std::size_t k : missing) {
        const IntRect& r = now[k].rect;
        BoardCollider* box = nullptr;
        if (!spare.empty()) {
            box = spare.back();
            spare.pop_back();
            SetColliderProp(*box, r);
        } else {
            // Shaped before it joins the physics world, so its fixture is built once.
            box = &parent.AddComponent<BoardCollider>([&](BoardCollider& b) {
                b.board = this;
                b.offset = RectCenter(r);
                b.size = {float(r.width), float(r.height)};
            });
        }
        now[k].collider = box;
    }
    for (BoardCollider* box : spare) {
        box->retired = true;
        runtime().Destroy(*box);
    }
    held = std::move(now);
}

Vec2 MyGrid::RectCenter(IntRect r) const {
    // The top-left corner of cell (x, y), then half the rectangle right and down.
    return CoordToPosition(r.x, r.y).XY() + Vec2{-0.5f, 0.5f} +
           Vec2{float(r.width) * 0.5f, -float(r.height) * 0.5f};
}

void MyGrid::SetColliderProp(BoxCollider2D& collider, IntRect bounding) const {
    collider.SetOffsetAndSize(RectCenter(bounding), {float(bounding.width), float(bounding.height)});
}

void MyGrid::CalculateProgress() {
    assert(IsShaped() && "MyGrid::CalculateProgress: the board is not built at its size");
    const float percentage =
        float(m_capturedInterior) * 100.f / float((m_width - 2) * (m_height - 2));

    // The share of the ground that was still free which this computation captured. A lower or
    // equal progress never passes, nor does a full board (0 / 0).
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    if (config && (percentage - m_prevPrecentage) / (100.f - m_prevPrecentage) >=
                      config->percentageToBonus / 100.f) {
        if (Nomper* hero = Nomper::Instance.Get()) hero->ChangeLives(+1);
        if (InGameMenu* menu = InGameMenu::Instance.Get()) StartRoutine(menu->NotifyExtraLife());
    }
    m_prevPrecentage = percentage;

    const int shown = int(percentage);  // truncated: 74.99 is not yet 75
    if (InGameMenu* menu = InGameMenu::Instance.Get()) menu->SetProgressText(shown);
    if (PowerUpsManager* p = PowerUpsManager::Instance.Get()) p->ChangeProgress(shown);
}

// --- Trail and capture --------------------------------------------------------------------

bool MyGrid::SetCapturingCell(Vec2 pos) {
    if (!IsBuilt()) return false;
    Int2 c = PositionToCoord(pos, true);
    CellState& s = m_cellsState.At(c);
    if (s == CellState::Empty) {
        s = CellState::Capturing;
        ++m_trailCells;
        SetTile(c.x, c.y, &m_capturingCellTile);
        AppendCapturingCollider(c);
        m_nomperMoveTrack.push_back(c);
    }
    return s != CellState::Captured;
}

void MyGrid::AppendCapturingCollider(Int2 coord) {
    assert(m_cellsState.Contains(coord) &&
           "MyGrid::AppendCapturingCollider: cell outside the board");
    IntRect& b = m_capturingColliderBounding;
    if (m_capturingCollider) {
        const Int2 d = coord - Int2{b.x, b.y};
        bool grows = true;  // false: the trail turned or jumped, this collider stops growing
        auto extendLeft = [&] {
            b.x -= 1;
            b.width += 1;
        };
        auto extendUp = [&] {
            b.y -= 1;
            b.height += 1;
        };
        if (b.width == 1 && b.height == 1) {
            if (d == Int2{-1, 0})
                extendLeft();
            else if (d == Int2{1, 0})
                b.width += 1;
            else if (d == Int2{0, -1})
                extendUp();
            else if (d == Int2{0, 1})
                b.height += 1;
            else if (d != Int2{0, 0})
                grows = false;
        } else if (b.width > 1) {  // a horizontal run
            if (d.y != 0)
                grows = false;
            else if (d.x == -1)
                extendLeft();
            else if (d.x == b.width)
                b.width += 1;
            else if (d.x < -1 || d.x > b.width)
                grows = false;
        } else {  // a vertical run
            if (d.x != 0)
                grows = false;
            else if (d.y == -1)
                extendUp();
            else if (d.y == b.height)
                b.height += 1;
            else if (d.y < -1 || d.y > b.height)
                grows = false;
        }
        if (!grows) m_capturingCollider.Reset();
    }
    if (!m_capturingCollider) {
        b = {coord.x, coord.y, 1, 1};
        GameObject* parent = m_capturingColliderParent.Get();
        if (!parent) return;  // a scene without trail colliders still marks the trail
        m_capturingCollider = &parent->AddComponent<BoxCollider2D>([&](BoxCollider2D& box) {
            box.isTrigger = true;
            box.offset = RectCenter(b);
            box.size = {1.f, 1.f};
        });
        return;
    }
    SetColliderProp(*m_capturingCollider, b);
}

void MyGrid::ClearCapturingData() {
    if (GameObject* parent = m_capturingColliderParent.Get()) RemoveBoxColliders(*parent);
    m_capturingCollider.Reset();
    m_nomperMoveTrack.clear();
}

void MyGrid::ResetCapturingGrid() {
    for (int h = 0; h < m_cellsState.Height(); ++h)
        for (int w = 0; w < m_cellsState.Width(); ++w)
            if (m_cellsState[h][w] == CellState::Capturing) SetEmptyCell(w, h);
    ClearCapturingData();
}

void MyGrid::CaptureArea() {
    if (!IsBuilt()) return;
    assert(IsShaped() && "MyGrid::CaptureArea: the board's size changed since it was built");
    MyAlgorithm::Matrix<CellType> flags(m_width, m_height);
    {
        const CellState* states = m_cellsState.Data();
        CellType* marks = flags.Data();
        for (std::size_t i = 0; i < flags.Size(); ++i)
            marks[i] = states[i] == CellState::Empty ? CellType::Foreground : CellType::Background;
    }
    // An enemy on free ground or on the trail keeps its region free (a contourer on a grid
    // line every region it touches).
    if (GhostsManager* g = GhostsManager::Instance.Get())
        for (Int2 c : g->GetProtectedCells())
            if (flags.Contains(c)) flags.At(c) = CellType::Forbidden;

    // The cells this capture turns, for its flash.
    MyAlgorithm::Matrix<CellStatus> turned;
    if (m_captureFlash) turned = MyAlgorithm::Matrix<CellStatus>(m_width, m_height);
    auto capture = [&](int w, int h) {
        SetCapturedCell(w, h);
        if (m_captureFlash) turned[h][w] = CellStatus::Unvisited;
    };
    if (auto region = MyAlgorithm::FindTheSmallestArea(flags))
        for (Int2 c : *region) capture(c.x, c.y);
    // The trail's cells are those of the hero's track, unless the track was forgotten while
    // trail cells stayed: then a search finds those.
    for (Int2 c : m_nomperMoveTrack)
        if (m_cellsState.At(c) == CellState::Capturing) capture(c.x, c.y);
    if (m_trailCells > 0) {
        for (int h = 0; h < m_height; ++h)
            for (int w = 0; w < m_width; ++w)
                if (m_cellsState[h][w] == CellState::Capturing) capture(w, h);
    }

    const float before = m_prevPrecentage;
    const Nomper* hero = Nomper::Instance.Get();
    const Vec2 heroAt = hero ? hero->transform().Position().XY() : Vec2{};
    const Int2 origin = !m_nomperMoveTrack.empty() ? m_nomperMoveTrack.back()
                                                    : PositionToCoord(heroAt);
    CreateColliders(true);
    ClearCapturingData();

    if (m_captureFlash) {
        CaptureFlash::Play(*this, *m_captureFlash, MyAlgorithm::FindColliders(turned), origin,
                           CaptureFlash::GainText(before, m_prevPrecentage), heroAt);
    }
    if (InGameMenu* menu = InGameMenu::Instance.Get()) menu->PulseProgress();
}

// --- Hits and broken cells ----------------------------------------------------------------

void MyGrid::GhostHitPlayer(Vec2 p) {
    if (!IsBuilt()) return;
    Int2 c = PositionToCoord(p, false);
    // A point on the free side of the edge between free ground and the trail or the hero
    // belongs to the trail cell across that edge.
    if (m_cellsState.At(c) == CellState::Empty) c = ContourerGhost::GetNeighborCell(c, p);
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_NOMPER_DEAD);
    StartRoutine(SpreadFailedTiles(c));
}

Routine MyGrid::SpreadFailedTiles(Int2 coord) {
    runtime().Clock().SetTimeScale(0.f);

    const bool onTrail =
        m_cellsState.Contains(coord) && m_cellsState.At(coord) == CellState::Capturing;
    if (onTrail) {
        auto found = std::find(m_nomperMoveTrack.begin(), m_nomperMoveTrack.end(), coord);
        if (found != m_nomperMoveTrack.end()) {
            const int idx = int(found - m_nomperMoveTrack.begin());
            const int count = int(m_nomperMoveTrack.size());
            const int left = idx;               // trail cells entered before the hit cell
            const int right = count - 1 - idx;  // and after it, towards the hero
            // Both ends are reached after the same number of steps: the shorter side advances
            // one cell per step, the longer as many as it needs.
            const int steps = std::max(std::min(left, right), 1);
            const int lLenPerStep = (left + steps - 1) / steps;
            const int rLenPerStep = (right + steps - 1) / steps;
            // The track is read afresh at every step: positions past its end are skipped.
            auto paint = [this](int pos) {
                if (pos >= 0 && pos < int(m_nomperMoveTrack.size())) {
                    Int2 c = m_nomperMoveTrack[std::size_t(pos)];
                    SetTile(c.x, c.y, &m_failedCellTile);
                }
            };

            paint(idx);
            co_await WaitForSecondsRealtime{kSpreadRate};
            for (int i = 0; i < steps; ++i) {
                for (int k = 1; k <= lLenPerStep; ++k) paint(idx - i * lLenPerStep - k);
                for (int k = 1; k <= rLenPerStep; ++k) paint(idx + i * rLenPerStep + k);
                co_await WaitForSecondsRealtime{kSpreadRate};
            }
        }
    } else {
        co_await WaitForSecondsRealtime{kNoTrailPause};
    }

    Nomper* hero = Nomper::Instance.Get();
    if (hero) {
        if (Animator* anim = hero->m_animator.Get()) anim->SetTrigger("Die");
        co_await WaitForSecondsRealtime{hero->m_dieAnimTime};
        hero = Nomper::Instance.Get();  // the hero may have gone with its scene meanwhile
    }
    const bool runLost = hero && hero->Die();
    if (!runLost) {
        ResetCapturingGrid();
        runtime().Clock().SetTimeScale(1.f);
    }
}

void MyGrid::DestroyACell(Vec2 pos) {
    if (!IsBuilt()) return;
    Int2 c = PositionToCoord(pos, false);
    if (m_cellsState.At(c) != CellState::Captured) c = ContourerGhost::GetNeighborCell(c, pos);
    // The border is never broken, so the board always stays closed.
    if (c.x <= 0 || c.x >= m_width - 1 || c.y <= 0 || c.y >= m_height - 1) return;
    if (m_cellsState.At(c) != CellState::Captured) return;  // trail or free ground: left alone
    SetEmptyCell(c.x, c.y);
    CreateColliders(false);
}
