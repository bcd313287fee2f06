// Input fields: a click starts editing, typed text lands at the caret filtered by the content
// type, and editing ends once with the text on Enter, on a press elsewhere, or on Escape
// (with the text put back).
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

class InputFieldTest : public UIFixture {
protected:
    UIInputField& field = MakeField();
    std::vector<std::string> ended;
    Vec2 at{640, 360};

    UIInputField& MakeField() {
        UIInputField& f = CreateInputField(canvas.gameObject(), "Field", nullptr, "Số");
        f.rectTransform().sizeDelta = {400, 70};
        f.onEndEdit.Add([this](const std::string& s) { ended.push_back(s); });
        return f;
    }
};

TEST_F(InputFieldTest, TypingFillsTheTextAndEnterEndsTheEditingOnce) {
    field.contentType = UIInputField::ContentType::IntegerNumber;
    EXPECT_FALSE(input.IsTextInputActive());
    Tap(at);
    ASSERT_TRUE(field.IsEditing());
    EXPECT_TRUE(input.IsTextInputActive());
    EXPECT_EQ(events.FocusedField(), &field);

    Type("12a");  // the letter is refused
    Type("-");    // a minus sign only in front
    EXPECT_EQ(field.Text(), "12");
    Key(SDL_SCANCODE_BACKSPACE);
    Key(SDL_SCANCODE_HOME);
    Type("-");
    Key(SDL_SCANCODE_END);
    Type("5");
    EXPECT_EQ(field.Text(), "-15");
    EXPECT_EQ(field.textComponent->text, "-15");
    EXPECT_TRUE(ended.empty());

    Key(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field.IsEditing());
    EXPECT_FALSE(input.IsTextInputActive());
    EXPECT_EQ(ended, std::vector<std::string>{"-15"});
    Type("7");  // no longer editing: nothing changes
    EXPECT_EQ(field.Text(), "-15");
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditingAndEscapePutsTheTextBack) {
    Tap(at);
    Type("Hà Nội");
    Key(SDL_SCANCODE_LEFT);
    Key(SDL_SCANCODE_BACKSPACE);  // the "ộ" goes whole, not byte by byte
    EXPECT_EQ(field.Text(), "Hà Ni");
    Tap({100, 100});
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(ended, std::vector<std::string>{"Hà Ni"});

    Tap(at);
    Type(" xyz");
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(field.Text(), "Hà Ni");
    EXPECT_EQ(ended.back(), "Hà Ni");

    // Hiding the field while it is edited ends the editing too.
    Tap(at);
    Type("!");
    field.gameObject().SetActive(false);
    EXPECT_EQ(ended.back(), "Hà Ni!");
    EXPECT_FALSE(input.IsTextInputActive());
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(InputFieldTest, ContentTypesDecideWhichCharactersGoIn) {
    using Type = UIInputField::ContentType;
    struct Case {
        Type type;
        const char* text;
        int at;
        char32_t c;
        bool want;
    } cases[] = {
        {Type::IntegerNumber, "12", 2, U'3', true},
        {Type::IntegerNumber, "12", 0, U'-', true},
        {Type::IntegerNumber, "12", 1, U'-', false},
        {Type::IntegerNumber, "-12", 0, U'5', false},  // nothing before the sign
        {Type::IntegerNumber, "12", 2, U'.', false},
        {Type::DecimalNumber, "12", 2, U'.', true},
        {Type::DecimalNumber, "12", 1, U',', true},
        {Type::DecimalNumber, "1.2", 3, U'.', false},
        {Type::DecimalNumber, "1,2", 3, U'.', false},
        {Type::Standard, "ab", 2, U'ộ', true},
        {Type::Standard, "ab", 2, U'\n', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.at));
        field.contentType = c.type;
        EXPECT_EQ(field.Accepts(c.text, c.at, c.c), c.want);
    }
    field.contentType = Type::Standard;
    field.characterLimit = 3;
    EXPECT_TRUE(field.Accepts("ộa", 2, U'b'));
    EXPECT_FALSE(field.Accepts("ộab", 3, U'c'));
}

}  // namespace
}  // namespace ui_test
