// The event system: follows every pointer (each finger, and the mouse acting as one) from the
// Input module, finds the widget under it on the canvases and sends the pointer events of
// PointerEvents.h; carries the mouse wheel to the widget under the mouse; feeds the keyboard
// and typed text to the input field being edited; and runs the canvases' layout step once a
// frame after the tweens.
//
// Reach it as `runtime.Module<EventSystem>()`; the first Canvas creates it (with the Input,
// Renderer and Tweener modules it needs). Its BeginFrame runs after Input's and before the
// virtual-input latch, so widgets that report to the VirtualInput registry from their pointer
// events (on-screen direction buttons) are seen by the whole frame.
#pragma once

#include <functional>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Input;
class Renderer;
class UIButton;
class UIInputField;

class EventSystem : public RuntimeModule {
public:
    static constexpr int kOrder = 0;

    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    int Order() const override { return kOrder; }
    void BeginFrame(Runtime&) override;
    void LateFrame(Runtime&) override;

    // How far a pointer moves from its press before a drag begins, in canvas units of the
    // canvas the dragged object is on.
    float dragThreshold = 10.f;

    // --- Canvases ---------------------------------------------------------------------------
    // Canvases register themselves while active and enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // In hit-test order: highest sortingOrder first, the later registered first among equals.
    std::vector<Canvas*> CanvasesTopFirst() const;

    // --- Queries ----------------------------------------------------------------------------
    // The object of the top-most raycast-target graphic at a screen point (render pixels)
    // over every canvas, or nullptr.
    GameObject* RaycastAll(Vec2 screenPixels);
    // While `blocker` answers true for a point (render pixels), the interface sees nothing
    // there: no press, click, drag or scroll reaches a widget. Full-screen cards drawn above
    // the interface (advertising) use it. nullptr removes it.
    void SetPointerBlocker(std::function<bool(Vec2 screenPixels)> blocker) {
        m_blocker = std::move(blocker);
    }
    // Whether a widget catches the pointer at a window point (the units of Input's pointer and
    // touches): for world controls that must not act under the interface.
    bool IsPointerOverUI(Vec2 windowPoint);

    // --- Text editing -----------------------------------------------------------------------
    // The input field being edited, or nullptr. Focusing a field ends the editing of the one
    // before (its end-of-editing event fires).
    UIInputField* FocusedField() const { return m_focused.Get(); }
    void SetFocusedField(UIInputField* field);

    // --- Taps from code ---------------------------------------------------------------------
    // Clicks `button` at the next BeginFrame, where pointer clicks are delivered (UIButton::Tap).
    void QueueTap(UIButton& button);

private:
    struct PointerState {
        PointerEventData data;
        Vec2 lastDragPosition;
        bool pressed = false;
    };
    void Press(PointerState& p, GameObject* hit);
    void Move(PointerState& p, GameObject* hit);
    void Release(PointerState& p, GameObject* hit);
    void UpdateEnter(PointerState& p, GameObject* hit);
    void Scroll(Vec2 screenPixels, Vec2 wheel);
    float DragThresholdPixels(GameObject& dragged) const;

    Runtime& m_runtime;
    Input& m_input;
    Renderer& m_renderer;
    void CanvasesTopFirst(std::vector<Canvas*>& out) const;

    std::vector<Canvas*> m_canvases;
    std::vector<Canvas*> m_rayOrder;     // RaycastAll's order, kept for its room
    std::vector<Canvas*> m_layoutOrder;  // LateFrame's copy of m_canvases
    std::map<std::int64_t, PointerState> m_pointers;
    Ref<UIInputField> m_focused;
    std::vector<Ref<UIButton>> m_taps;
    std::function<bool(Vec2)> m_blocker;
};

}  // namespace engine
