#include "ui/ingame/ConfirmDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdsService.h"
#include "localization/LocalizationText.h"

using namespace engine;

InstanceRef<ConfirmDialog> ConfirmDialog::Instance;

void ConfirmDialog::Awake() {
    // A box of a scene that is gone no longer counts; a second box of the same scene does not
    // take over.
    if (!Instance) Instance = this;
}

ConfirmDialog& ConfirmDialog::Show(TextID message, TextID title) {
    const bool hasTitle = int(title) >= 0;
    if (LocalizationText* t = m_titleText.Get()) {
        t->gameObject().SetActive(hasTitle);
        if (hasTitle) t->SetId(title);
    }
    if (LocalizationText* m = m_messageText.Get()) m->SetId(message);
    if (GameObject* content = m_content.Get()) content->SetActive(true);
    return *this;
}

ConfirmDialog& ConfirmDialog::ShowText(const std::string& message, const std::string& title) {
    if (LocalizationText* t = m_titleText.Get()) {
        t->gameObject().SetActive(!title.empty());
        t->SetLiteral(title);
    }
    if (LocalizationText* m = m_messageText.Get()) m->SetLiteral(message);
    if (GameObject* content = m_content.Get()) content->SetActive(true);
    return *this;
}

ConfirmDialog& ConfirmDialog::SetYesNoEvent(Handler yesHandler, Handler noHandler) {
    m_yesHandler = std::move(yesHandler);
    m_noHandler = std::move(noHandler);
    m_okHandler = nullptr;
    if (GameObject* yesNo = m_yesNoButton.Get()) yesNo->SetActive(true);
    if (GameObject* ok = m_okButton.Get()) ok->SetActive(false);
    return *this;
}

ConfirmDialog& ConfirmDialog::SetOkEvent(Handler okHandler) {
    m_yesHandler = nullptr;
    m_noHandler = nullptr;
    m_okHandler = std::move(okHandler);
    if (GameObject* yesNo = m_yesNoButton.Get()) yesNo->SetActive(false);
    if (GameObject* ok = m_okButton.Get()) ok->SetActive(true);
    return *this;
}

// The box is hidden before the handler runs, and the handler runs from a copy: a handler may
// open the next message at once (which must then stay up) or choose new handlers (which
// replaces the stored one while it runs).
void ConfirmDialog::OnBtnClicked_Yes() {
    Handler handler = m_yesHandler;
    Hide();
    if (handler) handler();
}

void ConfirmDialog::OnBtnClicked_No() {
    Handler handler = m_noHandler;
    Hide();
    if (handler) handler();
}

void ConfirmDialog::OnBtnClicked_Ok() {
    Handler handler = m_okHandler;
    Hide();
    if (handler) handler();
}

bool ConfirmDialog::IsShowing() const {
    const GameObject* content = m_content.Get();
    return content && content->ActiveSelf();
}

void ConfirmDialog::OnBackPressed() {
    if (!IsShowing()) return;
    const GameObject* yesNo = m_yesNoButton.Get();
    if (yesNo && yesNo->ActiveSelf())
        OnBtnClicked_No();
    else
        OnBtnClicked_Ok();
}

bool ConfirmDialog::TakeBackPress(Runtime& runtime) {
    if (const AdsService* ads = runtime.FindModule<AdsService>(); ads && ads->IsShowingFullScreen())
        return true;
    if (ConfirmDialog* confirm = Instance.Get(); confirm && confirm->IsShowing()) {
        confirm->OnBackPressed();
        return true;
    }
    return false;
}

void ConfirmDialog::Hide() {
    if (GameObject* content = m_content.Get()) content->SetActive(false);
}
