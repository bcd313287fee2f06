// A button: `onClick` fires when a pointer presses on it and lets go over it (a drag that
// takes the pointer over, such as scrolling a list, is no click), while it is interactable.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace engine {

class UIButton : public UISelectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks the button from code (does nothing when it is not interactable).
    void Press();
    // Clicks the button as a tap does: at the interface's next pointer step (the start of the
    // next frame), and noted by a recording (InputRecording) as a tap. For code that plays like
    // a player (the bot).
    void Tap();
    void OnPointerClick(PointerEventData& event) override;

    // Presses the interactable button of the active object at `path` (ObjectPath), as a
    // replayed tap; answers false when there is none.
    static bool PressAtPath(Runtime& runtime, const std::string& path);

private:
    friend class EventSystem;
    // A tap reached the button (a pointer's click or a queued Tap).
    void Tapped();
};

}  // namespace engine
