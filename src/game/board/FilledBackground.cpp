#include "game/board/FilledBackground.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hero/MyUtils.h"

using namespace engine;

InstanceRef<FilledBackground> FilledBackground::Instance;

void FilledBackground::Awake() {
    Instance = this;
}

void FilledBackground::Start() {
    ChangeSprite();
}

void FilledBackground::ChangeSprite() {
    SpriteRenderer* renderer = m_spriteObject.Get();
    if (!renderer) return;
    SetScale(1.f);
    if (!m_spriteAssets.empty())
        renderer->sprite = m_spriteAssets[std::size_t(Rand().Range(0, int(m_spriteAssets.size())))];
    Cover();
}

void FilledBackground::Cover() {
    SpriteRenderer* renderer = m_spriteObject.Get();
    if (!renderer) return;
    SetScale(1.f);
    if (Camera* camera = MyUtils::MainCamera(runtime())) {
        const Vec3 at = renderer->transform().Position();
        const Vec3 eye = camera->transform().Position();
        renderer->transform().SetPosition({eye.x, eye.y, at.z});
    }
    Vec2 picture = renderer->WorldBounds().size;
    Vec2 window = MyUtils::WindowSizeInWorld(runtime());
    // Without a picture, or without a camera to measure the window, it stays at scale 1.
    if (picture.x <= 0.f || picture.y <= 0.f || window.x <= 0.f || window.y <= 0.f) return;
    SetScale(std::max(window.x / picture.x, window.y / picture.y));
}

void FilledBackground::SetScale(float scale) {
    if (SpriteRenderer* renderer = m_spriteObject.Get())
        renderer->transform().SetLocalScale({scale, scale});
}
