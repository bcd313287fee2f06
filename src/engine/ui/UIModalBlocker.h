// The full-screen catcher behind a dialog: it covers the whole canvas whatever its own
// rectangle (put it as the dialog's first child so the dialog draws over it), dims what is
// behind with its colour, and takes every pointer event aimed at anything behind the dialog,
// so nothing there can be clicked, dragged or scrolled while the dialog is open.
#pragma once

#include "engine/ui/UIGraphic.h"

namespace engine {

class UIModalBlocker : public UIGraphic {
public:
    UIModalBlocker() { color = {0.17f, 0.11f, 0.18f, 0.6f}; }

    void Draw(Renderer& renderer, const UIRenderState& state) override;
    bool HitTest(Vec2 screen, const UIRenderState& state) const override;
};

}  // namespace engine
