/*
 * Checks a label's handling of its text: which sprite names its tags hold, how many characters it
 * counts and shows, and which named glyphs its sheet lacks. The tag reader is static and tested
 * from a table without a runtime; the rest works on a label built by the fixture.
 */
#include "engine/ui/rich_text_label.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite_sheet.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::RichTextLabel;

struct SpriteTagCase {
    const char* text;
    std::vector<std::string> names;
};

void PrintTo(const SpriteTagCase& c, std::ostream* os) {
    *os << veyran::testing::Quoted(c.text);
}

class SpriteTagNamesTest : public ::testing::TestWithParam<SpriteTagCase> {};

TEST_P(SpriteTagNamesTest, ReadsTheGlyphNameOfEverySpriteTag) {
    EXPECT_EQ(RichTextLabel::SpriteTagNames(GetParam().text), GetParam().names);
}

// Quotes around a name are optional. A tag with an empty name gives no entry, and neither does one
// that ends without its closing bracket.
INSTANTIATE_TEST_SUITE_P(Texts, SpriteTagNamesTest,
                         ::testing::Values(SpriteTagCase{"no tags at all", {}},
                                           SpriteTagCase{"Press <sprite name=\"A\"> now", {"A"}},
                                           SpriteTagCase{"<sprite name=Unquoted>", {"Unquoted"}},
                                           SpriteTagCase{"<sprite name=\"A\"> or <sprite name=\"B\">",
                                                         {"A", "B"}},
                                           SpriteTagCase{"<sprite name=\"\"> is nameless", {}},
                                           SpriteTagCase{"<sprite name=\"A\"", {}}));

class RichTextLabelTest : public veyran::testing::RuntimeTest {
protected:
    RichTextLabel* label = engine::GameObject::Create("Prompt")->AddComponent<RichTextLabel>();
};

TEST_F(RichTextLabelTest, StoresTheTextExactlyAsSetTagsIncluded) {
    label->SetText("<color=#FF0000FF>Go</color> {0}");
    EXPECT_EQ(label->text(), "<color=#FF0000FF>Go</color> {0}");
}

TEST_F(RichTextLabelTest, CountsWholeCharactersAndShowsThemAllUntilLimited) {
    label->SetText("\u0645\u0631\u062d\u0628\u0627 ok");  // five two-byte letters, a space, two more
    // Characters are counted, not bytes: 5 + 1 + 2 = 8, where the UTF-8 text takes 13 bytes.
    EXPECT_EQ(label->characterCount(), 8);
    // Only a lower bound is checked, so the limit a new label starts with may be any number that
    // hides nothing.
    EXPECT_GE(label->maxVisibleCharacters(), label->characterCount());
    label->SetMaxVisibleCharacters(3);
    EXPECT_EQ(label->maxVisibleCharacters(), 3);
    // A negative limit is clamped to 0, which shows no characters.
    label->SetMaxVisibleCharacters(-2);
    EXPECT_EQ(label->maxVisibleCharacters(), 0);
}

TEST_F(RichTextLabelTest, GlyphsMissingFromTheSheetAreReported) {
    auto* sheet = engine::Assets::Create<engine::SpriteSheet>("Gamepad");
    // The glyph is given a name but no sprite; that is enough for it not to count as missing
    // below.
    sheet->AddGlyph("ButtonSouth");
    label->SetText("<sprite name=\"ButtonSouth\"> jump, <sprite name=\"ButtonEast\"> dodge");

    // The sheet exists but has not been given to the label yet, so both names are reported, in
    // text order.
    EXPECT_EQ(label->MissingInlineSprites(), (std::vector<std::string>{"ButtonSouth", "ButtonEast"}));
    label->SetSpriteAsset(sheet);
    EXPECT_EQ(label->MissingInlineSprites(), std::vector<std::string>{"ButtonEast"});
}

TEST_F(RichTextLabelTest, ADestroyedSheetReadsAsNoSheet) {
    auto* sheet = engine::Assets::Create<engine::SpriteSheet>("Keyboard");
    sheet->AddGlyph("Space");
    label->SetSpriteAsset(sheet);
    label->SetText("<sprite name=\"Space\">");
    // The label still refers to the sheet when it is unloaded. It must then behave as if none had
    // been set, so the name the sheet held is missing again; the local pointer is not used past
    // this line.
    runtime->assets().Unload(sheet);

    EXPECT_FALSE(label->spriteAsset());
    EXPECT_EQ(label->MissingInlineSprites(), std::vector<std::string>{"Space"});
}

}  // namespace
