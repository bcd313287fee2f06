// Sections: helpers · construction · membership · fixtures · the step · contacts · queries.
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// --- Helpers ------------------------------------------------------------------------------

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
// Half extents and radii are kept above this so that Box2D never sees a degenerate shape.
constexpr float kMinExtent = 0.0005f;

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.f) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

b2BodyType ToB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

Collider2D* ColliderOf(b2Fixture& f) {
    return reinterpret_cast<Collider2D*>(f.GetUserData().pointer);
}

bool IsLive(const GameObject& o) {
    return !o.IsDestroyRequested() && o.ActiveInHierarchy();
}

int ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount ? layer : 0;
}

class CollectFixtures : public b2QueryCallback {
public:
    CollectFixtures() : found(own) {}
    // Collects into `into` (emptied first), which keeps its room between queries.
    explicit CollectFixtures(std::vector<b2Fixture*>& into) : found(into) { found.clear(); }
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> own;
    std::vector<b2Fixture*>& found;
};

class WakeBodies : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
    }
};
}  // namespace

// Static colliders of one object on one Box2D body, placed where the object is.
struct StaticBodyGroup {
    b2Body* body = nullptr;
    const GameObject* object = nullptr;
    int fixtures = 0;
    std::uint64_t syncedVersion = 0;  // transform version the body was placed at
    std::size_t index = 0;            // place in the world's list of groups
    std::ptrdiff_t roomIndex = -1;    // place among its object's groups with room; -1 if full
};

// Where a collider's fixture stands relative to its body.
struct PhysicsWorld::Geometry {
    bool box = true;
    Vec2 center;
    float angle = 0.f;  // radians
    Vec2 half;
    float radius = 0.f;
};

// A contact that began or ended during a step (or when a collider left the world), waiting
// for delivery after the step.
struct PhysicsWorld::PendingContact {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    // The body's object of a collider that sits on a child of it; it hears the contact too.
    Ref<GameObject> hostA;
    Ref<GameObject> hostB;
    bool begin = false;
    bool trigger = false;
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal;  // from a towards b
    Vec2 velocityA;
    Vec2 velocityB;
};

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& owner) : m_owner(owner) {}
    void BeginContact(b2Contact* contact) override { m_owner.Record(*contact, true); }
    void EndContact(b2Contact* contact) override { m_owner.Record(*contact, false); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        m_owner.FlattenSeamContact(*contact);
    }

private:
    PhysicsWorld& m_owner;
};

// --- Construction -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& /*runtime*/)
    : m_listener(std::make_unique<Listener>(*this)),
      m_world(std::make_unique<b2World>(b2Vec2(0.f, 0.f))) {
    m_world->SetContactListener(m_listener.get());
    m_world->SetAutoClearForces(false);  // no forces are ever applied: skip the walk over bodies
    m_layerMasks.fill(static_cast<std::uint16_t>(kAllLayers));
    // Room for the contacts of a busy step from the start, so that a step with more contacts
    // than any before it does not have to grow the lists mid-play.
    constexpr std::size_t kContactRoom = 128;
    m_pending.reserve(kContactRoom);
    m_spareContacts.reserve(kContactRoom);
}

PhysicsWorld::~PhysicsWorld() {
    // The runtime destroys every object before its modules, so normally nothing is left; a
    // component that is still registered must not keep pointers into the dead world.
    for (Collider2D* c : m_colliders) {
        c->m_world = nullptr;
        c->m_host = nullptr;
        c->m_group = nullptr;
        c->m_fixture = nullptr;
    }
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_world = nullptr;
        rb->m_body = nullptr;
        rb->m_colliders.clear();
    }
}

std::size_t PhysicsWorld::BodyCount() const {
    return std::size_t(m_world->GetBodyCount());
}

// --- Membership ---------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    // Box2D forbids changing the world during its step; our contact hooks run after it.
    assert(!m_world->IsLocked() &&
           "PhysicsWorld::AddCollider: a collider entered the world during the physics step");
    if (c.m_world) return;
    c.m_world = this;
    c.m_index = m_colliders.size();
    m_colliders.push_back(&c);
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    assert(!m_world->IsLocked() &&
           "PhysicsWorld::RemoveCollider: a collider left the world during the physics step");
    if (c.m_world != this) return;
    Detach(c);
    Collider2D* last = m_colliders.back();
    m_colliders[c.m_index] = last;
    last->m_index = c.m_index;
    m_colliders.pop_back();
    c.m_world = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    assert(!m_world->IsLocked() &&
           "PhysicsWorld::AddBody: a body entered the world during the physics step");
    if (rb.m_world) return;
    GameObject& object = rb.gameObject();
    if (m_bodyByObject.count(&object)) {
        Log::Error("\"" + object.Name() +
                   "\" has two Rigidbody2D components; the second is ignored");
        return;
    }
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = B2(t.Position().XY());
    def.angle = t.Rotation() * kDegToRad;
    def.linearVelocity = B2(rb.m_velocity);
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.fixedRotation;
    def.allowSleep = rb.allowSleep;
    def.bullet = rb.bullet;
    rb.m_body = m_world->CreateBody(&def);
    ++m_unpaired;
    rb.m_syncedVersion = t.Version();
    rb.m_world = this;
    rb.m_index = m_bodies.size();
    m_bodies.push_back(&rb);
    m_bodyByObject[&object] = &rb;
    if (rb.allowSleep) ++m_sleepyBodies;

    // Colliders already in the world on this object or below it now move with this body.
    std::vector<Collider2D*> moving;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (FindHost(*o) != &rb) continue;  // below a body of its own
        for (const auto& comp : o->Components()) {
            auto* c = dynamic_cast<Collider2D*>(comp.get());
            if (c && c->m_world == this && c->m_host != &rb) moving.push_back(c);
        }
        stack.insert(stack.end(), o->Children().begin(), o->Children().end());
    }
    for (Collider2D* c : moving) {
        Detach(*c);
        Attach(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    assert(!m_world->IsLocked() &&
           "PhysicsWorld::RemoveBody: a body left the world during the physics step");
    if (rb.m_world != this) return;
    rb.m_velocity = V(rb.m_body->GetLinearVelocity());
    std::vector<Collider2D*> colliders = std::move(rb.m_colliders);
    rb.m_colliders.clear();
    for (Collider2D* c : colliders) {
        c->m_fixture = nullptr;  // destroyed with the body
        c->m_host = nullptr;
    }
    m_world->DestroyBody(rb.m_body);
    rb.m_body = nullptr;
    rb.m_moveTarget.reset();
    m_bodyByObject.erase(&rb.gameObject());
    Rigidbody2D* last = m_bodies.back();
    m_bodies[rb.m_index] = last;
    last->m_index = rb.m_index;
    m_bodies.pop_back();
    if (rb.allowSleep) --m_sleepyBodies;
    rb.m_world = nullptr;

    // Only the body went (its component was disabled or destroyed alone): its colliders fall
    // back to the next body up, or stand as static colliders.
    if (rb.gameObject().IsDestroyRequested()) return;
    for (Collider2D* c : colliders)
        if (c->m_world == this && c->IsActiveAndEnabled()) Attach(*c);
}

Rigidbody2D* PhysicsWorld::FindHost(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto it = m_bodyByObject.find(o);
        if (it != m_bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider2D& c) {
    b2Body* body = nullptr;
    if (Rigidbody2D* host = FindHost(c.gameObject())) {
        host->m_colliders.push_back(&c);
        c.m_host = host;
        body = host->m_body;
    } else {
        StaticBodyGroup& group = GroupWithRoom(c.gameObject());
        const Transform& t = c.transform();
        if (group.syncedVersion != t.Version()) {
            // The object moved since the body was placed: the group's other colliders follow
            // it now, and are refreshed at the next placement pass.
            group.syncedVersion = t.Version();
            group.body->SetTransform(B2(t.Position().XY()), t.Rotation() * kDegToRad);
            ++m_unpaired;
        }
        if (++group.fixtures == kStaticGroupSize) TakeOffRoomList(group);
        c.m_group = &group;
        c.m_syncedVersion = t.Version();
        body = group.body;
    }
    CreateFixture(c, *body);
}

StaticBodyGroup& PhysicsWorld::GroupWithRoom(const GameObject& object) {
    std::vector<StaticBodyGroup*>& room = m_groupsWithRoom[&object];
    if (!room.empty()) return *room.back();
    const Transform& t = object.transform;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = B2(t.Position().XY());
    def.angle = t.Rotation() * kDegToRad;
    auto group = std::make_unique<StaticBodyGroup>();
    group->body = m_world->CreateBody(&def);
    group->object = &object;
    group->syncedVersion = t.Version();
    group->index = m_groups.size();
    group->roomIndex = std::ptrdiff_t(room.size());
    room.push_back(group.get());
    m_groups.push_back(std::move(group));
    return *m_groups.back();
}

void PhysicsWorld::TakeOffRoomList(StaticBodyGroup& group) {
    auto it = m_groupsWithRoom.find(group.object);
    std::vector<StaticBodyGroup*>& room = it->second;
    StaticBodyGroup* last = room.back();
    room[std::size_t(group.roomIndex)] = last;
    last->roomIndex = group.roomIndex;
    room.pop_back();
    group.roomIndex = -1;
    if (room.empty()) m_groupsWithRoom.erase(it);
}

void PhysicsWorld::LeaveGroup(Collider2D& c) {
    StaticBodyGroup& group = *c.m_group;
    c.m_group = nullptr;
    if (c.m_fixture) group.body->DestroyFixture(c.m_fixture);
    if (--group.fixtures > 0) {
        if (group.roomIndex < 0) {
            std::vector<StaticBodyGroup*>& room = m_groupsWithRoom[group.object];
            group.roomIndex = std::ptrdiff_t(room.size());
            room.push_back(&group);
        }
        return;
    }
    if (group.roomIndex >= 0) TakeOffRoomList(group);
    m_world->DestroyBody(group.body);
    const std::size_t index = group.index;
    m_groups[index] = std::move(m_groups.back());
    m_groups[index]->index = index;
    m_groups.pop_back();  // frees the group
}

void PhysicsWorld::Detach(Collider2D& c) {
    // Box2D searches its list of moved proxies linearly for each one it destroys: when a
    // scene replaces hundreds of colliders in one frame, pair the new ones first (a step of zero
    // time, which the next step would have done anyway), so that the old ones go quickly.
    if (m_unpaired > kMaxUnpaired) {
        m_world->Step(0.f, kVelocityIterations, kPositionIterations);
        m_unpaired = 0;
    }
    // Destroying a fixture or body ends its contacts; Box2D reports them to Record.
    if (Rigidbody2D* host = c.m_host) {
        std::erase(host->m_colliders, &c);
        if (c.m_fixture && host->m_body) host->m_body->DestroyFixture(c.m_fixture);
        c.m_host = nullptr;
    }
    if (c.m_group) LeaveGroup(c);
    c.m_fixture = nullptr;
}

// --- Fixtures -----------------------------------------------------------------------------

PhysicsWorld::Geometry PhysicsWorld::ComputeGeometry(const Collider2D& c) const {
    const Transform& t = c.transform();
    Vec2 scale = t.LossyScale();
    Collider2D::LocalShape shape = c.Shape();
    Geometry g;
    g.box = shape.kind == Collider2D::ShapeKind::Box;
    const GameObject* frame = c.m_host ? &c.m_host->gameObject() : &c.gameObject();
    if (frame == &c.gameObject()) {
        // The body stands at the collider's own object: only the offset, scaled.
        g.center = {c.offset.x * scale.x, c.offset.y * scale.y};
    } else {
        const Transform& ft = frame->transform;
        g.center = Rotate(t.TransformPoint(c.offset) - ft.Position().XY(), -ft.Rotation());
        g.angle = (t.Rotation() - ft.Rotation()) * kDegToRad;
    }
    Vec2 s{std::fabs(scale.x), std::fabs(scale.y)};
    if (g.box) {
        g.half = {std::max(std::fabs(shape.size.x) * s.x * 0.5f, kMinExtent),
                  std::max(std::fabs(shape.size.y) * s.y * 0.5f, kMinExtent)};
    } else {
        g.radius = std::max(std::fabs(shape.radius) * std::max(s.x, s.y), kMinExtent);
    }
    return g;
}

namespace {
// A box whose outer surface is exactly the collider's edge: Box2D keeps a skin of
// b2_polygonRadius around every polygon, so the core is shrunk by it and the corners are
// rounded by a hundredth of a unit. Contacts then happen at the edge the game computes with.
void SetBox(b2PolygonShape& box, Vec2 half, Vec2 center, float angle) {
    float r = std::min(b2_polygonRadius, 0.5f * std::min(half.x, half.y));
    box.SetAsBox(half.x - r, half.y - r, B2(center), angle);
    box.m_radius = r;
}
}  // namespace

void PhysicsWorld::CreateFixture(Collider2D& c, b2Body& body) {
    Geometry g = ComputeGeometry(c);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (g.box) {
        SetBox(box, g.half, g.center, g.angle);
        def.shape = &box;
    } else {
        circle.m_p = B2(g.center);
        circle.m_radius = g.radius;
        def.shape = &circle;
    }
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.restitutionThreshold = 0.f;  // bounce at any speed: a bouncing body keeps its speed exactly
    def.density = c.density;
    def.isSensor = c.isTrigger;
    if (body.GetType() == b2_dynamicBody && !c.isTrigger && !(c.density > 0.f)) {
        Log::Warning("a collider on \"" + c.gameObject().Name() + "\" has density " +
                     std::to_string(c.density) +
                     ": a moving body without mass is not stopped by walls, so 1 is used");
        def.density = 1.f;
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    def.filter = FilterFor(c);
    c.m_fixture = body.CreateFixture(&def);
    ++m_unpaired;

    Collider2D::Built& built = c.m_built;
    built.shape = c.Shape();
    built.offset = c.offset;
    built.trigger = c.isTrigger;
    built.center = g.center;
    built.angle = g.angle;
    built.half = g.half;
    built.radius = g.radius;
    // A sleeping body would not notice a collider that appears on it.
    if (m_sleepyBodies > 0) WakeBodiesIn(c.m_fixture->GetAABB(0));
}

void PhysicsWorld::RecreateFixture(Collider2D& c) {
    b2Body* body = c.m_fixture->GetBody();
    body->DestroyFixture(c.m_fixture);
    c.m_fixture = nullptr;
    CreateFixture(c, *body);
}

void PhysicsWorld::RefreshShape(Collider2D& c) {
    Collider2D::Built& built = c.m_built;
    built.shape = c.Shape();
    built.offset = c.offset;
    Geometry g = ComputeGeometry(c);
    if (g.center == built.center && g.angle == built.angle && g.half == built.half &&
        g.radius == built.radius)
        return;
    // The shape is changed in place, so contacts that go on touching stay (a growing box
    // does not report a body it already touches again).
    if (g.box)
        SetBox(*static_cast<b2PolygonShape*>(c.m_fixture->GetShape()), g.half, g.center, g.angle);
    else {
        auto* circle = static_cast<b2CircleShape*>(c.m_fixture->GetShape());
        circle->m_p = B2(g.center);
        circle->m_radius = g.radius;
    }
    built.center = g.center;
    built.angle = g.angle;
    built.half = g.half;
    built.radius = g.radius;
    b2Body* body = c.m_fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refits the broad phase
    ++m_unpaired;
    if (body->GetType() == b2_dynamicBody) body->ResetMassData();
    if (m_sleepyBodies > 0) WakeBodiesIn(c.m_fixture->GetAABB(0));
}

void PhysicsWorld::ColliderChanged(Collider2D& c) {
    assert(!m_world->IsLocked() &&
           "PhysicsWorld::ColliderChanged: a collider was changed during the physics step");
    if (!c.m_fixture) return;
    if (c.isTrigger != c.m_built.trigger)
        RecreateFixture(c);
    else
        RefreshShape(c);
}

b2Filter PhysicsWorld::FilterFor(Collider2D& c) {
    int raw = c.gameObject().Layer();
    if (raw != ValidLayer(raw))
        Log::Warning("\"" + c.gameObject().Name() + "\" is on layer " + std::to_string(raw) +
                     ", outside the physics layers 0 to 15; its colliders use layer 0");
    c.m_built.layer = raw;
    int layer = ValidLayer(raw);
    b2Filter filter;
    filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
    filter.maskBits = m_layerMasks[std::size_t(layer)];
    filter.groupIndex = 0;
    return filter;
}

void PhysicsWorld::ApplyFilter(Collider2D& c) {
    c.m_fixture->SetFilterData(FilterFor(c));
    ++m_unpaired;
}

void PhysicsWorld::WakeBodiesIn(const b2AABB& box) {
    WakeBodies wake;
    m_world->QueryAABB(&wake, box);
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (ValidLayer(layerA) != layerA || ValidLayer(layerB) != layerB) {
        Log::Error("SetLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must both be 0 to 15");
        return;
    }
    auto set = [&](int from, int to) {
        std::uint16_t bit = static_cast<std::uint16_t>(1u << to);
        auto& mask = m_layerMasks[std::size_t(from)];
        mask = static_cast<std::uint16_t>(collide ? (mask | bit) : (mask & ~bit));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    for (Collider2D* c : m_colliders) {
        if (!c->m_fixture) continue;
        int layer = ValidLayer(c->m_built.layer);
        if (layer == layerA || layer == layerB) ApplyFilter(*c);
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (ValidLayer(layerA) != layerA || ValidLayer(layerB) != layerB) return false;
    return (m_layerMasks[std::size_t(layerA)] >> layerB) & 1u;
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(Runtime& runtime) {
    const float dt = runtime.Clock().FixedDeltaTime();
    SyncPlacements();

    // A body asked to move by MovePosition gets the velocity that carries it there in this
    // step, and its own velocity back afterwards.
    struct Move {
        Rigidbody2D* rb;
        b2Vec2 velocity;
    };
    std::vector<Move> moves;
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_moveTarget) continue;
        b2Body* body = rb->m_body;
        moves.push_back({rb, body->GetLinearVelocity()});
        body->SetLinearVelocity(B2((*rb->m_moveTarget - V(body->GetPosition())) / dt));
        body->SetAwake(true);
        rb->m_moveTarget.reset();
    }

    m_world->Step(dt, kVelocityIterations, kPositionIterations);
    // Box2D tests overlaps at the start of a step, so a trigger a body moved into would be
    // reported only after the next one. A step of zero time updates the contacts to where the
    // bodies now are (nothing moves), so the hooks hear of them now.
    m_world->Step(0.f, kVelocityIterations, kPositionIterations);
    m_unpaired = 0;

    for (const Move& m : moves) m.rb->m_body->SetLinearVelocity(m.velocity);
    WriteBack();
    Deliver();
}

void PhysicsWorld::SyncPlacements() {
    for (Rigidbody2D* rb : m_bodies) {
        const Transform& t = rb->transform();
        std::uint64_t version = t.Version();
        if (version == rb->m_syncedVersion) continue;
        // Placed by code: teleport, keeping the velocity.
        rb->m_syncedVersion = version;
        rb->m_body->SetTransform(B2(t.Position().XY()), t.Rotation() * kDegToRad);
        rb->m_body->SetAwake(true);
        ++m_unpaired;
        for (Collider2D* c : rb->m_colliders) RefreshShape(*c);  // it may have been scaled
    }
    // A large board holds colliders by the hundred thousand, each its own allocation: ask for
    // the ones a few places ahead while this one is read.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_colliders.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(m_colliders[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        Collider2D* c = m_colliders[i];
        if (!c->m_fixture) continue;
        // Fields written directly instead of through the setters.
        if (c->isTrigger != c->m_built.trigger) {
            RecreateFixture(*c);
            continue;
        }
        if (c->gameObject().Layer() != c->m_built.layer) ApplyFilter(*c);
        bool refresh = c->Shape() != c->m_built.shape || c->offset != c->m_built.offset;
        bool placed = false;  // moved, perhaps under another parent
        if (StaticBodyGroup* group = c->m_group) {
            const Transform& t = c->transform();
            std::uint64_t version = t.Version();
            if (version != c->m_syncedVersion) {
                c->m_syncedVersion = version;
                if (group->syncedVersion != version) {  // the first of the group to notice
                    group->syncedVersion = version;
                    group->body->SetTransform(B2(t.Position().XY()), t.Rotation() * kDegToRad);
                }
                ++m_unpaired;
                if (m_sleepyBodies > 0) WakeBodiesIn(c->m_fixture->GetAABB(0));
                placed = true;
            }
        } else if (c->m_host && &c->m_host->gameObject() != &c->gameObject()) {
            placed = true;  // on a child of its body: the child may have moved on the body
        }
        if (placed && FindHost(c->gameObject()) != c->m_host) {
            Detach(*c);  // moved under another body, or away from its body
            Attach(*c);
            continue;
        }
        if (refresh || placed) RefreshShape(*c);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* body = rb->m_body;
        Transform& t = rb->transform();
        if (body->GetType() != b2_staticBody) {
            b2Vec2 p = body->GetPosition();
            Vec3 now = t.Position();
            if (p.x != now.x || p.y != now.y) t.SetPosition({p.x, p.y, now.z});
            if (!rb->fixedRotation) {
                float degrees = body->GetAngle() * kRadToDeg;
                if (degrees != t.Rotation()) {
                    const GameObject* parent = rb->gameObject().Parent();
                    t.SetLocalRotation(degrees - (parent ? parent->transform.Rotation() : 0.f));
                }
            }
        }
        // Moved by the physics, not by code: not a teleport.
        rb->m_syncedVersion = t.Version();
    }
}

// --- Contacts -----------------------------------------------------------------------------

void PhysicsWorld::Record(b2Contact& contact, bool begin) {
    b2Fixture& fa = *contact.GetFixtureA();
    b2Fixture& fb = *contact.GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    PendingContact e;
    e.a = a;
    e.b = b;
    if (a->m_host && &a->m_host->gameObject() != &a->gameObject())
        e.hostA = a->m_host->gameObject();
    if (b->m_host && &b->m_host->gameObject() != &b->gameObject())
        e.hostB = b->m_host->gameObject();
    e.begin = begin;
    e.trigger = fa.IsSensor() || fb.IsSensor();
    if (begin && !e.trigger) {
        FlattenSeamContact(contact);  // Box2D reports the beginning before its PreSolve
        b2WorldManifold world;
        contact.GetWorldManifold(&world);
        e.pointCount = std::min(contact.GetManifold()->pointCount, 2);
        e.normal = V(world.normal);
        for (int i = 0; i < e.pointCount; ++i) e.points[std::size_t(i)] = V(world.points[i]);
        b2Vec2 at = e.pointCount > 0 ? world.points[0] : fa.GetBody()->GetWorldCenter();
        e.velocityA = V(fa.GetBody()->GetLinearVelocityFromWorldPoint(at));
        e.velocityB = V(fb.GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    m_pending.push_back(std::move(e));
}

void PhysicsWorld::Deliver() {
    if (m_pending.empty()) return;
    // Contacts that the hooks end (by removing colliders) wait for the next delivery. The
    // two lists trade places, so that neither is made anew each step.
    std::vector<PendingContact> events;
    events.swap(m_spareContacts);
    events.swap(m_pending);
    for (const PendingContact& e : events) {
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
    events.clear();
    if (m_spareContacts.capacity() < events.capacity()) m_spareContacts.swap(events);
}

void PhysicsWorld::DeliverSide(const PendingContact& e, bool sideA) {
    const Ref<Collider2D>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = sideA ? e.b : e.a;
    Collider2D* self = selfRef.Get();
    Collider2D* other = otherRef.Get();
    if (!self || !other) return;

    // The hooks of one contact never deliver another, so one collision record serves them
    // all and keeps the room of its contact points.
    std::vector<ContactPoint2D> points = std::move(m_collision.contacts);
    points.clear();
    Collision2D& collision = m_collision;
    collision = Collision2D{};
    collision.contacts = std::move(points);
    if (!e.trigger) {
        collision.collider = self;
        collision.otherCollider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->m_host;
        Vec2 normal = sideA ? -e.normal : e.normal;  // towards us
        for (int i = 0; i < e.pointCount; ++i)
            collision.contacts.push_back({e.points[std::size_t(i)], normal});
        collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    }

    // Checked before every call: an earlier hook may have destroyed or deactivated either side
    // or taken a collider out of the world.
    auto wanted = [&](const GameObject& receiver) {
        Collider2D* s = selfRef.Get();
        Collider2D* o = otherRef.Get();
        if (!s || !o || !IsLive(receiver)) return false;
        if (!e.begin) return true;
        return s->IsInWorld() && o->IsInWorld() && IsLive(s->gameObject()) &&
               IsLive(o->gameObject());
    };
    Ref<GameObject> receivers[2] = {Ref<GameObject>(self->gameObject()), sideA ? e.hostA : e.hostB};
    for (const Ref<GameObject>& receiverRef : receivers) {
        GameObject* receiver = receiverRef.Get();
        if (!receiver) continue;
        // Components added by a hook hear from the next contact on.
        std::size_t count = receiver->Components().size();
        for (std::size_t i = 0; i < count; ++i) {
            receiver = receiverRef.Get();
            if (!receiver || !wanted(*receiver)) break;
            const auto& components = receiver->Components();
            if (i >= components.size()) break;
            Component& target = *components[i];
            if (!target.IsActiveAndEnabled()) continue;
            if (e.trigger) {
                if (e.begin)
                    target.OnTriggerEnter2D(*other);
                else
                    target.OnTriggerExit2D(*other);
            } else if (e.begin) {
                target.OnCollisionEnter2D(collision);
            } else {
                target.OnCollisionExit2D(collision);
            }
        }
    }
}

// Walls are rectangles laid side by side. A ball that meets the seam of two of them touches the
// rounded corner of one (or of both) and would be pushed along a tilted normal: a "ghost" bump
// that changes its speed and direction. When the edge that ends at the touched corner carries
// on into another solid static collider, the corner is inside one flat wall, so the contact
// takes that edge's normal, as if the wall were one piece.
void PhysicsWorld::FlattenSeamContact(b2Contact& contact) {
    b2Fixture& wall = *contact.GetFixtureA();  // Box2D puts the polygon first in these pairs
    b2Fixture& ball = *contact.GetFixtureB();
    if (wall.GetType() != b2Shape::e_polygon || ball.GetType() != b2Shape::e_circle) return;
    if (wall.IsSensor() || ball.IsSensor() || wall.GetBody()->GetType() != b2_staticBody) return;
    b2Manifold& m = *contact.GetManifold();
    if (m.type != b2Manifold::e_faceA || m.pointCount != 1) return;
    const auto& poly = *static_cast<const b2PolygonShape*>(wall.GetShape());
    int k = 0;
    while (k < poly.m_count && !(poly.m_vertices[k] == m.localPoint)) ++k;
    if (k == poly.m_count) return;  // a face contact
    // Probe a point just past the corner along each of its two edges, just inside the edge.
    constexpr float kReach = 0.05f;
    const float r = poly.m_radius;
    const b2Vec2 v = poly.m_vertices[k];
    const int prev = (k + poly.m_count - 1) % poly.m_count, next = (k + 1) % poly.m_count;
    const b2Vec2 along[2] = {v - poly.m_vertices[prev], v - poly.m_vertices[next]};
    const b2Vec2 outward[2] = {poly.m_normals[prev], poly.m_normals[k]};
    const b2Vec2* best = nullptr;
    for (int i = 0; i < 2; ++i) {
        b2Vec2 u = along[i];
        u.Normalize();
        b2Vec2 probe =
            b2Mul(wall.GetBody()->GetTransform(), v + (r + kReach) * u + (r - kReach) * outward[i]);
        if (!SolidAt(V(probe), wall, ball)) continue;
        if (!best || b2Dot(outward[i], m.localNormal) > b2Dot(*best, m.localNormal))
            best = &outward[i];
    }
    if (best) m.localNormal = *best;
}

// Whether a static, solid collider other than `except` that `mover` collides with covers the
// point. Read-only, so it may run inside the step.
bool PhysicsWorld::SolidAt(Vec2 point, const b2Fixture& except, const b2Fixture& mover) const {
    CollectFixtures query(m_found);
    b2AABB box;
    box.lowerBound = B2(point - Vec2{kMinExtent, kMinExtent});
    box.upperBound = B2(point + Vec2{kMinExtent, kMinExtent});
    m_world->QueryAABB(&query, box);
    const b2Filter& fm = mover.GetFilterData();
    for (b2Fixture* f : query.found) {
        if (f == &except || f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) continue;
        const b2Filter& ff = f->GetFilterData();
        if (!(fm.maskBits & ff.categoryBits) || !(ff.maskBits & fm.categoryBits)) continue;
        Collider2D* c = ColliderOf(*f);
        if (c && c->OverlapPoint(point)) return true;
    }
    return false;
}

// --- Queries ------------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    SyncPlacements();
    CollectFixtures query;
    b2AABB box;
    box.lowerBound = B2(point - Vec2{kMinExtent, kMinExtent});
    box.upperBound = B2(point + Vec2{kMinExtent, kMinExtent});
    m_world->QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(*f);
        if (c && ((layerMask >> ValidLayer(c->m_built.layer)) & 1u) && c->OverlapPoint(point))
            out.push_back(c);
    }
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
