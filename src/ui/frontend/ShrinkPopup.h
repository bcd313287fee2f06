// Toggles a panel between its shrunk and full states through the bool parameter "shrink" of
// the panel's animation controller. It does not apply its state when it starts: the panel
// shows the controller's own first state, and since IsShrinking starts true, the first toggle
// unshrinks the panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class ShrinkPopup : public engine::Component {
public:
    static constexpr const char* kShrinkParameter = "shrink";

    // The panel's animation controller (set by the scene).
    engine::Ref<engine::Animator> m_popupAnim;

    bool IsShrinking() const { return m_isShrinking; }
    // Stores the state and sets "shrink" on the controller.
    void SetIsShrinking(bool value);
    // Flips IsShrinking; wired to a button.
    void OnBtnClick_ToggleShow();

private:
    bool m_isShrinking = true;
};
