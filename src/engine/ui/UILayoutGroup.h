// Arranges the active children of its object in a column, a row or a grid (menu buttons,
// a grid of pictures, the rows of a list), each layout step. Children keep their own
// size along the stacking direction (a column uses each child's height) unless they are grid
// cells; with `stretchCrossAxis` they take the whole inner width of a column (height of a row).
// The layout owns its children's anchors and positions: it sets their anchors to the top-left
// corner and their anchoredPosition and sizeDelta to where they go.
#pragma once

#include "engine/render/TextStyle.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UILayoutGroup : public UIBehaviour {
public:
    enum class Direction { Vertical, Horizontal, Grid };
    struct Padding {
        float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    };

    Direction direction = Direction::Vertical;
    Padding padding;
    Vec2 spacing;  // between children (x between columns, y between rows)
    // Where the block of children sits inside the padded rectangle when it is smaller.
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool stretchCrossAxis = true;
    Vec2 cellSize{100.f, 100.f};  // Grid: every child's size
    int columns = 0;              // Grid: 0 as many as fit the width
    // Make this object's own size follow its children along the stacking direction (the
    // height for a column or a grid, the width for a row): a scrolling list's content.
    bool fitContent = false;

    void OnCanvasLayout() override;
};

}  // namespace engine
