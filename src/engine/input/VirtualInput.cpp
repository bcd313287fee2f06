/*
 * Turns queued press and release reports into per-frame button state, and stores axis values
 * directly without queueing. The Set calls for buttons append to one pending list; BeginFrame
 * drains it in order, updates the set of sources holding each button and raises the down and up
 * flags. The Get calls only read that result, so their answers stay fixed until the next
 * BeginFrame.
 */
#include "engine/input/VirtualInput.h"

#include <unordered_set>

namespace engine {

VirtualInput::VirtualInput(Runtime&) {}

void VirtualInput::BeginFrame(Runtime&) {
    for (auto& [name, b] : m_buttons) b.down = b.up = false;

    // A button changes at most once per latch; a second change of the same button, and every
    // later report for it, waits for the next latch so that the order of reports is kept.
    std::vector<Report> later;
    std::unordered_set<std::string> changed;
    std::unordered_set<std::string> deferred;
    std::vector<Report> reports;
    // Emptying the queue by swap lets the held-back reports become its new start, ahead of
    // whatever is reported afterwards.
    reports.swap(m_pending);
    for (Report& r : reports) {
        if (deferred.count(r.name)) {
            later.push_back(std::move(r));
            continue;
        }
        Button& b = m_buttons[r.name];
        const bool wasHeld = !b.sources.empty();
        const bool holds = b.sources.count(r.source) > 0;
        if (r.press == holds) continue;  // nothing to change for this source
        // Past the check above, a release comes from a source that holds the button, so a count
        // over 1 means another source keeps it held.
        const bool willBeHeld = r.press || b.sources.size() > 1;
        // Press and release queued together: the press is applied now, the release waits one
        // latch. A second source joining or leaving a held button makes no edge and is applied at
        // once.
        if (wasHeld != willBeHeld && changed.count(r.name)) {
            deferred.insert(r.name);
            later.push_back(std::move(r));
            continue;
        }
        if (r.press)
            b.sources.insert(r.source);
        else
            b.sources.erase(r.source);
        if (wasHeld != willBeHeld) {
            changed.insert(r.name);
            (willBeHeld ? b.down : b.up) = true;
        }
    }
    m_pending.swap(later);
}

void VirtualInput::SetButtonDown(const std::string& name, SourceId source) {
    m_pending.push_back({name, source, true});
}

void VirtualInput::SetButtonUp(const std::string& name, SourceId source) {
    m_pending.push_back({name, source, false});
}

void VirtualInput::ReleaseSource(SourceId source) {
    std::set<std::string> names;
    for (const auto& [name, b] : m_buttons)
        if (b.sources.count(source)) names.insert(name);
    // A press still in the queue is in no source set yet; without this pass it would latch after
    // the release and leave the button held.
    for (const Report& r : m_pending)
        if (r.source == source && r.press) names.insert(r.name);
    for (const std::string& name : names) SetButtonUp(name, source);
}

const VirtualInput::Button* VirtualInput::Find(const std::string& name) const {
    auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : &it->second;
}

bool VirtualInput::GetButton(const std::string& name) const {
    const Button* b = Find(name);
    return b && !b->sources.empty();
}

bool VirtualInput::GetButtonDown(const std::string& name) const {
    const Button* b = Find(name);
    return b && b->down;
}

bool VirtualInput::GetButtonUp(const std::string& name) const {
    const Button* b = Find(name);
    return b && b->up;
}

std::vector<std::string> VirtualInput::HeldButtons() const {
    std::vector<std::string> held;
    // The map iterates in key order, which is what makes the result sorted.
    for (const auto& [name, b] : m_buttons)
        if (!b.sources.empty()) held.push_back(name);
    return held;
}

void VirtualInput::SetAxis(const std::string& name, float value) {
    m_axes[name] = value;
}

float VirtualInput::GetAxis(const std::string& name) const {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? 0.f : it->second;
}

}  // namespace engine
