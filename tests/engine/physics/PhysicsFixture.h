// Small scenes for the physics tests: walls, balls and a component that records contacts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Harness.h"

namespace physics_test {

using namespace engine;

// Records every contact hook as "Enter other", "Exit other" (triggers) or "Hit other",
// "Left other" (collisions), and keeps the collisions it received.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision2D> hits;
    void OnTriggerEnter2D(Collider2D& other) override { Add("Enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("Exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        hits.push_back(c);
        Add("Hit", *c.otherCollider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Add("Left", *c.otherCollider); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

private:
    void Add(const char* kind, Collider2D& other) {
        events.push_back(std::string(kind) + " " + other.gameObject().Name());
    }
};

// A runtime with its physics world and helpers that build walls and balls in it.
struct Scene {
    testing_support::Headless h;
    PhysicsWorld& world = h.rt.Module<PhysicsWorld>();

    // A static box centred at `center`, on its own object.
    GameObject& Box(const std::string& name, Vec2 center, Vec2 size, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = h.rt.CreateObject(name, parent);
        o.transform.SetPosition(center);
        o.AddComponent<BoxCollider2D>([&](BoxCollider2D& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
        return o;
    }

    // A dynamic ball that bounces without losing speed.
    GameObject& Ball(const std::string& name, Vec2 center, Vec2 velocity, float radius = 0.45f,
                     int layer = 0) {
        GameObject& o = h.rt.CreateObject(name);
        o.SetLayer(layer);
        o.transform.SetPosition(center);
        o.AddComponent<Rigidbody2D>().SetVelocity(velocity);
        o.AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
            c.radius = radius;
            c.bounciness = 1.f;
        });
        return o;
    }

    // Walls around the rectangle [-w/2, w/2] x [-hgt/2, hgt/2], one unit thick, either as four
    // long boxes or as a ring of unit cells like a freshly built board.
    void Walls(float w, float hgt, bool cells, GameObject* parent = nullptr) {
        if (!cells) {
            Box("wall", {0.f, hgt / 2 + 0.5f}, {w + 2, 1}, false, parent);
            Box("wall", {0.f, -hgt / 2 - 0.5f}, {w + 2, 1}, false, parent);
            Box("wall", {-w / 2 - 0.5f, 0.f}, {1, hgt}, false, parent);
            Box("wall", {w / 2 + 0.5f, 0.f}, {1, hgt}, false, parent);
            return;
        }
        for (int x = -1; x <= int(w); ++x)
            for (int y = -1; y <= int(hgt); ++y)
                if (x == -1 || y == -1 || x == int(w) || y == int(hgt))
                    Box("wall", {x + 0.5f - w / 2, y + 0.5f - hgt / 2}, {1, 1}, false, parent);
    }

    // Frames of exactly one fixed step each.
    void Steps(int n) { h.Run(n, FrameClock::kFixedDeltaTime); }
};

class PhysicsTest : public ::testing::Test, public Scene {};

}  // namespace physics_test
