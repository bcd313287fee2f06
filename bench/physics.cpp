// The cost of the board's collider rebuild (every wall rectangle destroyed and created again in
// one frame, as after a capture) and of plain stepping with bouncing enemies.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kStep = FrameClock::kFixedDeltaTime;

// The board: enemies run in the free right part, [0, 20] x [-12, 12], fenced by three long
// walls; the captured left part, 40 x 25 cells, is covered by `count` unit rectangles, which
// the rebuild replaces.
void AddWalls(GameObject& parent, int count) {
    for (int i = 0; i < count; ++i) {
        Vec2 center{-0.5f - float(i % 40), float((i / 40) % 25) - 12.f};
        parent.AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.offset = center; });
    }
}

void AddFence(Runtime& rt) {
    const Vec2 centers[] = {{10.f, 13.f}, {10.f, -13.f}, {20.5f, 0.f}};
    const Vec2 sizes[] = {{22.f, 1.f}, {22.f, 1.f}, {1.f, 25.f}};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = rt.CreateObject("fence");
        o.transform.SetPosition(centers[i]);
        o.AddComponent<BoxCollider2D>([&](BoxCollider2D& b) { b.size = sizes[i]; });
    }
}

void AddEnemies(Runtime& rt, int count) {
    AddFence(rt);
    for (int i = 0; i < count; ++i) {
        GameObject& o = rt.CreateObject("enemy");
        o.transform.SetPosition({2.f + float(i % 8) * 2.f, float(i / 8) * 2.f - 8.f});
        o.AddComponent<Rigidbody2D>().SetVelocity(Vec2{1.f, 0.7f}.Normalized() * 8.f);
        o.AddComponent<CircleCollider2D>([](CircleCollider2D& c) {
            c.radius = 0.4f;
            c.bounciness = 1.f;
        });
    }
}

// Replaces every wall rectangle in its Update, as the board does after a capture: the old ones
// go at the end of the frame, so no step sees both sets.
class Rebuilder : public Component {
public:
    GameObject* walls = nullptr;
    int count = 0;
    void Update() override {
        for (const auto& c : walls->Components()) runtime().Destroy(*c);
        AddWalls(*walls, count);
    }
};

void BM_RebuildWalls(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    GameObject& walls = rt.CreateObject("walls");
    AddEnemies(rt, 8);
    AddWalls(walls, int(state.range(0)));
    rt.Frame(kStep);
    auto& rebuilder = rt.CreateObject("board").AddComponent<Rebuilder>();
    rebuilder.walls = &walls;
    rebuilder.count = int(state.range(0));
    // Each frame: one step (pairing the rectangles made in the last frame), the rebuild, and
    // the destruction of the previous set.
    for (auto _ : state) rt.Frame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildWalls)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DestroyParentWithColliderChildren(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    for (auto _ : state) {
        GameObject& parent = rt.CreateObject("walls");
        for (int i = 0; i < state.range(0); ++i) {
            GameObject& cell = rt.CreateObject("cell", &parent);
            cell.transform.SetPosition({float(i % 40), float(i / 40)});
            cell.AddComponent<BoxCollider2D>();
        }
        rt.Destroy(parent);
        rt.Frame(kStep);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestroyParentWithColliderChildren)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_StepWithEnemies(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Runtime rt;
    GameObject& walls = rt.CreateObject("walls");
    AddWalls(walls, 1000);
    AddEnemies(rt, int(state.range(0)));
    for (auto _ : state) rt.Frame(kStep);
}
BENCHMARK(BM_StepWithEnemies)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
