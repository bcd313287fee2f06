// A one-line text entry: clicking it starts editing (text input on, so phones show their
// keyboard), typed text goes in at the caret, and editing ends with Enter, with a press
// anywhere else, when the field is disabled or hidden, or when another field takes the
// focus; then `onEndEdit` fires with the text. Escape ends editing too, putting back the
// text the editing began with.
//
// The text is shown by `textComponent` (a UIText, usually a child inside the field's
// background image), drawn as one line from the left with the caret and scrolled to keep the
// caret in view; `placeholder` (optional) shows while the text is empty.
//
// Keys while editing: Backspace, Delete, Left, Right, Home, End, Enter / keypad Enter,
// Escape, Ctrl+V (paste).
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/UISelectable.h"

namespace engine {

class Input;
class UIText;

class UIInputField : public UISelectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,       // any text without line breaks
        IntegerNumber,  // digits, with a minus sign only in front
        DecimalNumber,  // digits, a minus sign only in front, one '.' or ','
    };

    ContentType contentType = ContentType::Standard;
    // The most characters (code points) the text may hold; 0: no limit.
    int characterLimit = 0;
    Ref<UIText> textComponent;
    Ref<UIText> placeholder;
    Color caretColor{0.17f, 0.11f, 0.18f, 1.f};
    float caretBlinkPeriod = 1.f;  // seconds of real time for one on-off blink

    // After each change made by typing or deleting.
    Event<const std::string&> onValueChanged;
    // When editing ends, with the text as it then stands.
    Event<const std::string&> onEndEdit;

    const std::string& Text() const { return m_text; }
    // Sets the text as it stands, without events (the text is not filtered).
    void SetText(std::string text);

    bool IsEditing() const { return m_editing; }
    void ActivateInputField();
    // Ends editing (and fires onEndEdit) if editing.
    void DeactivateInputField();
    void SetCaretPosition(int byteOffset);

    // Whether `c` (a code point) may be typed at byte offset `at` of `text`.
    bool Accepts(const std::string& text, int at, char32_t c) const;

    // Reads this frame's typed text and editing keys (the event system calls it each frame
    // while this field has the focus).
    void ProcessInput(Input& input);

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void Insert(const std::string& utf8);
    void EndEdit(bool revert);
    void Refresh();
    void RestartBlink();

    std::string m_text;
    std::string m_textAtStart;
    std::string m_composition;
    int m_caret = 0;
    bool m_editing = false;
    double m_blinkStart = 0.0;
    float m_scrollX = 0.f;
};

}  // namespace engine
