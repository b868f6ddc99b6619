/*
 * Covers rich text parsing, the character filter of input fields, editing with a caret, and the
 * dropdown. The parsing and filter tests call static functions on plain values and need no scene.
 * The field and dropdown tests build widgets in the fixture's scene, inject taps, text and keys,
 * and compare the value, the reported changes and the label that shows them. Labels are tied to
 * their widget by a handle, so the tests resolve it to see what is displayed.
 */
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

namespace engine::test {

namespace {

// Drops the styling and keeps the visible characters, which shows whether a tag was consumed or
// left in as text.
std::string Joined(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) out += r.Text;
    return out;
}

}  // namespace

TEST(RichText, TagsStyleTheirRunsAndUnknownOrBrokenTagsShowAsText) {
    TextRun base;
    base.Size = 20.0f;
    // Each change of style starts a new run, spaces included: "Get ", "3", " ", "hearts", " ",
    // "now", "!" make seven. The last two digits of the colour are its alpha, hex 80 = 128 of 255.
    const auto runs = Text::ParseRichText("Get <b>3</b> <color=#FF000080>hearts</color> <size=40>now</size>!", base);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[1].Text, "3");
    EXPECT_TRUE(runs[1].Bold);
    EXPECT_FALSE(runs[2].Bold);
    EXPECT_EQ(runs[3].Text, "hearts");
    EXPECT_NEAR(runs[3].Tint.r, 1.0f, 1e-4f);
    EXPECT_NEAR(runs[3].Tint.g, 0.0f, 1e-4f);
    EXPECT_NEAR(runs[3].Tint.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(runs[5].Text, "now");
    EXPECT_EQ(runs[5].Size, 40.0f);
    EXPECT_EQ(runs[6].Size, 20.0f);

    struct Case { const char* Source; const char* Shown; };
    // A tag is taken as text if its name or value is not accepted, or if it closes something that
    // is not the innermost open tag. An opening tag without its close is still consumed, as the
    // last row shows: its <b> is gone from the output.
    const std::array<Case, 6> literal{{
        {"a < b", "a < b"},
        {"<u>x</u>", "<u>x</u>"},
        {"<color=nope>x</color>", "<color=nope>x</color>"},
        {"<size=-3>x", "<size=-3>x"},
        {"x</b>", "x</b>"},
        {"<b><i>x</b></i>", "x</b>"},   // crossed tags: the close that does not match shows as text
    }};
    for (const Case& c : literal) {
        SCOPED_TRACE(c.Source);
        EXPECT_EQ(Joined(Text::ParseRichText(c.Source, base)), c.Shown);
    }
}

TEST(RichText, EscapedOutsideTextCannotOpenTags) {
    const std::string name = "<color=red>Bob</color> & co";
    const std::string escaped = Text::EscapeRichText(name);
    const auto runs = Text::ParseRichText("Hi " + escaped, TextRun());
    // A single run proves that no tag in the name was honoured, since a colour change would have
    // split the text.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text, "Hi " + name);
    // Text that already looks like an escape must come back unchanged too, so the ampersand needs
    // escaping as well as the brackets.
    EXPECT_EQ(Joined(Text::ParseRichText(Text::EscapeRichText("&lt;"), TextRun())), "&lt;");
}

TEST(InputFieldRules, ContentTypesAcceptOnlyTheirCharacters) {
    using T = InputField::ContentType;
    // Character is offered for insertion at index At of Current, so a rule can depend on what
    // stands on either side. A digit at 0 in "-5", for example, would make "1-5" and is refused.
    struct Case { const char* Name; T Type; std::u32string Current; int At; char32_t Character; bool Accepted; };
    const std::array<Case, 16> cases{{
        {"pin digit", T::Pin, U"12", 2, U'7', true},
        {"pin letter", T::Pin, U"12", 2, U'a', false},
        {"pin minus", T::Pin, U"", 0, U'-', false},
        {"integer minus first", T::IntegerNumber, U"5", 0, U'-', true},
        {"integer minus later", T::IntegerNumber, U"5", 1, U'-', false},
        {"integer digit before minus", T::IntegerNumber, U"-5", 0, U'1', false},
        {"decimal second dot", T::DecimalNumber, U"1.5", 3, U'.', false},
        {"email letter", T::EmailAddress, U"bob", 3, U'x', true},
        {"email at", T::EmailAddress, U"bob", 3, U'@', true},
        {"email second at", T::EmailAddress, U"bob@x", 5, U'@', false},
        {"email dot first", T::EmailAddress, U"", 0, U'.', false},
        {"email double dot", T::EmailAddress, U"a.", 2, U'.', false},
        {"email plus", T::EmailAddress, U"a", 1, U'+', true},
        {"email space", T::EmailAddress, U"a", 1, U' ', false},
        {"standard newline", T::Standard, U"a", 1, U'\n', false},
        {"standard emoji", T::Standard, U"a", 1, U'\U0001F34E', true},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(InputField::IsValidCharacter(c.Type, c.Current, c.At, c.Character), c.Accepted);
    }
}

class Fields : public UIFixture {
protected:
    // Every call makes its own canvas, with the box covering x 100..400 and y 100..150; taps have
    // to land in there to focus the field. The label is stretched over the box and linked through
    // textComponent.
    InputField& MakeField(InputField::ContentType type) {
        Canvas& canvas = MakeCanvas();
        Image& box = MakeImage(canvas.GetTransform(), "Email", {100, 100, 300, 50});
        InputField& field = box.GetGameObject().AddComponent<InputField>();
        field.contentType = type;
        GameObject& label = GetScene().CreateUIObject("Text", &box.GetTransform());
        RectOf(label).Stretch();
        field.textComponent = Handle<Text>(&label.AddComponent<Text>());
        return field;
    }
};

TEST_F(Fields, TypedTextGoesInAtTheCaretThroughTheFilter) {
    InputField& field = MakeField(InputField::ContentType::EmailAddress);
    std::vector<std::string> changes;
    std::string ended;
    Subscription edited = field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    Subscription endedEdit = field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });

    // No frame is stepped between this text and the tap, so the field must drop text that comes
    // ahead of the press even though it gains focus right after.
    EventSystem::InjectText("ignored while not focused");
    Tap({150.0f, 120.0f});
    EXPECT_TRUE(field.IsFocused());
    EventSystem::InjectText("bob @ example.com");
    // Without its spaces the text has 15 characters. Three steps left put the caret at 12, just
    // after the dot; backspace removes the dot and leaves it at 11, and typing a dot restores the
    // text with the caret at 12 again.
    EventSystem::InjectKey(SDLK_LEFT);
    EventSystem::InjectKey(SDLK_LEFT);
    EventSystem::InjectKey(SDLK_LEFT);
    EventSystem::InjectKey(SDLK_BACKSPACE);
    EventSystem::InjectText(".");
    Step();
    EXPECT_EQ(field.GetText(), "bob@example.com") << "the double dot was refused";
    EXPECT_EQ(field.GetCaretPosition(), 12);
    // The first report already holds the whole filtered text, so a typed chunk is announced once
    // it is in and not letter by letter.
    EXPECT_EQ(changes.front(), "bob@example.com");

    // A press elsewhere ends the edit.
    Tap({600.0f, 500.0f});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "bob@example.com");
}

TEST_F(Fields, LimitPasswordAndLiteralLabel) {
    InputField& field = MakeField(InputField::ContentType::Pin);
    field.characterLimit = 6;
    // The filter has to run before the limit: dropping the "a" and then cutting to six gives
    // "123456", while cutting first would leave only "12345".
    field.SetText("12a3456789");
    EXPECT_EQ(field.GetText(), "123456");

    InputField& secret = MakeField(InputField::ContentType::Password);
    secret.SetText("p<b>");
    // The mask has one star per character and exists in the label only.
    EXPECT_EQ(secret.textComponent.Resolve()->GetText(), "****");
    InputField& plain = MakeField(InputField::ContentType::Standard);
    plain.SetText("<b>hi");
    EXPECT_EQ(Joined(plain.textComponent.Resolve()->BuildRuns(1.0f)), "<b>hi") << "typed tags show as typed";
    // The lone \xC3 is not followed by a continuation byte, so it is dropped while the spaces on
    // both sides of it stay. The complete three-byte sequence at the end is kept.
    plain.SetText("broken \xC3 utf8 \xE2\x82\xAC");
    EXPECT_EQ(plain.GetText(), "broken  utf8 \xE2\x82\xAC");
}

TEST_F(Fields, DropdownOpensItsListOnTopAndPicksAnOption) {
    Canvas& canvas = MakeCanvas();
    Image& box = MakeImage(canvas.GetTransform(), "Language", {100, 400, 200, 40});
    Dropdown& dropdown = box.GetGameObject().AddComponent<Dropdown>();
    GameObject& caption = GetScene().CreateUIObject("Caption", &box.GetTransform());
    RectOf(caption).Stretch();
    dropdown.captionText = Handle<Text>(&caption.AddComponent<Text>());
    dropdown.AddOptions({"English", "Deutsch", "Tiếng Việt"});
    dropdown.itemHeight = 40.0f;
    std::vector<int> picked;
    Subscription pickedValue = dropdown.onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    // Adding options to an empty dropdown shows the first one straight away, without any pick.
    EXPECT_EQ(dropdown.captionText.Resolve()->GetText(), "English");

    Tap({150.0f, 420.0f});
    ASSERT_TRUE(dropdown.IsExpanded());
    // Items hang below the box, 40 units each: the third spans y 280..320.
    Tap({150.0f, 300.0f});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_EQ(dropdown.captionText.Resolve()->GetText(), "Tiếng Việt");

    // A press outside the list closes it without a change.
    Tap({150.0f, 420.0f});
    Tap({700.0f, 50.0f});
    EXPECT_FALSE(dropdown.IsExpanded());
    // Still one entry, so opening and dismissing the list reported nothing.
    EXPECT_EQ(picked.size(), 1u);
    dropdown.SetValue(99);
    EXPECT_EQ(dropdown.GetValue(), 2) << "clamped to the options";
}

}  // namespace engine::test
