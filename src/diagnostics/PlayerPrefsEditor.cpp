/*
 * Fills the editor with rows and puts a question in front of the erasing of the store. A clear
 * request sets m_asking and hides the panel; "yes" erases, refreshes the rows and brings the panel
 * back, "no" only brings it back. Update watches the box while m_asking is set.
 */
#include "diagnostics/PlayerPrefsEditor.h"

#include "diagnostics/PlayerPrefsEditorItem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/ConfirmDialog.h"

using namespace engine;

void PlayerPrefsEditor::Start() {
    if (m_built) return;
    m_built = true;
    for (const PlayerPrefsItemConfig& entry : m_config.itemConfigs) {
        GameObject& row = runtime().Instantiate(m_itemPrefab, {}, m_itemsParent.Get(),
                                                "Item " + entry.keyName);
        // A row whose prefab lacks this component stays on screen but is not in m_items, so
        // RefreshRows passes it by.
        if (auto* item = row.GetComponent<PlayerPrefsEditorItem>()) {
            item->Init(entry);
            m_items.push_back(item);
        }
    }
}

void PlayerPrefsEditor::RefreshRows() {
    for (auto& ref : m_items)
        if (PlayerPrefsEditorItem* item = ref.Get()) item->Refresh();
}

void PlayerPrefsEditor::OnBtnClicked_ClearData() {
    ConfirmDialog* confirm = ConfirmDialog::Instance.Get();
    if (!confirm) {
        Log::Warning("Stored-settings editor: Clear all needs the confirmation box of the menu "
                     "or the play scene; nothing was erased");
        return;
    }
    m_asking = true;
    if (GameObject* panel = m_panel.Get()) panel->SetActive(false);
    confirm->ShowText(m_clearQuestion, m_clearTitle)
        .SetYesNoEvent([this] { ClearData(); }, [this] { StopAsking(); });
}

void PlayerPrefsEditor::Update() {
    // The box went away unanswered (its scene was replaced): the editor comes back.
    if (!m_asking) return;
    ConfirmDialog* confirm = ConfirmDialog::Instance.Get();
    if (!confirm || !confirm->IsShowing()) StopAsking();
}

// Without a store nothing is erased, but the question still ends and the panel returns.
void PlayerPrefsEditor::ClearData() {
    if (Prefs* store = GameStorage::Store()) {
        store->DeleteAll();
        Log::Info("Stored-settings editor: every stored key was erased");
    }
    RefreshRows();
    StopAsking();
}

// The shared end of a question: both answers and Update come here, and clearing m_asking stops
// Update from looking at the box.
void PlayerPrefsEditor::StopAsking() {
    m_asking = false;
    if (GameObject* panel = m_panel.Get()) panel->SetActive(true);
}
