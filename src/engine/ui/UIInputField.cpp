/*
 * Edits a line of UTF-8 held in m_text, with the caret kept as a byte offset. Activation takes the
 * focus and remembers the text; ProcessInput then passes typed and pasted characters through
 * Insert and Accepts, handles deletion and caret keys, and leaves through EndEdit. Refresh alone
 * pushes text, caret and scroll to the text component, so a change of state shows only once it has
 * run.
 */
#include "engine/ui/UIInputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Steps over one whole character: in "éa" (C3 A9 61) it goes from 0 to 2, and PrevBoundary goes
// from 2 back to 0. Both stop at the ends of the string.
int NextBoundary(const std::string& s, int i) {
    int n = int(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && IsContinuation((unsigned char)s[size_t(i)])) ++i;
    return i;
}

int PrevBoundary(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && IsContinuation((unsigned char)s[size_t(i)])) --i;
    return i;
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Splits UTF-8 text into its code points (bytes of broken sequences come out one by one).
std::vector<std::pair<char32_t, std::string>> Decode(const std::string& s) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (int i = 0; i < int(s.size());) {
        int j = NextBoundary(s, i);
        std::string bytes = s.substr(size_t(i), size_t(j - i));
        auto b0 = (unsigned char)bytes[0];
        char32_t c = b0;
        if (bytes.size() == 2) c = char32_t(b0 & 0x1F) << 6;
        if (bytes.size() == 3) c = char32_t(b0 & 0x0F) << 12;
        if (bytes.size() == 4) c = char32_t(b0 & 0x07) << 18;
        // Each further byte adds six bits, highest first: C3 A9 gives 0x03 << 6 = 0xC0, then |
        // 0x29 = 0xE9.
        for (size_t k = 1; k < bytes.size(); ++k)
            c |= char32_t((unsigned char)bytes[k] & 0x3F) << (6 * (bytes.size() - 1 - k));
        out.emplace_back(c, std::move(bytes));
        i = j;
    }
    return out;
}

}  // namespace

void UIInputField::SetText(std::string text) {
    m_text = std::move(text);
    m_caret = std::min(m_caret, int(m_text.size()));
    // The old offset may fall inside a character of the new text: caret 2 in "né" points at the
    // second byte of "é" and steps back to 1.
    while (m_caret > 0 && m_caret < int(m_text.size()) &&
           IsContinuation((unsigned char)m_text[size_t(m_caret)]))
        --m_caret;
    Refresh();
}

void UIInputField::SetCaretPosition(int byteOffset) {
    m_caret = std::clamp(byteOffset, 0, int(m_text.size()));
    while (m_caret > 0 && m_caret < int(m_text.size()) &&
           IsContinuation((unsigned char)m_text[size_t(m_caret)]))
        --m_caret;
    RestartBlink();
    Refresh();
}

// Judges one character against the text as it stands, so a caller adding several must ask again
// after each insertion.
bool UIInputField::Accepts(const std::string& text, int at, char32_t c) const {
    // Control characters are refused for every content type, which keeps line breaks and tabs out
    // of typed and pasted text.
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && CodePoints(text) >= characterLimit) return false;
    if (contentType == ContentType::Standard) return true;
    bool minusInFront = !text.empty() && text[0] == '-';
    bool isDigit = c >= '0' && c <= '9';
    // Nothing may go in front of an existing minus: with "-5", a digit is refused at offset 0 and
    // accepted at 1.
    if (isDigit) return !(at == 0 && minusInFront);
    if (c == '-') return at == 0 && !minusInFront;
    if (contentType == ContentType::DecimalNumber && (c == '.' || c == ',')) {
        bool hasPoint = text.find_first_of(".,") != std::string::npos;
        return !hasPoint && !(at == 0 && minusInFront);
    }
    return false;
}

void UIInputField::Insert(const std::string& utf8) {
    bool changed = false;
    // Unfit characters are dropped singly, not the whole string: "1a2" put into an empty integer
    // field leaves "12". The event fires once, after the last one.
    for (const auto& [c, bytes] : Decode(utf8)) {
        if (!Accepts(m_text, m_caret, c)) continue;
        m_text.insert(size_t(m_caret), bytes);
        m_caret += int(bytes.size());
        changed = true;
    }
    if (changed) {
        RestartBlink();
        onValueChanged.Invoke(m_text);
    }
}

void UIInputField::ActivateInputField() {
    if (m_editing || !IsInteractable()) return;
    m_editing = true;
    m_textAtStart = m_text;
    m_caret = int(m_text.size());
    m_scrollX = 0.f;
    // The focus moves before text input starts, so a field that stops text input while losing the
    // focus cannot leave it off for this one.
    if (auto* es = runtime().FindModule<EventSystem>()) es->SetFocusedField(this);
    if (auto* in = runtime().FindModule<Input>()) in->StartTextInput();
    RestartBlink();
    Refresh();
}

void UIInputField::DeactivateInputField() {
    EndEdit(false);
}

void UIInputField::EndEdit(bool revert) {
    if (!m_editing) return;
    // Cleared before anything is called, so a listener or focus change that leads back here
    // returns at once and onEndEdit fires once per edit.
    m_editing = false;
    m_composition.clear();
    // Restoring the text does not fire onValueChanged; listeners get the restored text from
    // onEndEdit.
    if (revert) m_text = m_textAtStart;
    m_caret = std::min(m_caret, int(m_text.size()));
    auto* es = runtime().FindModule<EventSystem>();
    // Text input is stopped only by the field that still has the focus; if another field has taken
    // it, that one still needs the input.
    if (es && es->FocusedField() == this) {
        es->SetFocusedField(nullptr);
        if (auto* in = runtime().FindModule<Input>()) in->StopTextInput();
    }
    Refresh();
    onEndEdit.Invoke(m_text);
}

void UIInputField::ProcessInput(Input& in) {
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    // Typed text goes in before the keys are handled, so a Backspace in the same frame removes the
    // last character typed, and Enter ends with the new text included.
    for (const std::string& typed : in.TextTyped()) Insert(typed);
    m_composition = in.Composition();
    bool ctrl = in.GetKey(Key::LeftCtrl) || in.GetKey(Key::RightCtrl);
    // SDL's clipboard belongs to its video subsystem, so it is left alone when that was not
    // started. The returned string is ours and must go back through SDL_free.
    if (ctrl && in.GetKeyDown(Key::V) && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
            Insert(clip);
            SDL_free(clip);
        }
    }
    bool edited = false;
    if (in.GetKeyDownOrRepeat(Key::Backspace) && m_caret > 0) {
        int from = PrevBoundary(m_text, m_caret);
        m_text.erase(size_t(from), size_t(m_caret - from));
        m_caret = from;
        edited = true;
    }
    if (in.GetKeyDownOrRepeat(Key::Delete) && m_caret < int(m_text.size())) {
        int to = NextBoundary(m_text, m_caret);
        m_text.erase(size_t(m_caret), size_t(to - m_caret));
        edited = true;
    }
    if (edited) {
        RestartBlink();
        onValueChanged.Invoke(m_text);
    }
    // Keys move a copy first, so the blink restarts only when the caret really ends up elsewhere;
    // Left at offset 0 changes nothing.
    int caret = m_caret;
    if (in.GetKeyDownOrRepeat(Key::Left)) caret = PrevBoundary(m_text, caret);
    if (in.GetKeyDownOrRepeat(Key::Right)) caret = NextBoundary(m_text, caret);
    if (in.GetKeyDown(Key::Home)) caret = 0;
    if (in.GetKeyDown(Key::End)) caret = int(m_text.size());
    if (caret != m_caret) {
        m_caret = caret;
        RestartBlink();
    }
    if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter)) {
        EndEdit(false);
        return;
    }
    if (in.GetKeyDown(Key::Escape)) {
        EndEdit(true);
        return;
    }
    Refresh();
    if (UIText* t = textComponent.Get()) {
        if (const RectTransform* rt = t->FindRectTransform()) {
            RectF r = rt->ScreenRect();
            if (auto* renderer = runtime().FindModule<Renderer>()) {
                // Both corners are converted before subtracting, so the width and height are in
                // points too.
                Vec2 a = renderer->PixelsToPoints({r.x, r.y});
                Vec2 b = renderer->PixelsToPoints({r.x + r.w, r.y + r.h});
                IntRect area{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
                in.SetTextInputRect(area);
            }
        }
    }
}

// Puts the blink back at its visible half, so the caret stays lit while the user types or moves
// it.
void UIInputField::RestartBlink() {
    m_blinkStart = Time().UnscaledTime();
}

void UIInputField::Refresh() {
    if (UIText* p = placeholder.Get()) p->SetEnabled(m_text.empty());
    UIText* t = textComponent.Get();
    if (!t) return;
    t->clipToRect = true;
    if (!m_editing) m_composition.clear();
    // Text a phone keyboard or input method is still composing shows at the caret.
    t->text = m_text;
    // Insert throws beyond the end of the string, so whatever shortens m_text must also bring
    // m_caret within 0..size. The composition goes only into the shown text, never into m_text.
    t->text.insert(size_t(m_caret), m_composition);
    int shownCaret = m_caret + int(m_composition.size());
    if (!m_editing) {
        m_scrollX = 0.f;
        t->SetCaret(-1, false, caretColor);
        t->SetScrollX(0.f);
        return;
    }
    double phase = caretBlinkPeriod > 0.f
                       ? std::fmod(Time().UnscaledTime() - m_blinkStart, double(caretBlinkPeriod))
                       : 0.0;
    // With a period of 1 the caret shows for the first half second and hides for the second.
    bool visible = phase < caretBlinkPeriod * 0.5;
    // Keep the caret inside the rectangle, a little in from its right edge.
    float caretX = t->CaretOffset(shownCaret);
    float width = t->FindRectTransform() ? t->FindRectTransform()->Rect().w : 0.f;
    const float margin = 4.f;
    // With a width of 200 and no scroll, a caret at 250 passes 196, so the scroll becomes 54 and
    // the caret shows at 196. Moving it back to 30 then sets the scroll to 30, with the caret at
    // the left edge.
    if (caretX - m_scrollX > width - margin) m_scrollX = caretX - width + margin;
    if (caretX - m_scrollX < 0.f) m_scrollX = caretX;
    m_scrollX = std::max(0.f, m_scrollX);
    t->SetScrollX(m_scrollX);
    t->SetCaret(shownCaret, visible, caretColor);
}

void UIInputField::Start() {
    Refresh();
}

void UIInputField::OnDisable() {
    EndEdit(false);
    UISelectable::OnDisable();
}

void UIInputField::LateUpdate() {
    UISelectable::LateUpdate();
    // Repeated here so the blink advances without any input.
    Refresh();
}

void UIInputField::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Has to precede SetCaretPosition, because starting an edit puts the caret at the end of the
    // text.
    ActivateInputField();
    UIText* t = textComponent.Get();
    const RectTransform* rt = t ? t->FindRectTransform() : nullptr;
    // Without a text component the click still starts editing; only placing the caret is left out.
    if (!rt) return;
    Vec2 local = rt->ScreenToLocal(e.position);
    SetCaretPosition(t->ByteIndexAt(local.x - rt->Rect().x + m_scrollX));
}

}  // namespace engine
