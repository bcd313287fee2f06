// The virtual-input registry: named buttons and axes that on-screen controls, the keyboard and
// gamepads report to, and that the game reads without knowing which device acted.
//
// Reach it as `runtime.Module<VirtualInput>()` (or `runtime.Module<Input>().Virtual()`).
//
// Frame rule (one rule for every source):
//   Reports (SetButtonDown / SetButtonUp) are queued and applied at one point of each frame,
//   the latch, which is this module's BeginFrame: it runs after every other module's
//   BeginFrame (Order() is the highest) and before any Start or Update.
//   - A report made before the latch of frame N (keyboard and gamepad events that Input
//     drains in its BeginFrame, or on-screen controls dispatched by a module's BeginFrame)
//     is visible during all of frame N.
//   - A report made after the latch of frame N (an Update, a routine, LateUpdate) is visible
//     during all of frame N+1.
//   So every reader in a frame gets the same answer, whatever the update order.
//   `GetButtonDown` / `GetButtonUp` are true for the one frame whose latch applied the change.
//   A press and a release of one button that arrive between two latches are never lost: the
//   press shows in the first frame (down and held), the release in the next (up).
//
// Several sources may hold one button (the Right arrow key and the on-screen Right button):
// the button is held while any source holds it, and goes up when the last one lets go. A
// source is a number; `kDefaultSource` serves callers that need no distinction.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class VirtualInput : public RuntimeModule {
public:
    using SourceId = std::uint64_t;
    static constexpr SourceId kDefaultSource = 0;
    // The latch runs after every other module's BeginFrame.
    static constexpr int kOrder = std::numeric_limits<int>::max();

    explicit VirtualInput(Runtime& runtime);
    int Order() const override { return kOrder; }
    void BeginFrame(Runtime&) override;

    // --- Buttons ----------------------------------------------------------------------------
    // Reports that `source` presses / releases the named button (applied at the next latch).
    // Pressing twice from one source, or releasing from a source that does not hold the
    // button, changes nothing.
    void SetButtonDown(const std::string& name, SourceId source = kDefaultSource);
    void SetButtonUp(const std::string& name, SourceId source = kDefaultSource);
    // Releases every button `source` holds (an unplugged gamepad, a destroyed widget).
    void ReleaseSource(SourceId source);
    // Held in this frame. A name never reported answers false.
    bool GetButton(const std::string& name) const;
    // Became held / released at this frame's latch.
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    // A fresh source number for a control that needs its own (never kDefaultSource).
    SourceId NewSourceId() { return ++m_lastSourceId; }

    // --- Axes -------------------------------------------------------------------------------
    // Axes are continuous values, not edges: a value set is read back at once, until the next
    // SetAxis. A name never set answers 0.
    void SetAxis(const std::string& name, float value);
    float GetAxis(const std::string& name) const;

    // --- Recording --------------------------------------------------------------------------
    // The buttons held in this frame, sorted by name; and every axis ever set.
    std::vector<std::string> HeldButtons() const;
    const std::map<std::string, float>& Axes() const { return m_axes; }
    // Forgets every report not yet latched (a replay steers the registry alone).
    void DropPendingReports() { m_pending.clear(); }

private:
    struct Button {
        std::set<SourceId> sources;
        bool down = false;  // changed at this frame's latch
        bool up = false;
    };
    struct Report {
        std::string name;
        SourceId source;
        bool press;
    };
    const Button* Find(const std::string& name) const;

    std::map<std::string, Button> m_buttons;
    std::map<std::string, float> m_axes;
    std::vector<Report> m_pending;
    // Sources handed out by NewSourceId start far above the fixed ones Input uses for keys
    // and gamepads.
    SourceId m_lastSourceId = SourceId{1} << 48;
};

}  // namespace engine
