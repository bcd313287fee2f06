#include "game/board/FilledBackground.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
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
    m_othersWanted = false;
    if (!m_spriteAssets.empty())
        renderer->sprite = m_spriteAssets[std::size_t(Rand().Range(0, int(m_spriteAssets.size())))];
    m_releaseUnpicked = true;
    Cover();
}

void FilledBackground::LateUpdate() {
    if (!m_releaseUnpicked) return;
    m_releaseUnpicked = false;
    SpriteRenderer* renderer = m_spriteObject.Get();
    Renderer* drawing = runtime().FindModule<Renderer>();
    if (!renderer || !drawing) return;
    // The pictures made ahead and not picked, and the one shown before, would only hold memory.
    for (const SpritePtr& other : m_spriteAssets)
        if (other && other != renderer->sprite) drawing->ReleaseSprite(*other);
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
    SetScale(CoverScale(picture, window));
    if (m_othersWanted) PrefetchOthers();
}

void FilledBackground::PrefetchOthers() {
    m_othersWanted = true;
    SpriteRenderer* renderer = m_spriteObject.Get();
    Renderer* drawing = runtime().FindModule<Renderer>();
    if (!renderer || !renderer->sprite || !drawing) return;
    // World units per sprite unit at scale 1, measured on the picture shown.
    const Vec2 shown = renderer->sprite->Size();
    const float scale = renderer->transform().LocalScale().x;
    const Vec2 picture = renderer->WorldBounds().size;
    const Vec2 window = MyUtils::WindowSizeInWorld(runtime());
    if (shown.x <= 0.f || shown.y <= 0.f || !(scale > 0.f) || window.x <= 0.f || window.y <= 0.f)
        return;
    const Vec2 unit = {picture.x / scale / shown.x, picture.y / scale / shown.y};
    // The next level's picture is any of the others: have them ready, so that its first
    // frame does not wait for a full-window rasterisation.
    for (const SpritePtr& other : m_spriteAssets) {
        if (!other || other == renderer->sprite) continue;
        const Vec2 size{other->Size().x * unit.x, other->Size().y * unit.y};
        if (!(size.x > 0.f && size.y > 0.f)) continue;
        drawing->PrefetchSprite(*other, size * CoverScale(size, window));
    }
}

void FilledBackground::SetScale(float scale) {
    if (SpriteRenderer* renderer = m_spriteObject.Get())
        renderer->transform().SetLocalScale({scale, scale});
}
