/*
 * Answers the game's input questions from whichever source the stored control mode selects, and
 * keeps the stack that decides which panel may react to the back button. The three button queries
 * all go through Ask, which reads the mode through StoredControlMode and then asks either the
 * virtual button registry or the joystick. The lock silences buttons, axes and touches and freezes
 * the pointer position, but the back button ignores it.
 */
#include "game/hero/MyInput.h"

#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/prefs/Prefs.h"
#include "game/hero/MyJoystick.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

// Class-wide, and one per world (the guide's clips play in a world of their own).
bool MyInput::s_isLock = WorldLocals::Track(MyInput::s_isLock, false);
MyInput::ScreenRect MyInput::s_screenRect = WorldLocals::Track(MyInput::s_screenRect);
Vec3 MyInput::s_prevMousePos = WorldLocals::Track(MyInput::s_prevMousePos);
std::vector<Ref<const Object>> MyInput::s_uiPanels = WorldLocals::Track(MyInput::s_uiPanels);

// Pushes and pops must pair up in reverse order: PopUIPanel removes the last entry without
// checking whose it is, and does nothing on an empty stack.
void MyInput::PushUIPanel(const Object* panel) {
    s_uiPanels.emplace_back(panel);
}

void MyInput::PopUIPanel() {
    if (!s_uiPanels.empty()) s_uiPanels.pop_back();
}

bool MyInput::IsTopPanel(const Object* panel) {
    // A null panel is refused first, or it would match a top entry whose Ref is empty.
    if (!panel || s_uiPanels.empty()) return false;
    return s_uiPanels.back().Get() == panel;
}

// With a null panel any back press counts; otherwise only the top panel gets it, so one press does
// not also close the panels beneath.
bool MyInput::GetButtonBackDown(Runtime& runtime, const Object* panel) {
    const Input* input = runtime.FindModule<Input>();
    if (!input || !input->BackPressed()) return false;
    return panel == nullptr || IsTopPanel(panel);
}

int MyInput::StoredControlMode() {
    // Asked several times a frame: the value read is kept while the store holds the same
    // contents, so a mode switched in the pause dialog (or in the stored-settings editor)
    // still counts at the next query.
    static const Prefs* store = nullptr;
    static std::uint64_t revision = 0;
    static int mode = 0;
    const Prefs* now = GameStorage::Store();
    if (!now) return GameStorage::GetControlMode();
    // The store's address is compared as well as its revision, because two different stores can
    // have the same revision number.
    if (now != store || now->Revision() != revision) {
        mode = GameStorage::GetControlMode();
        store = now;
        revision = now->Revision();
    }
    return mode;
}

// The stored number is cast to the enum unchecked, so a value that matches no case falls out of
// the switch and reads as not pressed.
bool MyInput::Ask(Runtime& runtime, const std::string& name, Query query) {
    if (s_isLock) return false;
    switch (InGameMenu::ControlMode(StoredControlMode())) {
        case InGameMenu::ControlMode::Buttons: {
            const VirtualInput* registry = runtime.FindModule<VirtualInput>();
            if (!registry) return false;
            switch (query) {
                case Query::Held:
                    return registry->GetButton(name);
                case Query::Down:
                    return registry->GetButtonDown(name);
                case Query::Up:
                    return registry->GetButtonUp(name);
            }
            return false;
        }
        case InGameMenu::ControlMode::Joystick: {
            // The play scene always holds the joystick; elsewhere no one asks for directions.
            MyJoystick* joystick = MyJoystick::Instance.Get();
            if (!joystick) return false;
            switch (query) {
                case Query::Held:
                    return joystick->GetButton(name);
                case Query::Down:
                    return joystick->GetButtonDown(name);
                case Query::Up:
                    return joystick->GetButtonUp(name);
            }
            return false;
        }
    }
    return false;  // a stored value that is no control mode
}

bool MyInput::GetButton(Runtime& runtime, const std::string& buttonName) {
    return Ask(runtime, buttonName, Query::Held);
}

bool MyInput::GetButtonDown(Runtime& runtime, const std::string& buttonName) {
    return Ask(runtime, buttonName, Query::Down);
}

bool MyInput::GetButtonUp(Runtime& runtime, const std::string& buttonName) {
    return Ask(runtime, buttonName, Query::Up);
}

// Unlike the button queries, this reads the registry whatever the control mode is.
float MyInput::GetAxis(Runtime& runtime, const std::string& axisName) {
    if (s_isLock) return 0.f;
    const VirtualInput* registry = runtime.FindModule<VirtualInput>();
    return registry ? registry->GetAxis(axisName) : 0.f;
}

// Gives the last position seen inside the window while the pointer is outside it, the input is
// locked or there is no input module. In an 800 by 600 window x runs from 0 to just under 800, so
// a pointer at x 800 leaves the previous position in place. The screen rectangle is refreshed even
// under the lock.
Vec3 MyInput::GetMousePosition(Runtime& runtime) {
    const Input* input = runtime.FindModule<Input>();
    const Int2 size = input ? input->WindowSize() : Int2{};
    s_screenRect = {0.f, 0.f, float(size.x), float(size.y)};
    if (!input || s_isLock) return s_prevMousePos;
    const Vec2 p = input->PointerPosition();
    if (p.x >= 0.f && p.x < s_screenRect.width && p.y >= 0.f && p.y < s_screenRect.height)
        s_prevMousePos = {p.x, p.y, 0.f};
    return s_prevMousePos;
}

// True only while the first touch is in its Began phase; a second finger going down is not
// reported. The position is filled in for a touch already in progress too, although the answer is
// then false, and is reset when there is no touch or the input is locked.
bool MyInput::IsTouchDown(Runtime& runtime, Vec2& pos) {
    pos = {};
    const Input* input = runtime.FindModule<Input>();
    if (s_isLock || !input || input->TouchCount() == 0) return false;
    const Touch& first = input->GetTouch(0);
    pos = first.position;
    return first.phase == Touch::Phase::Began;
}
