// One of the four on-screen arrow buttons of the HUD. In normal play (CanClick) a press reports
// its direction name ("Left", "Right", "Up", "Down") as held to the virtual-input registry and
// the release reports it let go, exactly like the arrow keys do; while the layout is being
// edited (CanDrag) presses report nothing and drags move the button instead. Its place is its
// rectangle's anchored position, which can be stored and is restored when the button first
// runs.
//
// Each button reports under a source of its own, so it and the keyboard may hold the same
// direction at once; a button that is hidden, disabled, destroyed or switched to CanDrag while
// pressed lets its direction go, so no direction stays held with no finger on it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
class SpriteAtlas;
}  // namespace engine
class ConfigReader;

class ArrowButton : public engine::UIBehaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
public:
    // Selects the button's stored position; the values are those of the stored layout keys.
    enum class Direction : int { Left = 0, Right = 1, Up = 2, Down = 3 };
    enum class State : int {
        CanClick = 0,  // normal play: presses are input
        CanDrag = 1,   // layout editing: drags move the button, presses are ignored
    };

    // --- Set by the scene -------------------------------------------------------------------
    // The registry name it reports: the direction name of m_direction.
    std::string Name;
    // Receives "Pressed" and "Normal". Optional.
    engine::Ref<engine::Animator> m_animator;
    // The button's placement; its anchored position is what is dragged, stored and restored.
    engine::Ref<engine::RectTransform> m_rectTransform;
    Direction m_direction = Direction::Left;
    // Which stored layout the button reads and writes: a portrait window's or a landscape
    // one's (set by the play scene's layout when the window changes shape).
    bool m_portrait = false;

    // The registry name of a direction.
    static const char* NameOf(Direction direction);

    // Restores the stored layout, if one was stored.
    void Start() override;
    void OnDisable() override;

    State _State() const { return m_state; }
    // Entering CanDrag lets a held press go first.
    void SetState(State state);

    // Pressed / released: in CanClick the animation trigger and the registry report; in
    // CanDrag nothing happens. The pointer-down and pointer-up events call these.
    virtual void SetDownState();
    virtual void SetUpState();

    // In CanDrag the anchored position follows the pointer: the movement in screen pixels
    // divided by the button's overall x scale (both components by the x scale). No limit
    // keeps the button on the screen.
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

    // Stores the anchored position as this direction's place in the m_portrait layout.
    void StorePos() const;

private:
    engine::VirtualInput* Registry();
    void Release();

    State m_state = State::CanClick;
    bool m_pressed = false;
    engine::VirtualInput::SourceId m_source = 0;  // 0 until the first press
};

// Builds the four arrow buttons as children of `holder` (the HUD's holder of the buttons, an
// interface object under the canvas) from the "arrowButtons" section of the play scene's
// configuration: size ([w, h] canvas units), spriteSet (the atlas set that lists the normal and
// pressed pictures per direction name) and buttons ({Left, Right, Up, Down}, each with anchor
// [x, y] in fractions of the holder, also the button's pivot, and position [x, y] from it).
// Throws ConfigError naming the file and field of a bad value.
void BuildArrowButtons(engine::GameObject& holder, const ConfigReader& config,
                       const engine::SpriteAtlas& atlas);
