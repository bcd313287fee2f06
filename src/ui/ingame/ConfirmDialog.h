// The shared message box of the play scene and the main menu: a message with an optional
// title, and either an OK button or Yes and No buttons, each with an optional handler. It
// never touches the game's time scale. Its object stays active; only m_content is shown and
// hidden. Reach it through Instance; each scene's box takes over when that scene loads.
//
//   ConfirmDialog::Instance->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle)
//       .SetYesNoEvent([&] { quit(); }, nullptr);
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "localization/LocalizationData.h"

namespace engine {
class GameObject;
class Runtime;
}
class LocalizationText;

class ConfirmDialog : public engine::Component {
public:
    using TextID = LocalizationData::TextID;
    using Handler = std::function<void()>;
    // The title of a box without one.
    static constexpr TextID kNoTitle = LocalizationData::kNoText;

    static engine::InstanceRef<ConfirmDialog> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::GameObject> m_content;  // the visible box, with its dimmer
    engine::Ref<LocalizationText> m_titleText;  // its object is hidden for a box without title
    engine::Ref<LocalizationText> m_messageText;
    engine::Ref<engine::GameObject> m_okButton;
    engine::Ref<engine::GameObject> m_yesNoButton;  // holds the Yes and No buttons

    // Publishes Instance unless a live box already holds it.
    void Awake() override;

    // Shows the box with `message` and `title` (a negative title, kNoTitle, hides the title).
    // Choose the buttons next with SetYesNoEvent or SetOkEvent.
    ConfirmDialog& Show(TextID message, TextID title);
    // The same with texts of the caller's own (the developer tools, whose texts are not in
    // the game's table); an empty title hides the title.
    ConfirmDialog& ShowText(const std::string& message, const std::string& title);
    // Yes and No buttons with their handlers (either may be empty); forgets the OK handler.
    ConfirmDialog& SetYesNoEvent(Handler yesHandler, Handler noHandler);
    // The OK button with its handler (may be empty); forgets the Yes and No handlers.
    ConfirmDialog& SetOkEvent(Handler okHandler);

    // Each calls its handler, if one is stored, then hides the box. Handlers stay stored
    // until the next setter.
    void OnBtnClicked_Yes();
    void OnBtnClicked_No();
    void OnBtnClicked_Ok();

    bool IsShowing() const;
    // The back key: No when Yes and No are shown, else OK.
    void OnBackPressed();
    // The back key's first readers in either menu: a press that closed a full-screen
    // advertisement belongs to it, and a box that is showing takes the next one. Answers
    // whether the press was so used (the menu then does nothing more with it).
    static bool TakeBackPress(engine::Runtime& runtime);

private:
    void Hide();

    Handler m_yesHandler;
    Handler m_noHandler;
    Handler m_okHandler;
};
