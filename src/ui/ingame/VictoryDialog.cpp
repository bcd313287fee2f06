/*
 * Plays its sound on each enabling, if an audio manager exists.
 */
#include "ui/ingame/VictoryDialog.h"

#include "audio/MyAudioManager.h"

void VictoryDialog::OnEnable() {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_VICTORY);
}
