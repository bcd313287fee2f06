/*
 * Keeps the player's settings, the saved run, the arrow-button layout and the window state in one
 * key-value store. UseStore must supply that store first; without it reads give defaults and
 * writes are dropped. Reads and writes go through Current, and stored values are checked by
 * ValueFault before the run, the layout, the window or a ranged setting is used. A bad value is
 * ignored and logged once, not repaired. Values that belong together are written inside a Batch,
 * because an incomplete group is rejected as a whole when it is read.
 */
#include "game/state/GameStorage.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <span>
#include <sstream>

#include "engine/core/WorldLocal.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameplayStats.h"
#include "localization/LocalizationData.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

// Each world has its own store (the guide's clips play on one in memory).
Prefs* GameStorage::s_store = engine::WorldLocals::Track<Prefs*>(GameStorage::s_store, nullptr);
// Keeps the missing-store error to one log entry until UseStore resets it.
bool GameStorage::s_missingStoreLogged = false;

namespace {
constexpr int kLanguageCount = LocalizationData::kLanguageCount;
// Correct only while Joystick is the last control mode; a mode added after it would be read back
// as out of range.
constexpr int kControlModeCount = int(InGameMenu::ControlMode::Joystick) + 1;

// Keys whose bad value was logged in this session.
std::set<std::string>& LoggedKeys() {
    // One set serves the settings, the run, the layout and the window, and UseStore empties it.
    static std::set<std::string> keys;
    return keys;
}

const char* KindName(Prefs::Kind kind) {
    switch (kind) {
        case Prefs::Kind::Int: return "an integer";
        case Prefs::Kind::Float: return "a number";
        case Prefs::Kind::String: return "a text";
    }
    return "a value";
}

// Why the value under `key` is not of `kind` within [min, max], or "" when it is.
template <typename T>
std::string ValueFault(const Prefs& p, const char* key, Prefs::Kind kind, T min, T max) {
    // The checks go from missing to wrong kind to out of range, since the number can only be read
    // once the kind is known. A flag that holds 2 gives "<key> is 2, outside 0 to 1". NaN and
    // infinity count as outside.
    auto stored = p.KindOf(key);
    if (!stored) return std::string(key) + " is missing";
    if (*stored != kind) return std::string(key) + " holds " + KindName(*stored) + ", not " + KindName(kind);
    T v = kind == Prefs::Kind::Int ? T(p.GetInt(key)) : T(p.GetFloat(key));
    if (std::isfinite(double(v)) && v >= min && v <= max) return "";
    std::ostringstream s;
    s << key << " is " << v << ", outside " << min << " to " << max;
    return s.str();
}
}  // namespace

// ---- Store ---------------------------------------------------------------------------------

void GameStorage::UseStore(Prefs* store) {
    // The store is borrowed, not owned, so the caller must replace it or pass null before
    // destroying it. Both logging memories are reset, so problems in the new store are reported
    // afresh.
    s_store = store;
    s_missingStoreLogged = false;
    LoggedKeys().clear();
}

// Remembers the store it opened, so the destructor closes the batch on that same store even if
// UseStore ran in between. Batches nest: GameController::ResetStatsData holds one while
// ClearGameplayStats opens another.
GameStorage::Batch::Batch() : m_store(Current()) {
    if (m_store) m_store->BeginBatch();
}

GameStorage::Batch::~Batch() {
    if (m_store) m_store->EndBatch();
}

void GameStorage::LogBadValueOnce(const std::string& key, const std::string& what) {
    // Silence goes by key, not by message: a second, different fault under the same key is not
    // logged until the next UseStore.
    if (!LoggedKeys().insert(key).second) return;
    Log::Warning(what);
}

// Returns the store without the missing-store error that Current logs.
Prefs* GameStorage::Store() {
    return s_store;
}

// May return null, so each caller has to test the result.
Prefs* GameStorage::Current() {
    if (!s_store && !s_missingStoreLogged) {
        // Forgot UseStore: the app sets the store before the first scene and clears it after
        // the last; a test that touches settings must set its own.
        s_missingStoreLogged = true;
        Log::Error("GameStorage used with no store set: settings read as defaults, writes dropped");
    }
    return s_store;
}

// Makes no range check. The run's figures are read this way only after SavedRunFault has passed
// them.
int GameStorage::ReadInt(const char* key, int defaultValue) {
    Prefs* p = Current();
    return p ? p->GetInt(key, defaultValue) : defaultValue;
}

// An absent key gives the default silently, as on a first start; a present but unusable value
// gives it with one warning. The stored value stays as it was until the next write.
int GameStorage::ReadIntInRange(const char* key, int defaultValue, int min, int max) {
    Prefs* p = Current();
    if (!p || !p->HasKey(key)) return defaultValue;
    std::string fault = ValueFault<int>(*p, key, Prefs::Kind::Int, min, max);
    if (fault.empty()) return p->GetInt(key);
    LogBadValueOnce(key, "Stored setting ignored: " + fault + "; using " +
                             std::to_string(defaultValue));
    return defaultValue;
}

float GameStorage::ReadFloat(const char* key) {
    Prefs* p = Current();
    return p ? p->GetFloat(key, 0.f) : 0.f;
}

bool GameStorage::ReadBool(const char* key, bool defaultValue) {
    // Only 1 means true: a stored 2 reads as false even when the default is true.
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

// ---- Checks for the stored-settings editor ---------------------------------------------------

std::string GameStorage::RefusalOf(const std::string& key, double value) {
    // Repeats, as data, the limits the readers in this file apply. The two must change together,
    // or the editor would accept a value that the game then ignores. Doubles hold both the integer
    // and the float bounds exactly enough for one table.
    struct Range {
        const char* key;
        double min, max;
    };
    constexpr double kMaxCount = GameplayStats::kMaxCount;
    constexpr double kMaxXY = kMaxArrowCoordinate;
    const Range ranges[] = {
        {KEY_LANGUAGE, 0, kLanguageCount - 1},
        {KEY_AVATAR, 1, std::numeric_limits<int>::max()},
        {KEY_CONTROL_MODE, 0, kControlModeCount - 1},
        {KEY_IS_AUTO_RUN, 0, 1},
        {KEY_IS_UNLOCKED_HEROIC, 0, 1},
        {KEY_ENABLE_MUSIC, 0, 1},
        {KEY_ENABLE_SOUND, 0, 1},
        {KEY_COMPLETED_LEVELS, 0, kMaxCount},
        {KEY_PLAYED_TIME_IN_SECS, 0, GameplayStats::kMaxPlayedTimeInSecs},
        {KEY_LEFT_LIVES, 1, GameplayStats::kMaxLives},
        {KEY_COLLECTED_POWERUPS, 0, kMaxCount},
        {KEY_KILLED_GHOSTS, 0, kMaxCount},
        {KEY_BEING_REVIVED, 0, 1},
        {KEY_IS_HEROIC_MODE, 0, 1},
        {KEY_LEFT_ARROW_XPOS, -kMaxXY, kMaxXY},  {KEY_LEFT_ARROW_YPOS, -kMaxXY, kMaxXY},
        {KEY_RIGHT_ARROW_XPOS, -kMaxXY, kMaxXY}, {KEY_RIGHT_ARROW_YPOS, -kMaxXY, kMaxXY},
        {KEY_UP_ARROW_XPOS, -kMaxXY, kMaxXY},    {KEY_UP_ARROW_YPOS, -kMaxXY, kMaxXY},
        {KEY_DOWN_ARROW_XPOS, -kMaxXY, kMaxXY},  {KEY_DOWN_ARROW_YPOS, -kMaxXY, kMaxXY},
        {KEY_WINDOW_WIDTH, kMinWindow.x, kMaxWindow.x},
        {KEY_WINDOW_HEIGHT, kMinWindow.y, kMaxWindow.y},
        {KEY_WINDOW_FULLSCREEN, 0, 1},
    };
    for (const Range& r : ranges) {
        // The key is a std::string, so this compares the text and not the pointers.
        if (key != r.key) continue;
        if (std::isfinite(value) && value >= r.min && value <= r.max) return "";
        std::ostringstream s;
        s << "the game reads " << key << " from " << r.min << " to " << r.max;
        return s.str();
    }
    // A key with no row has no known range and is not refused.
    return "";
}

// ---- Settings ------------------------------------------------------------------------------

void GameStorage::SetLanguage(int lang) {
    // Stored unchecked; the range is applied when GetLanguage reads it back.
    WriteInt(KEY_LANGUAGE, lang);
}
int GameStorage::GetLanguage() {
    // Valid indices run from 0 to the count less one, so with three languages a stored 3 would
    // read as 0.
    return ReadIntInRange(KEY_LANGUAGE, 0, 0, kLanguageCount - 1);
}

void GameStorage::SetAvatar(int id) {
    WriteInt(KEY_AVATAR, id);
}
int GameStorage::GetAvatar() {
    // Ids start at 1: a missing key or a stored 0 gives 1, and any higher int is returned as
    // stored.
    return ReadIntInRange(KEY_AVATAR, 1, 1, std::numeric_limits<int>::max());
}

void GameStorage::SetIsEnableMusic(bool on) {
    WriteBool(KEY_ENABLE_MUSIC, on);
}
bool GameStorage::IsEnableMusic() {
    // Music and sound both count as on until a choice has been stored.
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
    // Heroic mode stays locked until UnlockHeroicMode has written 1.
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
    return ReadIntInRange(KEY_CONTROL_MODE, 0, 0, kControlModeCount - 1);
}

// ---- Saved run -----------------------------------------------------------------------------

void GameStorage::SetDifficulty(bool isHeroic) {
    // ResetStatsData calls this after clearing the run, which leaves the difficulty as the only
    // run key in the store for LoadGameplayStats to pick up.
    WriteBool(KEY_IS_HEROIC_MODE, isHeroic);
}

void GameStorage::SaveGameplayStats(const GameplayStats& stats) {
    // The seven values must reach the store together: with one key missing, SavedRunFault would
    // reject the whole run.
    Batch batch;
    WriteInt(KEY_COMPLETED_LEVELS, stats.CompletedLevels());
    WriteFloat(KEY_PLAYED_TIME_IN_SECS, stats.PlayedTimeInSecs());
    WriteInt(KEY_LEFT_LIVES, stats.LeftLives());
    WriteInt(KEY_COLLECTED_POWERUPS, stats.CollectedPowerUps());
    WriteInt(KEY_KILLED_GHOSTS, stats.KilledGhosts());
    WriteBool(KEY_BEING_REVIVED, stats.BeingRevived());
    WriteBool(KEY_IS_HEROIC_MODE, stats.IsHeroicMode());
}

// An empty answer means either a sound run or no run at all, and LoadGameplayStats treats both
// alike, since absent keys read as their defaults. Once any figure exists, all seven keys must be
// present and in range.
std::string GameStorage::SavedRunFault() {
    const Prefs* p = Current();
    if (!p) return "";
    // The difficulty alone is what a new run stores before its first save: no saved run.
    const char* figures[] = {KEY_COMPLETED_LEVELS, KEY_PLAYED_TIME_IN_SECS, KEY_LEFT_LIVES,
                             KEY_COLLECTED_POWERUPS, KEY_KILLED_GHOSTS, KEY_BEING_REVIVED};
    bool any = false;
    // A single figure is enough to count as a saved run, so a partly written one is reported
    // instead of passing for none.
    for (const char* key : figures) any = any || p->HasKey(key);
    if (!any) return "";
    using K = Prefs::Kind;
    constexpr int kMaxCount = GameplayStats::kMaxCount;
    for (std::string fault : {
             // All seven checks run before the loop starts, and the first fault in this order is
             // the one returned. Lives start at 1, so a run stored with 0 lives is refused.
             ValueFault<int>(*p, KEY_COMPLETED_LEVELS, K::Int, 0, kMaxCount),
             ValueFault<float>(*p, KEY_PLAYED_TIME_IN_SECS, K::Float, 0.f,
                               GameplayStats::kMaxPlayedTimeInSecs),
             ValueFault<int>(*p, KEY_LEFT_LIVES, K::Int, 1, GameplayStats::kMaxLives),
             ValueFault<int>(*p, KEY_COLLECTED_POWERUPS, K::Int, 0, kMaxCount),
             ValueFault<int>(*p, KEY_KILLED_GHOSTS, K::Int, 0, kMaxCount),
             ValueFault<int>(*p, KEY_BEING_REVIVED, K::Int, 0, 1),
             ValueFault<int>(*p, KEY_IS_HEROIC_MODE, K::Int, 0, 1),
         }) {
        if (!fault.empty()) return fault;
    }
    return "";
}

// Refills the given object in place, so references to it stay valid.
void GameStorage::LoadGameplayStats(GameplayStats& stats) {
    const std::string fault = SavedRunFault();
    if (!fault.empty()) {
        LogBadValueOnce(KEY_COMPLETED_LEVELS,
                        "Saved run ignored: " + fault + "; a new run starts instead");
    }
    // A faulty run is dropped whole, never field by field: valid completed levels beside a missing
    // lives key still load as 0. The difficulty is read either way, because a new run stores it
    // before its first save.
    const bool run = fault.empty();
    stats.SetCompletedLevels(run ? ReadInt(KEY_COMPLETED_LEVELS, 0) : 0);
    stats.SetPlayedTimeInSecs(run ? ReadFloat(KEY_PLAYED_TIME_IN_SECS) : 0.f);
    stats.SetCollectedPowerUps(run ? ReadInt(KEY_COLLECTED_POWERUPS, 0) : 0);
    stats.SetKilledGhosts(run ? ReadInt(KEY_KILLED_GHOSTS, 0) : 0);
    stats.SetBeingRevived(run && ReadBool(KEY_BEING_REVIVED, false));
    // The setter restarts the lives at the difficulty's start value; the saved lives follow.
    stats.SetIsHeroicMode(ReadBool(KEY_IS_HEROIC_MODE, false));
    stats.SetLeftLivesDirect(run ? ReadInt(KEY_LEFT_LIVES, 0) : 0);
    // Raised last, so a listener that looks at the other figures finds them already loaded.
    stats.RaiseLeftLivesChanged();
}

// The difficulty goes too, so a new run's difficulty has to be written after this call. The batch
// keeps a half-deleted run, which would read as faulty, out of the store.
void GameStorage::ClearGameplayStats() {
    Batch batch;
    for (const char* key :
         {KEY_COMPLETED_LEVELS, KEY_PLAYED_TIME_IN_SECS, KEY_LEFT_LIVES, KEY_COLLECTED_POWERUPS,
          KEY_KILLED_GHOSTS, KEY_BEING_REVIVED, KEY_IS_HEROIC_MODE}) {
        Delete(key);
    }
}

// ---- Arrow-button layout -------------------------------------------------------------------

std::string GameStorage::ArrowLayoutFault(bool portrait) {
    // Reports the first coordinate that is missing, not a float or out of bounds. A layout with
    // nothing stored is also a fault here; DidStoreArrowBtnPos separates that case.
    const Prefs* p = Current();
    if (!p) return "";
    const ArrowKeys* set = ArrowKeysOf(portrait);
    // ArrowKeysOf gives a bare pointer and the length comes from kArrowKeys, so the portrait and
    // landscape sets must have the same number of entries.
    for (const ArrowKeys& keys : std::span(set, std::size(kArrowKeys))) {
        for (const char* key : {keys.x, keys.y}) {
            std::string fault = ValueFault<float>(*p, key, Prefs::Kind::Float,
                                                  -kMaxArrowCoordinate, kMaxArrowCoordinate);
            if (!fault.empty()) return fault;
        }
    }
    return "";
}

// True only for a complete, valid layout. Nothing stored gives false silently; a partial or bad
// layout gives false with one warning. Ask this before GetArrowBtnPos, which checks no stored
// value.
bool GameStorage::DidStoreArrowBtnPos(bool portrait) {
    Prefs* p = Current();
    if (!p) return false;
    const ArrowKeys* set = ArrowKeysOf(portrait);
    bool any = false;
    for (const ArrowKeys& keys : std::span(set, std::size(kArrowKeys)))
        any = any || p->HasKey(keys.x) || p->HasKey(keys.y);
    if (!any) return false;
    const std::string fault = ArrowLayoutFault(portrait);
    if (fault.empty()) return true;
    // Logged under the first x key of the set, so one warning stands for the whole layout,
    // whichever coordinate is bad.
    LogBadValueOnce(set[0].x,
                    "Stored button layout ignored: " + fault + "; the buttons keep their places");
    return false;
}

Vec2 GameStorage::GetArrowBtnPos(int dir, bool portrait) {
    // A direction outside the table gives the zero vector, which looks the same as a stored (0,
    // 0).
    if (dir < 0 || dir >= int(std::size(kArrowKeys))) return Vec2::Zero();
    const ArrowKeys& keys = ArrowKeysOf(portrait)[dir];
    return {ReadFloat(keys.x), ReadFloat(keys.y)};
}

// Stores one button. The layout counts as stored only when every direction has both coordinates,
// so a caller has to save them all. A direction outside the table is ignored.
void GameStorage::SetArrowBtnPos(int dir, Vec2 pos, bool portrait) {
    if (dir < 0 || dir >= int(std::size(kArrowKeys))) return;
    const ArrowKeys& keys = ArrowKeysOf(portrait)[dir];
    WriteFloat(keys.x, pos.x);
    WriteFloat(keys.y, pos.y);
}

// ---- Window --------------------------------------------------------------------------------

void GameStorage::SaveWindowState(const WindowState& window) {
    // A size outside the limits writes nothing and keeps the last good state; GetWindowState would
    // reject it anyway, fullscreen flag included.
    if (window.width < kMinWindow.x || window.width > kMaxWindow.x ||
        window.height < kMinWindow.y || window.height > kMaxWindow.y)
        return;
    Batch batch;
    WriteInt(KEY_WINDOW_WIDTH, window.width);
    WriteInt(KEY_WINDOW_HEIGHT, window.height);
    WriteBool(KEY_WINDOW_FULLSCREEN, window.fullscreen);
}

// Gives no value both when none of the three keys exists and when any one is faulty; only the
// second case is logged.
std::optional<GameStorage::WindowState> GameStorage::GetWindowState() {
    const Prefs* p = Current();
    if (!p || !(p->HasKey(KEY_WINDOW_WIDTH) || p->HasKey(KEY_WINDOW_HEIGHT) ||
                p->HasKey(KEY_WINDOW_FULLSCREEN)))
        return std::nullopt;
    // Each later check runs only while no fault is found, so the message names the first bad key
    // in the order width, height, fullscreen.
    std::string fault = ValueFault<int>(*p, KEY_WINDOW_WIDTH, Prefs::Kind::Int, kMinWindow.x, kMaxWindow.x);
    if (fault.empty())
        fault = ValueFault<int>(*p, KEY_WINDOW_HEIGHT, Prefs::Kind::Int, kMinWindow.y, kMaxWindow.y);
    if (fault.empty())
        fault = ValueFault<int>(*p, KEY_WINDOW_FULLSCREEN, Prefs::Kind::Int, 0, 1);
    if (!fault.empty()) {
        LogBadValueOnce(KEY_WINDOW_WIDTH, "Stored window ignored: " + fault + "; using the default size");
        return std::nullopt;
    }
    // All three keys are now known to be integers in range, so these reads need no defaults.
    return WindowState{p->GetInt(KEY_WINDOW_WIDTH), p->GetInt(KEY_WINDOW_HEIGHT),
                       p->GetInt(KEY_WINDOW_FULLSCREEN) == 1};
}
