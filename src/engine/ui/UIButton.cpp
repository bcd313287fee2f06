#include "engine/ui/UIButton.h"

namespace engine {

void UIButton::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void UIButton::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
