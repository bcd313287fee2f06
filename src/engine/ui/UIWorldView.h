// A rectangle of the interface that shows a second world: a Runtime of its own (objects, clock,
// random generator, physics, routines, modules, and through a WorldScope the singletons'
// Instance references and the other world-local state), drawn by its own Renderer into a
// texture of this world's drawing device at the rectangle's size in pixels. The two worlds
// share the window and nothing else: the second world has no Input module (it never takes the
// window's events) and sees only what its owner gives it.
//
// The view steps its world only when told (StepWorld), so an inactive view is a paused world.
// A world made again (NewWorld after another) is drawn with the pictures its predecessors
// rasterised, so a clip played in a loop costs its rasterising once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/WorldLocal.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class Runtime;
namespace render_detail {
class SpriteTextures;
}

class UIWorldView : public UIGraphic {
public:
    UIWorldView();
    ~UIWorldView() override;

    // Replaces the world shown by a fresh one seeded `seed`; `setUp` runs inside it (its
    // modules and scene), after its renderer was opened on this world's device when this world
    // draws.
    Runtime& NewWorld(std::uint32_t seed, const std::function<void(Runtime&)>& setUp);
    // Destroys the world shown (its objects' OnDestroy run inside it).
    void DestroyWorld();
    Runtime* World() const { return m_world.get(); }
    // Runs `fn` inside the world (its Instance references in place). Needs a world.
    void InWorld(const std::function<void(Runtime&)>& fn);
    // Runs one frame of the world that took `realSeconds`; it draws itself into the view.
    void StepWorld(float realSeconds);

    // While the rectangle's size changes from frame to frame (a popup growing open), the world
    // goes on drawing at the last size that held still (or the one it was prepared at), scaled
    // to the rectangle: each new size would have its pictures made again.
    void Draw(Renderer& renderer, const UIRenderState& state) override;
    // Takes the size the view will be shown at.
    void Prepare(Renderer& renderer, const UIRenderState& state) override;
    void OnDestroy() override;

private:
    std::unique_ptr<Runtime> m_world;
    WorldLocals m_locals;
    // The pictures of the worlds shown so far, handed from each world's renderer to the next.
    std::shared_ptr<render_detail::SpriteTextures> m_sprites;
    Int2 m_pixels{256, 256};  // the size the world draws at
    bool m_sized = false;     // m_pixels was taken from the rectangle
    HeldStill<Int2> m_size;
};

}  // namespace engine
