// Recording and replaying what a world is played with: the virtual-input registry's state in
// every frame, the interface buttons pressed, and the frame times. A world is deterministic from
// its seed, its configuration and these, so a recording replays a run frame for frame.
//
// `ReplayFile` is the file's content; `ReadReplay` / `WriteReplay` turn it into text and back
// (the format is written down in docs/REPLAY.md). `InputRecording` is the module that fills one
// while the world is played (Record) or plays one back into the registry (Play).
//
// Frame rule: in Record mode the module samples the registry in its LateFrame (the latched state
// every reader of the frame saw). In Play mode its BeginFrame runs just before the registry's
// latch: it drops every report made since the last latch (nothing but the recording steers the
// world) and reports what turns the held buttons into the recorded ones, so the latch shows the
// same held buttons and the same down / up edges as in the recorded frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

struct ReplayFrame {
    float deltaTime = 0.f;           // real seconds the frame took
    std::vector<std::string> held;   // registry buttons held in the frame, sorted
    std::vector<std::string> presses;  // interface buttons pressed in the frame, by object path
    std::map<std::string, float> axes;  // registry axes that changed since the frame before
    bool back = false;               // the back key went down in the frame
    bool focusLost = false;          // the window lost the input focus in the frame
};

struct ReplayFile {
    static constexpr int kFormatVersion = 1;
    std::string gameVersion;
    std::uint32_t seed = 0;
    // What the run was set up with, beyond the seed, as name and value: switches of the command
    // line and the digests of the configuration files. The program that wrote the file decides
    // the names; this file only keeps them in order.
    std::vector<std::pair<std::string, std::string>> settings;
    // The stored settings the run started from: kind ('i', 'f', 's'), key, value as text.
    struct StoredValue {
        char kind = 'i';
        std::string key;
        std::string value;
    };
    std::vector<StoredValue> store;
    std::vector<ReplayFrame> frames;
    std::uint64_t finalHash = 0;  // the world's state hash after the last frame

    // The value of a setting, or null.
    const std::string* Setting(const std::string& name) const;
};

// The file's text.
std::string WriteReplay(const ReplayFile& replay);
// Parses a file's text. On a damaged, truncated or unknown file answers nullopt and sets
// `error` to what is wrong, with the line number.
std::optional<ReplayFile> ReadReplay(const std::string& text, std::string& error);
// Reads / writes a file. Errors name the file.
std::optional<ReplayFile> LoadReplayFile(const std::string& path, std::string& error);
bool SaveReplayFile(const std::string& path, const ReplayFile& replay, std::string& error);

// FNV-1a steps, to extend a hash with more of a world's state.
std::uint64_t HashBytes(std::uint64_t hash, const void* data, std::size_t size);
template <typename T>
std::uint64_t HashValue(std::uint64_t hash, const T& value) {
    return HashBytes(hash, &value, sizeof value);
}
inline constexpr std::uint64_t kHashSeed = 1469598103934665603ull;

class InputRecording : public RuntimeModule {
public:
    enum class Mode { Off, Record, Play };
    // Just before the registry's latch, after every other module's BeginFrame.
    static constexpr int kOrder = std::numeric_limits<int>::max() - 1;

    explicit InputRecording(Runtime& runtime);
    int Order() const override { return kOrder; }
    void BeginFrame(Runtime&) override;
    void LateFrame(Runtime&) override;

    // Starts filling `Recorded()` from the next frame on.
    void StartRecording();
    // Plays `replay`'s frames from the next frame on. `pressButton` presses the interface
    // button at an object path and answers false when there is none.
    void StartPlaying(ReplayFile replay,
                      std::function<bool(Runtime&, const std::string& path)> pressButton);
    Mode CurrentMode() const { return m_mode; }

    // The real seconds the coming frame is run with: `measured` while recording (and noted),
    // the recorded time while playing.
    float FrameTime(float measured);
    // An interface button was pressed by the player (or the bot) in this frame.
    void NotePress(const std::string& path);

    // Record mode: the frames so far. Play mode: the file being played.
    const ReplayFile& Recorded() const { return m_file; }
    ReplayFile& Recorded() { return m_file; }
    // Frames run since recording or playing started.
    int FramesDone() const { return m_frame; }
    // Play mode: every recorded frame has run.
    bool PlaybackFinished() const { return m_mode == Mode::Play && m_frame >= int(m_file.frames.size()); }

private:
    Runtime& m_runtime;
    Mode m_mode = Mode::Off;
    ReplayFile m_file;
    std::function<bool(Runtime&, const std::string&)> m_pressButton;
    int m_frame = 0;  // frames begun
    float m_pendingTime = 0.f;
    std::vector<std::string> m_pendingPresses;
    std::map<std::string, float> m_lastAxes;
    bool m_warnedMissingButton = false;
};

// The object path of `object` ("Canvas/StartLevelDialog/StartButton"): names from its root.
std::string ObjectPath(const GameObject& object);
// The first live object at `path` whose whole chain of parents is active, or null.
GameObject* FindActiveObjectAtPath(const Runtime& runtime, const std::string& path);

}  // namespace engine
