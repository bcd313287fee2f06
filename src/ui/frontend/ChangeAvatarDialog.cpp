/*
 * Ties together the highlighted button and the video-ready flag, which decide between them whether
 * Change is live. Opening puts the highlight on the stored avatar and starts a routine that waits
 * for a video; a click moves the highlight, and both repaint the grey state. A press hands two
 * callbacks to the ads service: one stores the avatar and closes, the other starts the wait again.
 * Callbacks hold a Ref and look the dialog up when they run, so a late answer to a destroyed
 * dialog does nothing.
 */
#include "ui/frontend/ChangeAvatarDialog.h"

#include "engine/core/GameObject.h"
#include "game/state/GameStorage.h"
#include "services/MyAdmob.h"
#include "ui/frontend/AvatarButton.h"
#include "ui/frontend/AvatarManager.h"
#include "ui/frontend/ImageGreyEffect.h"

using namespace engine;

namespace {

// The stored avatar as the buttons know it: clamped to the offered ids.
int StoredAvatar() {
    const AvatarManager* manager = AvatarManager::Instance.Get();
    // Without a manager there is no range to clamp to, so the raw stored id is the answer.
    return manager ? manager->GetMyAvatarId() : GameStorage::GetAvatar();
}

}  // namespace

void ChangeAvatarDialog::OnEnable() {
    // The buttons are kept between openings. The list also stays empty when the manager, parent or
    // prefab was missing, so the next opening tries again.
    if (m_avatarBtns.empty()) SetUpButtons();
    const int stored = StoredAvatar();
    for (const Ref<AvatarButton>& ref : m_avatarBtns) {
        // Reopening after a Cancel moves the highlight back to the stored avatar. If no button
        // carries that id, the previous highlight stays.
        if (AvatarButton* button = ref.Get(); button && button->AvatarId() == stored) {
            Highlight(*button);
            break;
        }
    }
    // Comes after the highlight, because the grey state it paints depends on the highlighted
    // button.
    CheckAdAvailable();
}

void ChangeAvatarDialog::SetUpButtons() {
    const AvatarManager* manager = AvatarManager::Instance.Get();
    GameObject* parent = m_avatarParent.Get();
    if (!manager || !parent || !m_avatarPrefab) return;
    Ref<ChangeAvatarDialog> self = this;
    // Both ends are included: a first id of 1 and a last id of 6 make six buttons.
    for (int id = manager->m_firstAvatarIndex; id <= manager->LastAvatarIndex(); ++id) {
        GameObject& clone = runtime().Instantiate(m_avatarPrefab, {}, parent);
        AvatarButton* button = clone.GetComponent<AvatarButton>();
        if (!button) continue;
        button->SetAvatarId(id);
        button->ClickHandler = [self](AvatarButton& clicked) {
            if (ChangeAvatarDialog* d = self.Get()) d->OnClickedAvatarBtn(clicked);
        };
        m_avatarBtns.push_back(button);
    }
}

void ChangeAvatarDialog::OnClickedAvatarBtn(AvatarButton& button) {
    Highlight(button);
    RefreshChangeButton();
}

void ChangeAvatarDialog::Highlight(AvatarButton& button) {
    m_currHighlightBtn = &button;
    for (const Ref<AvatarButton>& ref : m_avatarBtns)
        if (AvatarButton* b = ref.Get()) b->SetHighlight(b == &button);
}

void ChangeAvatarDialog::CheckAdAvailable() {
    // A video callback can arrive after the dialog was hidden; the wait then starts at the next
    // opening instead.
    if (!gameObject().ActiveInHierarchy()) return;
    // Ends an earlier wait first, so that repeated calls leave only one running.
    StopAllRoutines();
    m_videoReady = false;
    RefreshChangeButton();
    StartRoutine(WaitForVideo());
}

Routine ChangeAvatarDialog::WaitForVideo() {
    co_await WaitUntil{[] {
        // Looked up again at each check, so a missing ads service just keeps the dialog waiting.
        const MyAdmob* ads = MyAdmob::Instance.Get();
        return ads && ads->IsVideoAdsAvailable();
    }};
    m_videoReady = true;
    RefreshChangeButton();
}

bool ChangeAvatarDialog::CanChange() const {
    const AvatarButton* picked = m_currHighlightBtn.Get();
    // With avatar 2 stored, a loaded video and 2 highlighted give false; highlighting 3 gives
    // true.
    return m_videoReady && picked && picked->AvatarId() != StoredAvatar();
}

void ChangeAvatarDialog::RefreshChangeButton() {
    const bool grey = !CanChange();
    for (const Ref<ImageGreyEffect>& effect : m_changeButtonEffect)
        if (ImageGreyEffect* e = effect.Get()) e->SetIsGrey(grey);
}

void ChangeAvatarDialog::OnBtnClicked_Change() {
    MyAdmob* ads = MyAdmob::Instance.Get();
    if (!ads || !CanChange()) return;
    // The video answers later, from the frame: the dialog may be gone by then.
    Ref<ChangeAvatarDialog> self = this;
    ads->ShowVideoAds(
        [self] {
            if (ChangeAvatarDialog* d = self.Get()) d->ChangeAvatar();
        },
        [self] {
            if (ChangeAvatarDialog* d = self.Get()) d->CheckAdAvailable();
        });
}

void ChangeAvatarDialog::ChangeAvatar() {
    // Reads the highlight when the reward arrives, not as it was when Change was pressed.
    const AvatarButton* picked = m_currHighlightBtn.Get();
    if (!picked) return;
    GameStorage::SetAvatar(picked->AvatarId());
    // Runs after the store, so a listener that reads the stored avatar gets the new one.
    if (OnChangedAvatar) OnChangedAvatar();
    CloseDialog();
}

void ChangeAvatarDialog::OnBtnClicked_Cancel() {
    CloseDialog();
}

void ChangeAvatarDialog::CloseDialog() {
    gameObject().SetActive(false);
}
