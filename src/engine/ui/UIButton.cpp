/*
 * Fires onClick from code, pointer or replay, each behind the interactable check; only Tapped
 * notes the press in a recording.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputRecording.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void UIButton::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void UIButton::Tap() { runtime().Module<EventSystem>().QueueTap(*this); }

void UIButton::Tapped() {
    if (!IsInteractable()) return;
    // Noted before onClick runs, because a handler may rename, move or destroy the object whose
    // path is recorded.
    if (auto* rec = runtime().FindModule<InputRecording>()) rec->NotePress(ObjectPath(gameObject()));
    onClick.Invoke();
}

void UIButton::OnPointerClick(PointerEventData&) { Tapped(); }

bool UIButton::PressAtPath(Runtime& runtime, const std::string& path) {
    GameObject* o = FindActiveObjectAtPath(runtime, path);
    UIButton* b = o ? o->GetComponent<UIButton>() : nullptr;
    if (!b || !b->IsInteractable()) return false;
    b->onClick.Invoke();
    return true;
}

}  // namespace engine
