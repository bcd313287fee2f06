// The base of the widgets the player presses (UIButton, UIToggle, UIInputField): whether it
// can be used, and how its state shows on its target graphic.
//
// States: Disabled (not `interactable`, or a CanvasGroup above says so), Pressed (a pointer
// pressed on it and is still over it), Highlighted (a pointer is over it), Normal. Each state
// tints the target graphic (colors) and may swap its sprite (sprites; nullptr keeps the
// image's own). While pressed, the children are drawn `pressedContentOffset` canvas units
// away, so labels and icons sink with the pressed face of the game's button skins.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup;
class UIGraphic;
class UIImage;

class UISelectable : public UIBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
        Color pressed{0.86f, 0.86f, 0.86f, 1.f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.6f};
    };
    struct SpriteState {
        SpritePtr highlighted;
        SpritePtr pressed;
        SpritePtr disabled;
    };

    bool interactable = true;
    // The graphic that shows the state; nullptr: the first UIGraphic on this object.
    Ref<UIGraphic> targetGraphic;
    ColorBlock colors;
    SpriteState sprites;
    Vec2 pressedContentOffset;

    // Interactable and allowed by every canvas group above, and active and enabled.
    bool IsInteractable() const;
    State CurrentState() const;
    // Pushes the current state to the target graphic (done on every pointer event and each
    // frame; call it after changing `interactable` to see it at once).
    void ApplyState();
    UIGraphic* TargetGraphic() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

private:
    void FindAround() const;
    // The target graphic as an image (nullptr: it is not one), worked out again only for
    // another graphic or another hierarchy.
    UIImage* ImageOf(UIGraphic* graphic);

    // The first UIGraphic here and the canvas groups here and above (the first of each
    // object), as the hierarchy was at version m_foundVersion.
    mutable std::uint64_t m_foundVersion = 0;
    mutable UIGraphic* m_ownGraphic = nullptr;
    mutable std::vector<const CanvasGroup*> m_groups;
    UIGraphic* m_imageOf = nullptr;
    UIImage* m_image = nullptr;
    std::uint64_t m_imageVersion = 0;
    std::int64_t m_pressingPointer = 0;
    bool m_pressed = false;
    std::vector<std::int64_t> m_inside;  // pointers over it
};

}  // namespace engine
