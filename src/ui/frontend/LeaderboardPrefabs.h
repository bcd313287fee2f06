// Builds the leaderboard popup of the main menu from assets/config/leaderboard.json: a popup
// ("popup": size and pop-in) with its title and close button ("closeButton"), the scrolling
// list ("list": a placed box, the rows' "itemSize", "spacing", "padding" [left, top, right,
// bottom] and "wheelStep"), the slot of the pinned own row below it ("myItem") and, over the
// list, the loading indicator ("loading": a spinner and its caption), the failure panel
// ("failed": message and try-again button) and the empty-leaderboard panel ("empty": picture
// and message).
//
// A row ("item") is drawn on a sliced "background" tinted "itemColor", or "myItemColor" for
// the player's own; the rank text and the medal ("medals": the sprites of ranks 1 to 3) share
// the left end, the name follows, the score with its "scoreIcon" closes the row. Rows of the
// list take no clicks; the pinned row does.
//
// Bad values throw ConfigError naming the file and the field. The popup is built closed; the
// main menu opens it, and its first opening fetches the leaderboard.
#pragma once

#include "engine/core/Runtime.h"

namespace engine {
class GameObject;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;
class LeaderboardListView;

// The row prefab, from the "item" section.
engine::Prefab LeaderboardItemPrefab(const ConfigReader& item, const engine::SpriteAtlas& atlas);
// The popup as a full-screen child of `canvasRoot`, closed, from the whole file. Answers the
// list view; its `m_leaderboardPopup` is the popup's object.
LeaderboardListView& BuildLeaderboardPopup(engine::GameObject& canvasRoot,
                                           const ConfigReader& leaderboardFile,
                                           const engine::SpriteAtlas& atlas);
