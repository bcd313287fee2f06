// Opens and closes one developer tool drawn on its own canvas: a desktop key, or a touch
// gesture no player makes by chance (a number of fingers held still on the screen for a
// while). Opening shows the tool over whatever scene is running and pauses nothing: the tool
// only takes the pointer where it is drawn, and a field being typed in while it closes stops
// being edited. The back key (Escape) closes the tool opened last before the scene under it
// sees the press, so it does not also pause the game or open the exit question.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace engine {
class Canvas;
}

class DiagnosticsOpener : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::Canvas> m_canvas;  // the tool: shown while enabled
    engine::Key m_key = engine::Key::Unknown;  // Unknown: none
    int m_fingers = 3;                     // fingers held at once (2 or more)
    float m_holdSeconds = 1.5f;            // real time
    float m_maxMovement = 40.f;            // window units a finger may drift while held

    // After the tool has opened.
    engine::Event<> onOpened;

    bool IsOpen() const;
    void Open();
    void Close();
    void Toggle();

    void Update() override;
    void OnDestroy() override;

private:
    void FollowGesture();
    void TakeBackKey();
    void ReleaseBackKey();

    std::map<std::int64_t, engine::Vec2> m_holdStart;  // finger -> where it was when the hold began
    double m_holdSince = -1.0;
    bool m_fired = false;  // this hold has acted; lift the fingers to act again
    int m_backTaker = 0;   // while open: Input's id of the tool's use of the back key
};
