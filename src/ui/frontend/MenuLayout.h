// Lays the main menu out for the window's shape, again whenever the window changes size.
//
// A window at least as wide as it is tall shows the menu as its file places it, on the
// landscape reference. A taller window scales a taller reference, so the buttons keep their
// size in finger terms, and moves the menu's main pieces (logo, buttons, profile card, corner
// buttons) to their portrait places: the logo and the buttons under the top row, nearer the
// middle of the screen. The popups are centred and fit either reference.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/frontend/LayoutConfig.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class ConfigReader;

class MenuLayout : public engine::Component {
public:
    struct Piece {
        engine::Ref<engine::RectTransform> rect;
        layout::Box landscape, portrait;
    };

    engine::Ref<engine::Canvas> m_canvas;
    engine::Vec2 m_landscapeReference{1280.f, 720.f};
    engine::Vec2 m_portraitReference{720.f, 1280.f};
    std::vector<Piece> m_pieces;

    // Adds a piece placed by `landscape` (the box its object was built with) and by the box
    // `portrait` describes in a tall window.
    void Add(engine::RectTransform& rect, const ConfigReader& landscape,
             const ConfigReader& portrait);

    bool IsPortrait() const { return m_portrait; }
    // Applies the layout of a screen of `size` render pixels.
    void Apply(engine::Int2 size);

    void Start() override;
    void Update() override;

private:
    engine::Int2 m_appliedSize{-1, -1};
    bool m_portrait = false;
};
