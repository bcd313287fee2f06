// Makes a row grow and shrink when clicked (a log line that opens to show its stack trace).
// A click animates the row's length from its current length to `nonExpandedSize` (when
// expanded) or `nonExpandedSize * expandFactor` (when not), sending every intermediate length
// to the size-changes handler as a request; at the end it flips `expanded` and reports the new
// state to the handler. When the handler refuses a request (the row left the view) the
// animation stops where it is and the state stays. Without a handler the row resizes its own
// rectangle.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Ease.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ISizeChangesHandler;

class ExpandCollapseOnClick : public UIBehaviour, public IPointerClickHandler {
public:
    bool expanded = false;
    // Canvas units; negative: the row's height when it first runs.
    float nonExpandedSize = -1.f;
    float expandFactor = 2.f;
    float animDuration = 0.2f;  // seconds of real time (rows open while the game is paused)
    Ease ease = Ease::OutQuad;

    // `handler` must be a component (usually the list holding the row); nullptr: none.
    void SetSizeChangesHandler(ISizeChangesHandler* handler);
    ISizeChangesHandler* SizeChangesHandler() const;

    // What a click does: starts growing or shrinking (ignored while animating).
    void Toggle();
    bool IsAnimating() const { return m_animating; }
    // Stops growing or shrinking where it is, state unchanged (a recycled row is given to
    // another item).
    void StopAnimation() { m_animating = false; }
    float TargetSize() const;

    void Start() override;
    void Update() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    bool Request(float size);

    ISizeChangesHandler* m_handler = nullptr;
    Ref<Component> m_handlerLife;
    bool m_animating = false;
    float m_from = 0.f, m_to = 0.f, m_elapsed = 0.f;
};

}  // namespace engine
