// The button of one language. The language buttons of a group are siblings under one parent
// and behave as radio buttons: clicking the one that is off switches it on and its siblings
// off, stores its language and tells every localized label to refresh.
#pragma once

#include "localization/LocalizationData.h"
#include "ui/frontend/ToggleButton.h"

class LanguageButton : public ToggleButton {
public:
    // The language this button selects (set by the scene).
    LocalizationData::LangID m_language = LocalizationData::LangID::ENGLISH;

    // On exactly when the stored language is this button's (replaces the plain start).
    void Start() override;
    // Nothing when already on; else the radio switch, the stored language, the change event.
    void OnBtnClicked() override;
};
