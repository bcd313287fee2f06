/*
 * Polls the render size each frame and, when it differs from the last one applied, switches the
 * canvas reference and moves each registered piece to its stored box for that shape.
 */
#include "ui/frontend/MenuLayout.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/state/ConfigReader.h"

using namespace engine;

void MenuLayout::Add(RectTransform& rect, const ConfigReader& landscape,
                     const ConfigReader& portrait) {
    // Only stores the boxes: a piece added after a layout ran waits for the next size change or a
    // direct Apply.
    m_pieces.push_back({&rect, layout::ReadBox(landscape), layout::ReadBox(portrait)});
}

void MenuLayout::Apply(Int2 size) {
    m_appliedSize = size;
    m_portrait = size.y > size.x;
    if (Canvas* canvas = m_canvas.Get())
        canvas->referenceResolution = m_portrait ? m_portraitReference : m_landscapeReference;
    for (const Piece& piece : m_pieces)
        if (RectTransform* rt = piece.rect.Get()) (m_portrait ? piece.portrait : piece.landscape).Apply(*rt);
}

void MenuLayout::Start() { Update(); }

void MenuLayout::Update() {
    const Renderer* r = runtime().FindModule<Renderer>();
    const Int2 size = r ? r->RenderSize() : Int2{1280, 720};
    if (size.x != m_appliedSize.x || size.y != m_appliedSize.y) Apply(size);
}
