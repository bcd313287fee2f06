// A button: `onClick` fires when a pointer presses on it and lets go over it (a drag that
// takes the pointer over, such as scrolling a list, is no click), while it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace engine {

class UIButton : public UISelectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks the button from code (does nothing when it is not interactable).
    void Press();
    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
