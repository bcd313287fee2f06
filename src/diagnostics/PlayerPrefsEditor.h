// The stored-settings editor: one editable row per configured entry of the settings store,
// and a Clear-all button that erases the whole store after the shared confirmation box has
// asked. The rows show the store as it is whenever the editor opens and after a clear.
#pragma once

#include <string>

#include "diagnostics/PlayerPrefsItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

class PlayerPrefsEditorItem;

class PlayerPrefsEditor : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    PlayerPrefsEditorConfig m_config;
    engine::Prefab m_itemPrefab;                  // builds a row carrying a PlayerPrefsEditorItem
    engine::Ref<engine::GameObject> m_itemsParent;
    // The editor's visible panel: put away while the confirmation box asks (it is drawn on the
    // scene's own canvas, below this one).
    engine::Ref<engine::GameObject> m_panel;
    std::string m_clearQuestion = "Erase every stored setting, the saved run and the button layout?";
    std::string m_clearTitle = "Clear all";

    // Builds the rows (once, before the first frame).
    void Start() override;
    // Shows the stored values again in every row.
    void RefreshRows();
    void OnBtnClicked_ClearData();
    // Whether the confirmation box is asking for this editor.
    bool IsAskingToClear() const { return m_asking; }

    void Update() override;

private:
    void ClearData();
    void StopAsking();

    std::vector<engine::Ref<PlayerPrefsEditorItem>> m_items;
    bool m_built = false;
    bool m_asking = false;
};
