/*
 * Hooks a static click listener onto the button of the same object; as the listener captures no
 * component, it does not depend on this one staying alive.
 */
#include "ui/frontend/ClickAudioButton.h"

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UIButton.h"

void ClickAudioButton::Start() {
    engine::UIButton* button = GetComponent<engine::UIButton>();
    if (!button) {
        engine::Log::Warning("ClickAudioButton on " + gameObject().Name() +
                             " finds no button on its object; it stays silent");
        return;
    }
    button->onClick.Add(&ClickAudioButton::PlayClickSound);
}

void ClickAudioButton::PlayClickSound() {
    // Looked up at each click, so a missing manager means silence.
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_BUTTON_CLICK);
}
