// The 2D physics world (Box2D 2.4) behind Rigidbody2D, BoxCollider2D and CircleCollider2D.
// One per runtime: `runtime.Module<PhysicsWorld>()`, created by the first body or collider.
//
// Sections: the step · layers · queries · gravity and counters.
//
// Units: 1 world unit = 1 metre; a body may move up to 100 units per second
// (Box2D moves at most 2 m per 0.02 s step).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
struct b2AABB;
struct b2Filter;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
struct StaticBodyGroup;

class PhysicsWorld : public RuntimeModule {
public:
    static constexpr int kLayerCount = 16;
    static constexpr std::uint32_t kAllLayers = 0xFFFFu;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // Static colliders of one object share Box2D bodies, this many to a body: Box2D walks
    // every body at every step, and a fixture leaves its body by a walk of the body's fixtures.
    static constexpr int kStaticGroupSize = 16;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // --- The step -------------------------------------------------------------------------
    // Once per fixed step, after every FixedUpdate (the runtime calls it; with time scale 0
    // it does not): bodies and static colliders whose transforms were moved by code are put
    // where their transforms say, Box2D steps by the fixed delta time, moving bodies write
    // their positions back to their transforms, then the contacts that began or ended are
    // delivered; they describe where everything stands after the step.
    // A contact hook may destroy or deactivate objects and add, change or remove colliders;
    // events for objects destroyed or deactivated meanwhile are skipped, and the contacts such
    // changes end are delivered after the next step (a collider destroyed by then reports no
    // exit). Changing a collider's size or offset keeps the contacts that go on touching.
    //
    // Walls laid as rectangles side by side act as one flat wall: a ball crossing their seams
    // is not bumped by the corners there.
    void FixedStep(Runtime& runtime) override;

    // --- Layers ---------------------------------------------------------------------------
    // Whether colliders of the two layers (0..15, their objects' Layer()) touch at all: a pair
    // set not to collide neither blocks each other nor reports trigger contacts. Every pair
    // collides at first. Applies at once to the colliders in the world.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // --- Queries --------------------------------------------------------------------------
    // The colliders (triggers included) whose shape contains a world point, among the layers
    // whose bit is set in `layerMask` (bit n = layer n). Objects moved by code since the last
    // step are seen where they are now.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = kAllLayers);

    // Box2D bodies in the world (one per Rigidbody2D, and one per up to kStaticGroupSize
    // static colliders of the same object) and colliders in the world; for tests and
    // diagnostics.
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const { return m_colliders.size(); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Listener;
    struct PendingContact;
    struct Geometry;

    // Membership, called by the components' OnEnable/OnDisable.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    // A collider's shape, offset or trigger flag changed through a setter.
    void ColliderChanged(Collider2D& c);

    Rigidbody2D* FindHost(const GameObject& object) const;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    StaticBodyGroup& GroupWithRoom(const GameObject& object);
    void TakeOffRoomList(StaticBodyGroup& group);
    void LeaveGroup(Collider2D& c);
    void CreateFixture(Collider2D& c, b2Body& body);
    void RecreateFixture(Collider2D& c);
    void RefreshShape(Collider2D& c);
    Geometry ComputeGeometry(const Collider2D& c) const;
    b2Filter FilterFor(Collider2D& c);
    void ApplyFilter(Collider2D& c);
    void WakeBodiesIn(const b2AABB& box);

    // Puts bodies and static colliders where their transforms are; applies direct field edits.
    void SyncPlacements();
    void WriteBack();
    void Record(b2Contact& contact, bool begin);
    void FlattenSeamContact(b2Contact& contact);
    bool SolidAt(Vec2 point, const b2Fixture& except, const b2Fixture& mover) const;
    void Deliver();
    void DeliverSide(const PendingContact& e, bool sideA);

    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<b2World> m_world;
    std::vector<Collider2D*> m_colliders;  // registered colliders, swap-removed by index
    std::vector<Rigidbody2D*> m_bodies;    // registered bodies, swap-removed by index
    std::unordered_map<const GameObject*, Rigidbody2D*> m_bodyByObject;
    // Every static body group, and per object the groups with room (each group knows its place
    // in both, for swap-removal).
    std::vector<std::unique_ptr<StaticBodyGroup>> m_groups;
    std::unordered_map<const GameObject*, std::vector<StaticBodyGroup*>> m_groupsWithRoom;
    std::array<std::uint16_t, kLayerCount> m_layerMasks;
    std::vector<PendingContact> m_pending;
    std::vector<PendingContact> m_spareContacts;  // the delivered list, kept for its room
    Collision2D m_collision;                      // what DeliverSide hands to the hooks
    mutable std::vector<b2Fixture*> m_found;      // SolidAt's query, kept for its room
    // Broad-phase proxies made or moved since Box2D last paired them (an upper bound).
    static constexpr int kMaxUnpaired = 32;
    int m_unpaired = 0;
    int m_sleepyBodies = 0;  // bodies with allowSleep: only then must new colliders wake others
};

}  // namespace engine
