#include "game/state/GameStorage.h"

#include <iterator>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameplayStats.h"

using namespace engine;

Prefs* GameStorage::s_store = nullptr;
bool GameStorage::s_missingStoreLogged = false;

// ---- Store ---------------------------------------------------------------------------------

void GameStorage::UseStore(Prefs* store) {
    s_store = store;
    s_missingStoreLogged = false;
}

Prefs* GameStorage::Store() {
    return s_store;
}

Prefs* GameStorage::Current() {
    if (!s_store && !s_missingStoreLogged) {
        // Forgot UseStore: the app sets the store before the first scene and clears it after
        // the last; a test that touches settings must set its own.
        s_missingStoreLogged = true;
        Log::Error("GameStorage used with no store set: settings read as defaults, writes dropped");
    }
    return s_store;
}

int GameStorage::ReadInt(const char* key, int defaultValue) {
    Prefs* p = Current();
    return p ? p->GetInt(key, defaultValue) : defaultValue;
}

float GameStorage::ReadFloat(const char* key) {
    Prefs* p = Current();
    return p ? p->GetFloat(key, 0.f) : 0.f;
}

bool GameStorage::ReadBool(const char* key, bool defaultValue) {
    return ReadInt(key, defaultValue ? 1 : 0) == 1;
}

void GameStorage::WriteInt(const char* key, int value) {
    if (Prefs* p = Current()) p->SetInt(key, value);
}

void GameStorage::WriteFloat(const char* key, float value) {
    if (Prefs* p = Current()) p->SetFloat(key, value);
}

void GameStorage::WriteBool(const char* key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

void GameStorage::Delete(const char* key) {
    if (Prefs* p = Current()) p->DeleteKey(key);
}

// ---- Settings ------------------------------------------------------------------------------

void GameStorage::SetLanguage(int lang) {
    WriteInt(KEY_LANGUAGE, lang);
}
int GameStorage::GetLanguage() {
    return ReadInt(KEY_LANGUAGE, 0);
}

void GameStorage::SetAvatar(int id) {
    WriteInt(KEY_AVATAR, id);
}
int GameStorage::GetAvatar() {
    return ReadInt(KEY_AVATAR, 1);
}

void GameStorage::SetIsEnableMusic(bool on) {
    WriteBool(KEY_ENABLE_MUSIC, on);
}
bool GameStorage::IsEnableMusic() {
    return ReadBool(KEY_ENABLE_MUSIC, true);
}

void GameStorage::SetIsEnableSound(bool on) {
    WriteBool(KEY_ENABLE_SOUND, on);
}
bool GameStorage::IsEnableSound() {
    return ReadBool(KEY_ENABLE_SOUND, true);
}

void GameStorage::UnlockHeroicMode() {
    WriteInt(KEY_IS_UNLOCKED_HEROIC, 1);
}
bool GameStorage::IsUnlockHeroicMode() {
    return ReadBool(KEY_IS_UNLOCKED_HEROIC, false);
}

void GameStorage::SetIsAutoRun(bool on) {
    WriteBool(KEY_IS_AUTO_RUN, on);
}
bool GameStorage::GetIsAutoRun() {
    return ReadBool(KEY_IS_AUTO_RUN, true);
}

void GameStorage::SetControlMode(int mode) {
    WriteInt(KEY_CONTROL_MODE, mode);
}
int GameStorage::GetControlMode() {
    return ReadInt(KEY_CONTROL_MODE, 0);
}

// ---- Saved run -----------------------------------------------------------------------------

void GameStorage::SetDifficulty(bool isHeroic) {
    WriteBool(KEY_IS_HEROIC_MODE, isHeroic);
}

void GameStorage::SaveGameplayStats(const GameplayStats& stats) {
    WriteInt(KEY_COMPLETED_LEVELS, stats.CompletedLevels());
    WriteFloat(KEY_PLAYED_TIME_IN_SECS, stats.PlayedTimeInSecs());
    WriteInt(KEY_LEFT_LIVES, stats.LeftLives());
    WriteInt(KEY_COLLECTED_POWERUPS, stats.CollectedPowerUps());
    WriteInt(KEY_KILLED_GHOSTS, stats.KilledGhosts());
    WriteBool(KEY_BEING_REVIVED, stats.BeingRevived());
    WriteBool(KEY_IS_HEROIC_MODE, stats.IsHeroicMode());
}

void GameStorage::LoadGameplayStats(GameplayStats& stats) {
    stats.SetCompletedLevels(ReadInt(KEY_COMPLETED_LEVELS, 0));
    stats.SetPlayedTimeInSecs(ReadFloat(KEY_PLAYED_TIME_IN_SECS));
    stats.SetCollectedPowerUps(ReadInt(KEY_COLLECTED_POWERUPS, 0));
    stats.SetKilledGhosts(ReadInt(KEY_KILLED_GHOSTS, 0));
    stats.SetBeingRevived(ReadBool(KEY_BEING_REVIVED, false));
    // The setter restarts the lives at the difficulty's start value; the saved lives follow.
    stats.SetIsHeroicMode(ReadBool(KEY_IS_HEROIC_MODE, false));
    stats.SetLeftLivesDirect(ReadInt(KEY_LEFT_LIVES, 0));
    stats.RaiseLeftLivesChanged();
}

void GameStorage::ClearGameplayStats() {
    for (const char* key :
         {KEY_COMPLETED_LEVELS, KEY_PLAYED_TIME_IN_SECS, KEY_LEFT_LIVES, KEY_COLLECTED_POWERUPS,
          KEY_KILLED_GHOSTS, KEY_BEING_REVIVED, KEY_IS_HEROIC_MODE}) {
        Delete(key);
    }
}

// ---- Arrow-button layout -------------------------------------------------------------------

bool GameStorage::DidStoreArrowBtnPos() {
    Prefs* p = Current();
    return p && p->HasKey(KEY_LEFT_ARROW_XPOS);
}

Vec2 GameStorage::GetArrowBtnPos(int dir) {
    if (dir < 0 || dir >= int(std::size(kArrowKeys))) return Vec2::Zero();
    return {ReadFloat(kArrowKeys[dir].x), ReadFloat(kArrowKeys[dir].y)};
}

void GameStorage::SetArrowBtnPos(int dir, Vec2 pos) {
    if (dir < 0 || dir >= int(std::size(kArrowKeys))) return;
    WriteFloat(kArrowKeys[dir].x, pos.x);
    WriteFloat(kArrowKeys[dir].y, pos.y);
}
