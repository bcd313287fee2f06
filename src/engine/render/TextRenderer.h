// A text in the world (a label over a scene object, a floating score): placed at its object's
// position by `anchor`, turned with the object, `size` world units per em.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Drawable.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Font;

class TextRenderer : public Drawable {
public:
    std::string text;                         // UTF-8; '\n' breaks lines
    float size = 1.f;                         // em size in world units (times the y scale)
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    std::shared_ptr<Font> font;               // nullptr: the renderer's default font
    float wrapWidth = 0.f;                    // world units; 0: lines break at '\n' only

    void Draw(Renderer& renderer, const CameraView& view) override;
    // The box of the text as last drawn (a zero-size box at the anchor before that).
    Bounds WorldBounds() const override;

private:
    Vec2 m_lastWorldSize;
};

}  // namespace engine
