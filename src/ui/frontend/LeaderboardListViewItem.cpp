#include "ui/frontend/LeaderboardListViewItem.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

using namespace engine;

void LeaderboardListViewItem::UpdateView(const LeaderboardItemModel& model) {
    m_itemModel = model;
    // Only a rank the medals cover gets one; any other (also a rank below 1 from a damaged
    // answer) is written out.
    const bool medal =
        model.rank >= 1 && model.rank <= 3 && size_t(model.rank) <= m_medalSprites.size();
    if (UIText* rank = m_rankText.Get()) {
        rank->gameObject().SetActive(!medal);
        if (!medal) {
            // Formatted in place: GCC 12 at -O3 warns falsely on "#" + to_string.
            char text[16];
            std::snprintf(text, sizeof text, "#%d", int(model.rank));
            rank->text = text;
        }
    }
    if (UIImage* image = m_medalImage.Get()) {
        image->gameObject().SetActive(medal);
        if (medal) image->sprite = m_medalSprites[size_t(model.rank) - 1];
    }
    if (UIText* name = m_nameText.Get()) name->text = model.userName;
    if (UIText* score = m_scoreText.Get()) score->text = std::to_string(model.score);
    if (UIImage* background = m_backgroundImage.Get())
        background->color = model.isMe ? m_myItemColor : m_itemColor;
}
