/*
 * Shows and hides a tool by enabling its canvas, whose enabled flag is the one record of whether
 * the tool is open. Update watches the key and the touch gesture, and both end in Toggle. Open
 * registers a back key handler with Input; Close and OnDestroy remove it.
 */
#include "diagnostics/DiagnosticsOpener.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIInputField.h"

using namespace engine;

bool DiagnosticsOpener::IsOpen() const {
    const Canvas* canvas = m_canvas.Get();
    return canvas && canvas->Enabled();
}

void DiagnosticsOpener::Open() {
    Canvas* canvas = m_canvas.Get();
    // Opening an open tool does nothing, so onOpened fires only on a real change.
    if (!canvas || canvas->Enabled()) return;
    canvas->SetEnabled(true);
    TakeBackKey();
    onOpened.Invoke();
}

void DiagnosticsOpener::Close() {
    Canvas* canvas = m_canvas.Get();
    if (!canvas || !canvas->Enabled()) return;
    // Editing ends before the canvas is disabled, and only for a field on this canvas; another
    // tool's field keeps its focus.
    if (EventSystem* events = runtime().FindModule<EventSystem>())
        if (UIInputField* field = events->FocusedField();
            field && Canvas::Of(field->gameObject()) == canvas)
            field->DeactivateInputField();
    canvas->SetEnabled(false);
    ReleaseBackKey();
}

void DiagnosticsOpener::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void DiagnosticsOpener::OnDestroy() { ReleaseBackKey(); }

// While open, the tool is the first to hear the back key, and closes on it; a tool opened
// later is asked before it.
void DiagnosticsOpener::TakeBackKey() {
    // Drops any earlier handler first, so this opener holds one at most.
    ReleaseBackKey();
    Input* input = runtime().FindModule<Input>();
    if (!input) return;
    Ref<DiagnosticsOpener> self(this);
    m_backTaker = input->AddBackTaker([self] {
        DiagnosticsOpener* opener = self.Get();
        // False leaves the press to whoever is asked next.
        if (!opener || !opener->IsOpen()) return false;
        opener->Close();
        return true;
    });
}

void DiagnosticsOpener::ReleaseBackKey() {
    if (Input* input = runtime().FindModule<Input>(); input && m_backTaker)
        input->RemoveBackTaker(m_backTaker);
    m_backTaker = 0;
}

void DiagnosticsOpener::Update() {
    Input* input = runtime().FindModule<Input>();
    if (!input) return;
    if (m_key != Key::Unknown && input->GetKeyDown(m_key)) Toggle();
    FollowGesture();
}

void DiagnosticsOpener::FollowGesture() {
    const Input& input = *runtime().FindModule<Input>();
    std::map<std::int64_t, Vec2> down;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        // The mouse and fingers just lifted do not count towards the hold.
        if (t.fingerId != Touch::kMouseFingerId && t.phase != Touch::Phase::Ended)
            down[t.fingerId] = t.position;
    }
    if (int(down.size()) != m_fingers) {
        m_holdStart.clear();
        m_holdSince = -1.0;
        m_fired = false;
        return;
    }
    const double now = Time().UnscaledTime();
    bool sameFingers = down.size() == m_holdStart.size();
    for (const auto& [id, at] : down) {
        auto start = m_holdStart.find(id);
        // Measured from where the hold began, not from the last frame, so slow drift adds up: with
        // a limit of 40, three steps of 15 one way make 45 and restart the hold.
        if (start == m_holdStart.end() || Vec2::Distance(start->second, at) > m_maxMovement) {
            sameFingers = false;
            break;
        }
    }
    // m_fired is left as it is here, so drifting after the tool has toggled cannot toggle it
    // again; only a change in the number of fingers clears it.
    if (!sameFingers) {  // a new hold begins (or a finger wandered off: it starts again)
        m_holdStart = down;
        m_holdSince = now;
        return;
    }
    if (!m_fired && now - m_holdSince >= m_holdSeconds) {
        m_fired = true;
        Toggle();
    }
}
