/*
 * Keeps the guide's tab buttons, clip, description and arrows in step with one selected tab and
 * one clip index. Both kinds of click end in MoveVideoIdx, which is the single place that
 * refreshes the clip side; SetBtnActive first swaps in the tab's items and then calls it with a
 * step of 0.
 */
#include "ui/frontend/GuideDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "localization/LocalizationText.h"
#include "services/MyAdmob.h"
#include "ui/frontend/ClipPlayer.h"

using namespace engine;

void GuideDialog::Start() { SetBtnActive(0); }

void GuideDialog::OnBtnClicked_Guide(int id) { SetBtnActive(id); }

void GuideDialog::OnBtnClicked_Move(int dt) { MoveVideoIdx(dt); }

void GuideDialog::OnBtnClicked_Close() { ClosePopup(); }

void GuideDialog::ClosePopup() {
    gameObject().SetActive(false);
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowBannerAds();
}

void GuideDialog::SetBtnActive(int id) {
    // The builder makes one tab button per configured tab, so `id` names a tab.
    if (!guideConfig || id < 0 || id >= int(guideConfig->listGuides.size())) return;
    for (int i = 0; i < int(listButtons.size()); ++i) {
        UIImage* image = listButtons[size_t(i)].Get();
        if (!image) continue;
        // The selected tab's button is also disabled, so clicking it cannot send its clips back to
        // the first.
        image->sprite = i == id ? selectingSprite : normalSprite;
        if (auto* button = image->gameObject().GetComponent<UIButton>())
            button->interactable = i != id;
    }
    m_selectedTab = id;
    listVideos = guideConfig->listGuides[size_t(id)].listItems;
    // The list and the index must both be replaced before MoveVideoIdx, which clamps against the
    // list.
    currentVideoIdx = 0;
    MoveVideoIdx(0);
}

void GuideDialog::MoveVideoIdx(int dt) {
    const int count = int(listVideos.size());
    if (count == 0) return;
    // With 3 clips, a step of 1 from index 2 gives 3 and is clamped back to 2.
    currentVideoIdx = std::clamp(currentVideoIdx + dt, 0, count - 1);
    const GuideConfigItem& item = listVideos[size_t(currentVideoIdx)];
    // Setting the clip only when it differs leaves a playing clip alone when the index did not
    // move.
    if (ClipPlayer* player = videoPlayer.Get())
        if (player->Clip() != item.clip.get()) player->SetClip(item.clip);
    if (LocalizationText* label = txtDesc.Get()) label->SetId(item.descTextKey);
    if (UIButton* left = btnLeft.Get()) left->interactable = currentVideoIdx > 0;
    if (UIButton* right = btnRight.Get()) right->interactable = currentVideoIdx < count - 1;
}
