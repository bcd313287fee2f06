/*
 * Turns avatar ids into sprite names and looks these up in the avatar atlas. The getters for the
 * player's own avatar read the stored id, clamp it to the offered range and then take the same
 * path as any other id.
 */
#include "ui/frontend/AvatarManager.h"

#include <algorithm>

#include "engine/render/SpriteAtlas.h"
#include "game/state/GameStorage.h"

using namespace engine;

InstanceRef<AvatarManager> AvatarManager::Instance;

void AvatarManager::Awake() {
    Instance = this;
}

std::string AvatarManager::AvatarName(int id) const {
    static constexpr const char* kPlaceholder = "{0}";
    std::string name = m_atlasNameFormat;
    for (size_t at = name.find(kPlaceholder); at != std::string::npos;
         at = name.find(kPlaceholder, at)) {
        const std::string digits = std::to_string(id);
        name.replace(at, 3, digits);
        // Continues the search behind the inserted digits, so each placeholder is replaced once:
        // "avatar_{0}" with 12 gives "avatar_12".
        at += digits.size();
    }
    return name;
}

SpritePtr AvatarManager::Sprite(const std::string& name) const {
    return m_avatarAtlas && m_avatarAtlas->Has(name) ? m_avatarAtlas->Get(name) : nullptr;
}

SpritePtr AvatarManager::GetAvatar(int id) const {
    return Sprite(AvatarName(id));
}

SpritePtr AvatarManager::GetAvatarBackground(int id) const {
    // Compares the id itself, not its position among the offered ones: with a value of 4, ids up
    // to 4 are round and 5 is square.
    return Sprite(id <= m_roundAvatarCount ? m_roundBackgroundName : m_squareBackgroundName);
}

SpritePtr AvatarManager::GetAvatarBackgroundHighlight(int id) const {
    return Sprite(id <= m_roundAvatarCount ? m_roundHighlightName : m_squareHighlightName);
}

SpritePtr AvatarManager::GetMyAvatar() const {
    return GetAvatar(GetMyAvatarId());
}

SpritePtr AvatarManager::GetMyAvatarBackground() const {
    return GetAvatarBackground(GetMyAvatarId());
}

int AvatarManager::ClampId(int id) const {
    // With no avatars the last index would lie below the first, a range std::clamp must not be
    // given. Otherwise, with first id 1 and 8 avatars, 0 becomes 1 and 20 becomes 8.
    if (m_avatarCount <= 0) return m_firstAvatarIndex;
    return std::clamp(id, m_firstAvatarIndex, LastAvatarIndex());
}

int AvatarManager::GetMyAvatarId() const {
    return ClampId(GameStorage::GetAvatar());
}
