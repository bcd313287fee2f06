// Plays a guide clip: a recording of a small prepared board (scenes/ClipScene.h), replayed in a
// world of its own that a UIWorldView draws into its rectangle of the interface, at that
// rectangle's size. Setting a clip starts it at once; it loops, holding its last frame a moment
// first; it stands still while the player's object is inactive (its dialog hidden). The clip's
// world keeps its own store in memory, so nothing the clip does is stored.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefs;
class Runtime;
class UIWorldView;
struct ReplayFile;
}  // namespace engine

class ClipPlayer : public engine::Component {
public:
    // Set by the scene before the player wakes.
    engine::Ref<engine::UIWorldView> m_view;
    // Builds a clip's scene inside its world (BuildClipScene); throws nothing.
    std::function<void(engine::Runtime& world, const engine::ReplayFile& clip)> m_buildScene;
    float m_holdAtEnd = 1.f;  // real seconds the last frame stays before the clip starts again

    ClipPlayer();
    ~ClipPlayer() override;
    // Plays `clip` from its start (null: nothing).
    void SetClip(std::shared_ptr<const engine::ReplayFile> clip);
    const engine::ReplayFile* Clip() const { return m_clip.get(); }
    // Times the clip has started since it was set (1 while playing it the first time).
    int Starts() const { return m_starts; }
    // Frames of the clip played since its last start.
    int FramesPlayed() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Restart();

    std::shared_ptr<const engine::ReplayFile> m_clip;
    std::unique_ptr<engine::Prefs> m_store;
    float m_pending = 0.f;  // real time not yet played
    float m_held = 0.f;     // real time the last frame has been shown
    int m_starts = 0;
};
