// An on/off button. Its state shows through the bool parameter "IsOn" of its animation
// controller, and every assignment of the state, whether a click, the start-up or code, is
// announced to `m_onClick` with the new state (also when the state did not change).
//
// The settings toggles (music, sound, auto-run) and the language buttons derive from it and
// replace its start step with one that reads the stored setting.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

// Listeners take the toggle's new state.
class ToggleButtonClickedEvent : public engine::Event<bool> {};

class ToggleButton : public engine::Component {
public:
    static constexpr const char* kIsOnParameter = "IsOn";

    // --- Set by the scene -------------------------------------------------------------------
    // Called with the new state at every assignment of IsOn.
    ToggleButtonClickedEvent m_onClick;
    // Shows the state through its bool parameter "IsOn". Optional.
    engine::Ref<engine::Animator> m_animator;

    virtual bool IsOn() const { return m_isOn; }
    // Stores the state, drives "IsOn" on the animation controller, then raises m_onClick.
    virtual void SetIsOn(bool value);
    // A plain toggle starts switched on.
    void Start() override;
    // Flips the state through SetIsOn, so overrides of the setter apply. Wired to the click of
    // the button widget on the same object.
    virtual void OnBtnClicked();

private:
    bool m_isOn = false;
};
