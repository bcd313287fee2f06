// Maps an avatar id to its sprites: the picture, and the round or square frame it is drawn
// over (ids up to `m_roundAvatarCount` are round). The offered ids run from
// `m_firstAvatarIndex` to `m_firstAvatarIndex + m_avatarCount - 1`. Reach it through
// `Instance`; the main menu's scene creates it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteAtlas;
}

class AvatarManager : public engine::Component {
public:
    static engine::InstanceRef<AvatarManager> Instance;

    // --- Configuration (assets/config/avatars.json) -----------------------------------------
    std::shared_ptr<const engine::SpriteAtlas> m_avatarAtlas;
    int m_avatarCount = 0;
    int m_firstAvatarIndex = 1;
    int m_roundAvatarCount = 0;  // the highest id with the round frame
    // "{0}" is replaced by the id in decimal: "avatar_{0}" names "avatar_7".
    std::string m_atlasNameFormat;
    std::string m_roundBackgroundName, m_squareBackgroundName;
    // The frames' highlighted twins, shown while a button is highlighted.
    std::string m_roundHighlightName, m_squareHighlightName;

    void Awake() override;

    // The picture of `id`; nullptr when the atlas has no sprite of that name.
    engine::SpritePtr GetAvatar(int id) const;
    // The frame of `id`, plain or highlighted.
    engine::SpritePtr GetAvatarBackground(int id) const;
    engine::SpritePtr GetAvatarBackgroundHighlight(int id) const;
    // The same for the stored avatar (see GetMyAvatarId).
    engine::SpritePtr GetMyAvatar() const;
    engine::SpritePtr GetMyAvatarBackground() const;

    int LastAvatarIndex() const { return m_firstAvatarIndex + m_avatarCount - 1; }
    // The offered id nearest to `id`.
    int ClampId(int id) const;
    // The stored avatar, clamped to the offered ids: a stored id from an older set of
    // pictures, or a damaged one, shows the nearest picture instead of none.
    int GetMyAvatarId() const;
    // The sprite name of the picture of `id`.
    std::string AvatarName(int id) const;

private:
    engine::SpritePtr Sprite(const std::string& name) const;
};
