#include "ui/ingame/InGameMenu.h"

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/hero/Nomper.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"

using namespace engine;

Ref<InGameMenu> InGameMenu::Instance;

void InGameMenu::Awake() {
    Instance = this;
}

void InGameMenu::SetDialogVisible(DialogID dialogId, bool isVisible, bool setTimeScale) {
    for (const DialogDicItem& item : m_dialogDictionary)
        if (GameObject* dialog = item.obj.Get())
            dialog->SetActive(isVisible && item.id == dialogId);
    if (setTimeScale) runtime().Clock().SetTimeScale(isVisible ? 0.f : 1.f);
}

void InGameMenu::CompleteLevel() {
    GameController* gc = GameController::Instance.Get();
    if (!gc) return;
    GameplayStats& stats = gc->_GameplayStats();
    stats.SetCompletedLevels(stats.CompletedLevels() + 1);
    const bool final = gc->IsFinalLevel();
    if (!final)
        if (Nomper* hero = Nomper::Instance.Get())
            if (const DifficultyConfig* difficulty = gc->_DifficultyConfig())
                hero->ChangeLives(difficulty->lifeGainPassLevel);
    GameStorage::SaveGameplayStats(stats);
    if (final) {
        // Nothing is left to resume; the statistics stay in memory for the result.
        GameStorage::ClearGameplayStats();
        GameStorage::UnlockHeroicMode();
    }
    SetDialogVisible(final ? DialogID::Victory : DialogID::CompleteLevel, true, true);
}

void InGameMenu::SetProgressText(int percentage) {
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    const int target = config ? config->percentageToWin : 0;
    m_progressText = std::to_string(percentage) + "/" + std::to_string(target) + "%";
}

Routine InGameMenu::NotifyExtraLife() {
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_GAIN_EXTRA_LIFE);
    // The sequence may run on another component: it must not outlive this one's fields.
    Ref<GameObject> notice = m_notiExtraLife;
    if (GameObject* o = notice.Get()) o->SetActive(true);
    co_await WaitForSecondsRealtime{m_notiExtraLifeDur};
    if (GameObject* o = notice.Get()) o->SetActive(false);
}
