// Builds the two developer tools from assets/config/diagnostics.json: the log console and the
// stored-settings editor, each on its own canvas above every scene, closed until opened by its
// key or touch gesture, and kept alive across scene loads.
#pragma once

class ConfigReader;
class PlayerPrefsEditorConfig;
class ScreenConsole;
class PlayerPrefsEditor;

namespace engine {
class Runtime;
class SpriteAtlas;
}  // namespace engine

ScreenConsole& BuildScreenConsole(engine::Runtime& runtime, const ConfigReader& console,
                                  const engine::SpriteAtlas& atlas);
PlayerPrefsEditor& BuildPlayerPrefsEditor(engine::Runtime& runtime, const ConfigReader& editor,
                                          const PlayerPrefsEditorConfig& entries,
                                          const engine::SpriteAtlas& atlas);
