#include "engine/render/Drawable.h"


#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

Drawable::~Drawable() {
    if (m_renderer) m_renderer->Unregister(*this);
}

void Drawable::OnEnable() {
    // FindModule, not Module: a scene without a renderer (tests of the game logic) draws
    // nothing, and a renderer created later adopts the drawables that are alive then.
    if (!m_renderer)
        if (Renderer* r = runtime().FindModule<Renderer>()) r->Register(*this);
}

bool Drawable::TakeBackdropChanges(const CameraView&, std::vector<IntRect>&) {
    return false;
}

void Drawable::OpaqueCover(Renderer&, const CameraView&, const IntRect&, std::vector<IntRect>&) {}

void Drawable::OnDisable() {
    ReleaseTextures();
    if (m_renderer) m_renderer->Unregister(*this);
}

}  // namespace engine
