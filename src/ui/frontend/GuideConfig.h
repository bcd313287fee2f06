// The guide's content: one entry per tab, in tab order, each with its clips in viewing order
// and a description per clip. Read from assets/config/guide.json ("guides": [{"caption": TEXT,
// "items": [{"descTextKey": TEXT, "clip": ID}, ...]}, ...]); the clips are assets/clips/ID.replay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localization/LocalizationData.h"

namespace engine {
struct ReplayFile;
}
class ConfigReader;

struct GuideConfigItem {
    LocalizationData::TextID descTextKey = LocalizationData::kNoText;
    std::shared_ptr<const engine::ReplayFile> clip;
};

struct GuideConfigListItem {
    LocalizationData::TextID caption = LocalizationData::kNoText;  // the tab button's label
    std::vector<GuideConfigItem> listItems;                         // at least one
};

struct GuideConfig {
    std::vector<GuideConfigListItem> listGuides;  // at least one

    // Reads the "guides" section of `file` and the clips from `clipsDir`. A tab without
    // clips, an unknown text or a clip file that is missing or damaged throws ConfigError
    // naming the file and the field.
    static GuideConfig Read(const ConfigReader& file, const std::string& clipsDir);
};
