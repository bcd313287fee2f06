#include "game/enemies/BaseGhost.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameClock.h"
#include "game/board/MyGrid.h"
#include "game/hero/Nomper.h"
#include "game/state/GameController.h"

using namespace engine;

namespace {
const std::string kHeroTag = "Player";
const std::string kTrailTag = "PlayerTrail";
}  // namespace

Int2 BaseGhost::Coordinate() const {
    const MyGrid* grid = MyGrid::Instance.Get();
    return grid ? grid->PositionToCoord(transform().Position().XY(), false) : Int2{};
}

void BaseGhost::AddProtectedCells(std::vector<Int2>& cells) const {
    cells.push_back(Coordinate());
}

float BaseGhost::MoveSpeed() const {
    const GameController* gc = GameController::Instance.Get();
    const DifficultyConfig* difficulty = gc ? gc->_DifficultyConfig() : nullptr;
    return difficulty ? difficulty->GetGhostSpeed(m_ghostName) : 0.f;
}

void BaseGhost::Start() {
    StartRoutine(AnimateEye());
}

void BaseGhost::Update() {
    const float dt = Time().DeltaTime();
    if (m_boostMoveSpeedTime <= 0.f) {
        // A cat still held by a stop moves on in its old direction; the next physics step
        // brings it to full speed.
        if (Rigidbody2D* body = m_rigidbody.Get(); body && m_velBeforeStop != Vec2{}) {
            body->SetVelocity(m_velBeforeStop);
            m_velBeforeStop = {};
        }
        m_boostMoveSpeed = 1.f;
        m_boostMoveSpeedTime = kMaxFloat;
    }
    m_boostMoveSpeedTime -= dt;

    if (m_afraidTime <= 0.f) {
        m_beingAfraid = false;
        m_afraidTime = kMaxFloat;
    }
    m_afraidTime -= dt;

    if (SpriteRenderer* body = m_ghostSprite.Get())
        body->color = m_beingAfraid ? m_afraidColor : Color::White();
}

void BaseGhost::FixedUpdate() {
    Rigidbody2D* body = m_rigidbody.Get();
    if (!body) return;
    // A cat at rest (never released, or stopped) normalises to zero and stays at rest.
    body->SetVelocity(body->Velocity().Normalized() * (MoveSpeed() * m_boostMoveSpeed));
}

void BaseGhost::Kickoff() {
    if (Rigidbody2D* body = m_rigidbody.Get()) {
        Vec2 dir;
        do {  // a draw at the very centre has no direction
            Rand().InsideUnitCircle(dir.x, dir.y);
        } while (dir.SqrLength() < 1e-8f);
        const Vec2 velocity = dir.Normalized() * MoveSpeed();
        body->SetVelocity(velocity);
        // Released during a stop: it sets off in this direction when the stop ends.
        if (m_boostMoveSpeed == 0.f) m_velBeforeStop = velocity;
    }
    m_kickedOff = true;
}

void BaseGhost::BoostMoveSpeed(float val, float duration) {
    m_boostMoveSpeed = val;
    m_boostMoveSpeedTime = duration;
    Rigidbody2D* body = m_rigidbody.Get();
    if (!body) return;
    const Vec2 velocity = body->Velocity();
    if (val == 0.f) {
        // A stop during a stop finds the cat at rest: the first stop's velocity is kept.
        if (velocity != Vec2{}) m_velBeforeStop = velocity;
    } else if (m_velBeforeStop != Vec2{}) {
        // A slow that replaces a stop lets the cat move on, slowed, in its old direction.
        body->SetVelocity(m_velBeforeStop);
        m_velBeforeStop = {};
    }
}

void BaseGhost::Afraid(float duration) {
    m_afraidTime = duration;
    m_beingAfraid = true;
}

void BaseGhost::OnTriggerEnter2D(Collider2D& other) {
    // Eaten already in this step, or leaving with its level: it touches nothing more.
    if (gameObject().IsDestroyRequested()) return;
    const GameObject& touched = other.gameObject();
    const bool hero = touched.CompareTag(kHeroTag);
    if (!hero && !touched.CompareTag(kTrailTag)) return;

    if (m_beingAfraid) {
        // The hero eats an afraid cat; the trail does nothing to it.
        if (!hero) return;
        if (GameController* gc = GameController::Instance.Get(); gc && gc->HasStats()) {
            GameplayStats& stats = gc->_GameplayStats();
            stats.SetKilledGhosts(stats.KilledGhosts() + 1);
        }
        runtime().Destroy(gameObject());
        return;
    }

    // Several cats touching in the same step register a single hit.
    Nomper* nomper = Nomper::Instance.Get();
    if (nomper && nomper->BeHitting()) return;
    const auto* box = dynamic_cast<const BoxCollider2D*>(&other);
    const auto* circle = gameObject().GetComponentInChildren<CircleCollider2D>(true);
    MyGrid* grid = MyGrid::Instance.Get();
    if (!box || !circle || !grid) return;
    grid->GhostHitPlayer(FindContactPoint(*box, *circle));
    if (nomper) nomper->SetBeHitting(true);
}

Vec2 BaseGhost::FindContactPoint(const BoxCollider2D& box, const CircleCollider2D& circle) {
    const Bounds2D b = box.Bounds();
    const Vec2 c = circle.Bounds().center;
    return {std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y)};
}

Routine BaseGhost::AnimateEye() {
    while (gameObject().ActiveInHierarchy()) {
        const std::shared_ptr<const GhostEyeAnimConfig> config = m_eyeAnimConfig;
        if (!config || config->sprites.empty()) co_return;  // a cat drawn without eyes
        co_await WaitForSeconds{m_nEyeLooks == 0 ? config->WaveRate(Rand())
                                                 : config->InWaveRate(Rand())};
        // A released cat keeps its first look; a waiting one looks around.
        SpritePtr look = m_kickedOff ? config->sprites.front() : config->Sprite(Rand());
        if (SpriteRenderer* eye = m_eye.Get()) eye->sprite = std::move(look);
        if (++m_nEyeLooks >= config->WaveLength(Rand())) m_nEyeLooks = 0;
    }
}
