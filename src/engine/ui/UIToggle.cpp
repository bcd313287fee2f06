/*
 * Keeps the on/off state and mirrors it in the target's sprite and the check graphic, on each set
 * and on enabling.
 */
#include "engine/ui/UIToggle.h"

#include "engine/ui/UIImage.h"

namespace engine {

void UIToggle::SetIsOn(bool on, bool notify) {
    bool changed = on != m_isOn;
    m_isOn = on;
    // Shown before the event, so listeners find the toggle already up to date.
    Show();
    if (changed && notify) onValueChanged.Invoke(m_isOn);
}

void UIToggle::Show() {
    if (auto* image = dynamic_cast<UIImage*>(TargetGraphic())) {
        const SpritePtr& s = m_isOn ? onSprite : offSprite;
        if (s) image->sprite = s;
    }
    if (UIGraphic* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void UIToggle::OnEnable() {
    UISelectable::OnEnable();
    Show();
}

void UIToggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

}  // namespace engine
