/*
 * Marks the button of the current language as on, and on a click moves that mark within its group,
 * stores the language and asks the manager to switch.
 */
#include "localization/LanguageButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageManager.h"

void LanguageButton::Start() {
    SetIsOn(LanguageManager::CurrentLanguage() == m_language);
}

void LanguageButton::OnBtnClicked() {
    if (IsOn()) return;
    if (engine::GameObject* group = gameObject().Parent()) {
        const std::vector<engine::GameObject*> siblings = group->Children();
        for (engine::GameObject* sibling : siblings)
            if (auto* button = sibling->GetComponent<LanguageButton>())
                button->SetIsOn(button == this);
    } else {
        SetIsOn(true);
    }
    // Stored first, because ChangeLanguage is not told which language was picked.
    GameStorage::SetLanguage(static_cast<int>(m_language));
    if (LanguageManager* manager = LanguageManager::Instance.Get()) manager->ChangeLanguage();
}
