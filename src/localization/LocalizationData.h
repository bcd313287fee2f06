// The game's text table: every text the player sees, in English and Vietnamese.
//
// The table is part of the program and never changes. Which language is current, the fonts and
// the refreshing of labels belong to the language manager; this class only answers lookups and
// fills "{0}"-style placeholders.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class LocalizationData {
  public:
    // A language of the table. The value is also what the stored language setting holds.
    enum class LangID : int {
        ENGLISH = 0,
        VIETNAMESE = 1,
    };

    // A text of the table. The values run from 0 without gaps and are stored in scenes and
    // configuration as integers, so new texts go at the end. Callers use a negative value
    // (`kNoText`) to mean "no text".
    enum class TextID : int {
        TEXT_NEW_GAME = 0,
        TEXT_NEXT_LEVEL,
        TEXT_MAIN_MENU,
        TEXT_RESUME,
        TEXT_REVIVE,
        TEXT_VIEW_RESULT,
        TEXT_LIVES,
        TEXT_PROGRESS,
        TEXT_VICTORY,
        TEXT_PAUSE,
        TEXT_FAIL,
        MSG_START_LEVEL,
        MSG_END_LEVEL,
        TEXT_RESULT,
        TEXT_RESULT_LEVELS,
        TEXT_RESULT_TIME,
        TEXT_RESULT_LIVES,
        TEXT_RESULT_POWERUPS,
        TEXT_RESULT_GHOSTS,
        TEXT_OKEY,
        TEXT_RESUME_LEVEL,
        TEXT_EXIT,
        TEXT_EXIT_WARNING,
        TEXT_YES,
        TEXT_NO,
        TEXT_LOADING,
        TEXT_SIGN_IN,
        TEXT_SIGN_IN_FAIL,
        TEXT_SIGN_IN_HINT,
        TEXT_SIGNING_IN,
        TEXT_CHANGE_AVATAR,
        TEXT_CHANGE,
        TEXT_CANCEL,
        TEXT_LEADERBOARD,
        TEXT_GET_LEADERBOARD_FAIL,
        TEXT_TRY_AGAIN,
        TEXT_EMPTY_LEADERBOARD,
        TEXT_CHANGE_CONTROL_LAYOUT,
        TEXT_CHANGE_CONTROL_LAYOUT_DESC,
        TEXT_DONE,
        TEXT_CHOOSE_DIFFICULTY,
        TEXT_NORMAL,
        TEXT_HEROIC,
        TEXT_LOCKED_MODE_TITLE,
        TEXT_LOCKED_MODE_DESC,
        TEXT_GUIDE,
        TEXT_CONTROL,
        TEXT_GHOST,
        TEXT_POWER_UP,
        TEXT_GUIDE_CONTROL,
        TEXT_GUIDE_GHOST_BOUNCER,
        TEXT_GUIDE_GHOST_CONTOURER,
        TEXT_GUIDE_GHOST_DESTROYER,
        TEXT_GUIDE_GHOST_IWB,
        TEXT_GUIDE_PU_BOOST_SPEED,
        TEXT_GUIDE_PU_GHOST_SLOW,
        TEXT_GUIDE_PU_GHOST_STOP,
        TEXT_GUIDE_PU_GHOST_EAT,
        TEXT_CONTROL_MODE,
        TEXT_BUTTONS,
        TEXT_JOYSTICK,
        TEXT_LOCK_CONTROL_LAYOUT_TITLE,
        TEXT_LOCK_CONTROL_LAYOUT_DESC,
        TEXT_LEVEL,
        TEXT_TIP_GAIN_LIFE,
        TEXT_NOTI_GAIN_LIFE,
        TEXT_PRIVACY_POLICY,
        TEXT_ADS_CHANGE,
        TEXT_ADS_REVIVE,
        TEXT_AD_BADGE,
        TEXT_AD_INTERSTITIAL_TITLE,
        TEXT_AD_INTERSTITIAL_LINE,
        TEXT_AD_INTERSTITIAL_ACTION,
        TEXT_AD_REWARDED_HEADING,
        TEXT_AD_REWARDED_REMAINING,
        TEXT_AD_REWARDED_EARNED,
        TEXT_AD_REWARDED_COLLECT,
        TEXT_AD_BANNER_LINE,
    };

    static constexpr int kLanguageCount = 2;
    static constexpr int kTextCount = 78;
    // What a label holds when it shows no text of the table.
    static constexpr TextID kNoText = static_cast<TextID>(-1);

    // The text `textID` in language `langID`; the reference lives for the whole process. Never
    // fails: a language outside the table (a damaged language setting) answers the English
    // text, a negative id (`kNoText`) answers the empty string, and an id past the table answers
    // the empty string with a warning in the log.
    static const std::string& GetText(LangID langID, TextID textID);

    // The identifier's own name ("TEXT_OKEY"), for logs and developer tools; "" outside the
    // table.
    static std::string_view GetName(TextID textID);
    // The text whose identifier is `name` ("TEXT_OKEY"), for configuration files; nothing when
    // no text has that name.
    static std::optional<TextID> FromName(std::string_view name);

    // Composite formatting of a table text: "{0}", "{1}", ... are replaced by the argument of
    // that index, "{{" and "}}" stand for single braces. A placeholder may carry an alignment
    // ("{0,5}" pads on the left to 5 letters, "{0,-5}" on the right) and a format suffix
    // ("{0:D2}"), which is ignored because the arguments arrive already written as text. A
    // placeholder whose index has no argument, and any brace that opens no valid placeholder,
    // is kept exactly as written so that a missing parameter shows instead of vanishing.
    static std::string Format(std::string_view pattern, std::span<const std::string> args);
    static std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
};
