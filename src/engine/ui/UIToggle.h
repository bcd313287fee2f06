// An on/off switch: a click flips `IsOn` and `onValueChanged` reports the new state (only
// when it changes). The state shows by swapping the target image's sprite (`onSprite`,
// `offSprite`: the switch and checkbox skins) and/or by showing `graphic` (a check mark)
// only while on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace engine {

class UIToggle : public UISelectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<UIGraphic> graphic;
    SpritePtr onSprite;
    SpritePtr offSprite;

    bool IsOn() const { return m_isOn; }
    // Sets the state; `onValueChanged` fires when it changed and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }

    void OnEnable() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void Show();
    bool m_isOn = false;
};

}  // namespace engine
