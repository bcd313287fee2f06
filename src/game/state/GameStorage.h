// The one facade over the settings store for the game's settings, the saved run and the
// on-screen arrow-button layout. Every operation is class-wide and reads or writes the store at
// once; nothing is cached, so a value changed elsewhere (the stored-settings editor) is seen at
// the next read.
//
// Encodings, fixed because saved settings and runs must stay readable: a bool is the int 1 or
// 0 and reads as true exactly when the stored int is 1; an enumeration is its int value.
//
// Values are checked where they are read: a setting out of its range reads as its default, a
// saved run that is not whole and valid reads as no saved run, and a button layout that is
// not whole reads as no layout. Each such finding is logged once per key and session; the
// stored value is left as it is until the game writes that key again.
//
// Sections: store - settings - saved run - arrow-button layout.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Prefs;
}
class GameplayStats;

class GameStorage {
public:
    GameStorage() = default;  // holds nothing: every operation is class-wide

    // ---- Store
    // The store every operation acts on; not owned, and must outlive its use (the app sets it
    // at start and clears it before closing the store; tests set their own). With none set,
    // reads answer their defaults and writes are dropped, and the first such use logs an error.
    static void UseStore(engine::Prefs* store);
    // The store in use, or null; for the diagnostic tools that read the store directly.
    static engine::Prefs* Store();
    // The writes made while a Batch lives are committed together when it ends: a process
    // killed meanwhile leaves the store as it was before. Batches nest.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        engine::Prefs* m_store;
    };

    // ---- Settings
    // Interface language, a LocalizationData::LangID value; 0 (English) when never set or
    // not a known language.
    static void SetLanguage(int lang);
    static int GetLanguage();
    // The chosen avatar's id; 1 when never set or below 1.
    static void SetAvatar(int id);
    static int GetAvatar();
    // Music and sound effects; on until first switched off.
    static void SetIsEnableMusic(bool on);
    static bool IsEnableMusic();
    static void SetIsEnableSound(bool on);
    static bool IsEnableSound();
    // Heroic difficulty becomes available for good; only erasing the whole store locks it again.
    static void UnlockHeroicMode();
    static bool IsUnlockHeroicMode();
    // The hero's auto-run; on until first switched off.
    static void SetIsAutoRun(bool on);
    static bool GetIsAutoRun();
    // How the hero is steered, an InGameMenu::ControlMode value; 0 (Buttons) when never set or
    // not a known mode.
    static void SetControlMode(int mode);
    static int GetControlMode();

    // ---- Saved run
    // Stores the difficulty of the run about to be loaded, and nothing else (new-run reset).
    static void SetDifficulty(bool isHeroic);
    // Saves every figure of the run, as one batch (at each level completion, after a revive).
    static void SaveGameplayStats(const GameplayStats& stats);
    // Refills `stats` in place from the saved run. With no saved run (or one that is not
    // whole and valid, which is logged) every figure reads 0 and the difficulty is the stored
    // one. The difficulty goes through its setter (the lives restart at its start lives,
    // subscribers are told), then the saved lives are put back and subscribers are told
    // again: they see two values.
    static void LoadGameplayStats(GameplayStats& stats);
    // Forgets the saved run, as one batch; settings, the Heroic unlock and the button layout
    // stay.
    static void ClearGameplayStats();

    // ---- Arrow-button layout (dir is an ArrowButton::Direction: Left 0, Right 1, Up 2, Down 3)
    // A landscape and a portrait window each have a layout of their own (`portrait`).
    // Whether a whole layout is stored: all eight coordinates, each a finite float within
    // kMaxArrowCoordinate. Anything less reads as no layout (and is logged once).
    static bool DidStoreArrowBtnPos(bool portrait = false);
    // The stored anchored position of that button; a missing coordinate reads 0, and a
    // direction outside the four reads (0, 0).
    static engine::Vec2 GetArrowBtnPos(int dir, bool portrait = false);
    // Stores x, then y; a direction outside the four stores nothing. The pause dialog stores
    // the four buttons under one Batch.
    static void SetArrowBtnPos(int dir, engine::Vec2 pos, bool portrait = false);
    // Far beyond any screen, still small enough for the layout arithmetic.
    static constexpr float kMaxArrowCoordinate = 100000.f;

    // ---- Checks for the stored-settings editor
    // Why the game's reads would not accept `value` under `key` (the ranges above and those of
    // the settings and the saved run), or "" when they would or the key is not the game's.
    static std::string RefusalOf(const std::string& key, double value);

    // ---- Window (desktop): what the player left, used at the next start
    struct WindowState {
        int width = 0;  // the window's size in points while it was not fullscreen
        int height = 0;
        bool fullscreen = false;
    };
    // Stores the three as one batch; a size outside the bounds below stores nothing.
    static void SaveWindowState(const WindowState& window);
    // The stored window, or nothing when none is stored or it is not whole and within
    // kMinWindow..kMaxWindow (logged once).
    static std::optional<WindowState> GetWindowState();
    static constexpr engine::Int2 kMinWindow{160, 120};
    static constexpr engine::Int2 kMaxWindow{7680, 4320};

private:
    static constexpr const char* KEY_LANGUAGE = "KEY_LANGUAGE";
    static constexpr const char* KEY_AVATAR = "KEY_AVATAR";
    static constexpr const char* KEY_IS_AUTO_RUN = "KEY_IS_AUTO_RUN";
    static constexpr const char* KEY_IS_UNLOCKED_HEROIC = "KEY_IS_UNLOCKED_HEROIC";
    static constexpr const char* KEY_CONTROL_MODE = "KEY_CONTROL_MODE";
    static constexpr const char* KEY_ENABLE_MUSIC = "KEY_ENABLE_MUSIC";
    static constexpr const char* KEY_ENABLE_SOUND = "KEY_ENABLE_SOUND";
    static constexpr const char* KEY_COMPLETED_LEVELS = "KEY_COMPLETED_LEVELS";
    static constexpr const char* KEY_PLAYED_TIME_IN_SECS = "KEY_PLAYED_TIME_IN_SECS";
    static constexpr const char* KEY_LEFT_LIVES = "KEY_LEFT_LIVES";
    static constexpr const char* KEY_COLLECTED_POWERUPS = "KEY_COLLECTED_POWERUPS";
    static constexpr const char* KEY_KILLED_GHOSTS = "KEY_KILLED_GHOSTS";
    static constexpr const char* KEY_BEING_REVIVED = "KEY_BEING_REVIVED";
    static constexpr const char* KEY_IS_HEROIC_MODE = "KEY_IS_HEROIC_MODE";
    static constexpr const char* KEY_LEFT_ARROW_XPOS = "KEY_LEFT_ARROW_XPOS";
    static constexpr const char* KEY_LEFT_ARROW_YPOS = "KEY_LEFT_ARROW_YPOS";
    static constexpr const char* KEY_RIGHT_ARROW_XPOS = "KEY_RIGHT_ARROW_XPOS";
    static constexpr const char* KEY_RIGHT_ARROW_YPOS = "KEY_RIGHT_ARROW_YPOS";
    static constexpr const char* KEY_UP_ARROW_XPOS = "KEY_UP_ARROW_XPOS";
    static constexpr const char* KEY_UP_ARROW_YPOS = "KEY_UP_ARROW_YPOS";
    static constexpr const char* KEY_DOWN_ARROW_XPOS = "KEY_DOWN_ARROW_XPOS";
    static constexpr const char* KEY_DOWN_ARROW_YPOS = "KEY_DOWN_ARROW_YPOS";
    static constexpr const char* KEY_LEFT_ARROW_XPOS_PORTRAIT = "KEY_LEFT_ARROW_XPOS_PORTRAIT";
    static constexpr const char* KEY_LEFT_ARROW_YPOS_PORTRAIT = "KEY_LEFT_ARROW_YPOS_PORTRAIT";
    static constexpr const char* KEY_RIGHT_ARROW_XPOS_PORTRAIT = "KEY_RIGHT_ARROW_XPOS_PORTRAIT";
    static constexpr const char* KEY_RIGHT_ARROW_YPOS_PORTRAIT = "KEY_RIGHT_ARROW_YPOS_PORTRAIT";
    static constexpr const char* KEY_UP_ARROW_XPOS_PORTRAIT = "KEY_UP_ARROW_XPOS_PORTRAIT";
    static constexpr const char* KEY_UP_ARROW_YPOS_PORTRAIT = "KEY_UP_ARROW_YPOS_PORTRAIT";
    static constexpr const char* KEY_DOWN_ARROW_XPOS_PORTRAIT = "KEY_DOWN_ARROW_XPOS_PORTRAIT";
    static constexpr const char* KEY_DOWN_ARROW_YPOS_PORTRAIT = "KEY_DOWN_ARROW_YPOS_PORTRAIT";
    static constexpr const char* KEY_WINDOW_WIDTH = "KEY_WINDOW_WIDTH";
    static constexpr const char* KEY_WINDOW_HEIGHT = "KEY_WINDOW_HEIGHT";
    static constexpr const char* KEY_WINDOW_FULLSCREEN = "KEY_WINDOW_FULLSCREEN";

    // The x and y keys of each ArrowButton::Direction, in the enumeration's order.
    struct ArrowKeys {
        const char* x;
        const char* y;
    };
    static constexpr ArrowKeys kArrowKeys[] = {
        {KEY_LEFT_ARROW_XPOS, KEY_LEFT_ARROW_YPOS},
        {KEY_RIGHT_ARROW_XPOS, KEY_RIGHT_ARROW_YPOS},
        {KEY_UP_ARROW_XPOS, KEY_UP_ARROW_YPOS},
        {KEY_DOWN_ARROW_XPOS, KEY_DOWN_ARROW_YPOS},
    };
    static constexpr ArrowKeys kPortraitArrowKeys[] = {
        {KEY_LEFT_ARROW_XPOS_PORTRAIT, KEY_LEFT_ARROW_YPOS_PORTRAIT},
        {KEY_RIGHT_ARROW_XPOS_PORTRAIT, KEY_RIGHT_ARROW_YPOS_PORTRAIT},
        {KEY_UP_ARROW_XPOS_PORTRAIT, KEY_UP_ARROW_YPOS_PORTRAIT},
        {KEY_DOWN_ARROW_XPOS_PORTRAIT, KEY_DOWN_ARROW_YPOS_PORTRAIT},
    };
    static const ArrowKeys* ArrowKeysOf(bool portrait) {
        return portrait ? kPortraitArrowKeys : kArrowKeys;
    }

    static int ReadInt(const char* key, int defaultValue);
    // The int under `key` when it lies in [min, max]; otherwise (once logged) the default.
    static int ReadIntInRange(const char* key, int defaultValue, int min, int max);
    // Why the saved run is not whole and valid, or "" when it is (or when there is none).
    static std::string SavedRunFault();
    static std::string ArrowLayoutFault(bool portrait);
    // Logs `what` about `key` unless it was logged for that key already in this session.
    static void LogBadValueOnce(const std::string& key, const std::string& what);
    static float ReadFloat(const char* key);
    static bool ReadBool(const char* key, bool defaultValue);
    static void WriteInt(const char* key, int value);
    static void WriteFloat(const char* key, float value);
    static void WriteBool(const char* key, bool value);
    static void Delete(const char* key);
    // The store, or null after logging (once) that none is set.
    static engine::Prefs* Current();

    static engine::Prefs* s_store;
    static bool s_missingStoreLogged;
};
