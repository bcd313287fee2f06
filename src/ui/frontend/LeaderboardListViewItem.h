// One row of the leaderboard: the rank (a medal for the first three places, "#12" below
// them), the player's name and score, and a background whose colour marks the player's own
// row. The rows of the list and the pinned row outside it are all drawn by UpdateView.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "services/LeaderboardItemModel.h"

namespace engine {
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

class LeaderboardListViewItem : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::UIText> m_rankText, m_nameText, m_scoreText;
    engine::Ref<engine::UIImage> m_medalImage;
    engine::Ref<engine::UIImage> m_backgroundImage;
    engine::Color m_itemColor, m_myItemColor;
    // The medals of ranks 1, 2 and 3, in that order.
    std::vector<engine::SpritePtr> m_medalSprites;
    engine::Ref<engine::UIButton> m_button;

    // The row the item shows; none before the first UpdateView.
    const std::optional<LeaderboardItemModel>& ItemModel() const { return m_itemModel; }
    void UpdateView(const LeaderboardItemModel& model);

private:
    std::optional<LeaderboardItemModel> m_itemModel;
};
