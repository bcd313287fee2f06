/*
 * Turns the guide's configuration into tabs and clips with their replays already loaded. Read goes
 * through the tabs and then their items, resolving text names with ReadText and loading each
 * replay, so the first bad entry ends the read and no partial guide is returned. File order is
 * kept, and GuideDialog uses it as the tab and clip index.
 */
#include "ui/frontend/GuideConfig.h"

#include "engine/input/InputRecording.h"
#include "game/state/ConfigReader.h"

using TextID = LocalizationData::TextID;

namespace {

TextID ReadText(const ConfigReader& c, const std::string& field) {
    const std::string name = c.String(field);
    for (int i = 0; i < LocalizationData::kTextCount; ++i)
        if (LocalizationData::GetName(TextID(i)) == name) return TextID(i);
    // Fail throws, so the function needs no return value after a search without a match.
    c.Fail(field, "no text \"" + name + "\" in the text table");
}

}  // namespace

GuideConfig GuideConfig::Read(const ConfigReader& file, const std::string& clipsDir) {
    GuideConfig g;
    const std::vector<ConfigReader> tabs = file.Array("guides");
    if (tabs.empty()) file.Fail("guides", "the guide needs at least one tab");
    for (const ConfigReader& tab : tabs) {
        GuideConfigListItem list;
        list.caption = ReadText(tab, "caption");
        const std::vector<ConfigReader> items = tab.Array("items");
        if (items.empty()) tab.Fail("items", "a tab needs at least one clip");
        for (const ConfigReader& item : items) {
            GuideConfigItem it;
            it.descTextKey = ReadText(item, "descTextKey");
            const std::string path = clipsDir + "/" + item.String("clip") + ".replay";
            std::string error;
            auto clip = engine::LoadReplayFile(path, error);
            if (!clip) item.Fail("clip", error);
            // Held by shared pointer, so copying an item, as GuideDialog does per tab, shares the
            // recording.
            it.clip = std::make_shared<const engine::ReplayFile>(std::move(*clip));
            list.listItems.push_back(std::move(it));
        }
        g.listGuides.push_back(std::move(list));
    }
    return g;
}
