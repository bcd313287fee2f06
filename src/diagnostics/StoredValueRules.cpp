#include "diagnostics/StoredValueRules.h"

#include <cmath>
#include <string_view>

#include "localization/LocalizationData.h"
#include "ui/ingame/InGameMenu.h"

namespace {

// The game's integer keys and what their owners accept. The store's facade (GameStorage) and
// the log console own these keys; the limits come from the enumerations they store.
struct IntRule {
    std::string_view key;
    int min, max;
    const char* what;
};

constexpr int kLastControlMode = int(InGameMenu::ControlMode::Joystick);
constexpr int kLastLanguage = LocalizationData::kLanguageCount - 1;
constexpr int kMaxInt = 2147483647;

constexpr IntRule kIntRules[] = {
    {"KEY_LANGUAGE", 0, kLastLanguage, "the language is 0 (English) or 1 (Vietnamese)"},
    {"KEY_CONTROL_MODE", 0, kLastControlMode, "the control mode is 0 (buttons) or 1 (joystick)"},
    {"KEY_AVATAR", 1, kMaxInt, "avatar ids start at 1"},
    {"KEY_IS_AUTO_RUN", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_IS_UNLOCKED_HEROIC", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_ENABLE_MUSIC", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_ENABLE_SOUND", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_BEING_REVIVED", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_IS_HEROIC_MODE", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"KEY_COMPLETED_LEVELS", 0, kMaxInt, "a count is 0 or more"},
    {"KEY_LEFT_LIVES", 0, kMaxInt, "a count is 0 or more"},
    {"KEY_COLLECTED_POWERUPS", 0, kMaxInt, "a count is 0 or more"},
    {"KEY_KILLED_GHOSTS", 0, kMaxInt, "a count is 0 or more"},
    {"Key_Is_Show_Error", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"Key_Is_Show_Warning", 0, 1, "a switch is 0 (off) or 1 (on)"},
    {"Key_Is_Show_Log", 0, 1, "a switch is 0 (off) or 1 (on)"},
};

}  // namespace

std::string RefusalOfStoredInt(const std::string& key, int value) {
    for (const IntRule& r : kIntRules)
        if (r.key == key && (value < r.min || value > r.max)) return r.what;
    return {};
}

std::string RefusalOfStoredFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) return "the value must be a finite number";
    if (key == "KEY_PLAYED_TIME_IN_SECS" && value < 0.f) return "a play time is 0 or more";
    return {};
}
