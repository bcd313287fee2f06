// One avatar on the interface: its picture over its frame, a button that reports clicks, and
// a frame that lights up while the button is highlighted. The avatar dialog's buttons and the
// main menu's player picture are AvatarButtons.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class UIImage;
}  // namespace engine

class AvatarButton : public engine::Component {
public:
    // The frame animator's bool parameter, and the states it switches between.
    static constexpr const char* kIsHighlightParameter = "IsHighlight";
    static constexpr const char* kNormalState = "Normal";
    static constexpr const char* kHighlightState = "Highlight";

    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::UIImage> m_avatar;
    engine::Ref<engine::UIImage> m_avatarFrame;
    // Shows the highlight through its bool "IsHighlight": entering its state "Highlight"
    // swaps the frame for its highlighted twin and pops the button, "Normal" undoes both.
    engine::Ref<engine::Animator> m_frameAnimator;
    // How much a highlighted button grows, and in how many real seconds.
    float m_highlightScale = 1.f;
    float m_highlightSeconds = 0.f;

    // Called with this button at each click; none by default.
    std::function<void(AvatarButton&)> ClickHandler;

    int AvatarId() const { return m_avatarId; }
    // Shows the picture and the frame of `id` (from AvatarManager::Instance).
    void SetAvatarId(int id);

    // Bound to the button widget's click.
    void OnBtnClicked();
    void SetHighlight(bool isHighlight);
    // The frame shows its highlighted twin (the animator has entered "Highlight").
    bool IsFrameHighlighted() const { return m_frameHighlighted; }

    void Awake() override;

private:
    void OnFrameState(const std::string& state);
    void ShowFrame();

    int m_avatarId = 0;
    bool m_frameHighlighted = false;
};
