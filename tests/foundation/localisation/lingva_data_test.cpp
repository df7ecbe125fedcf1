/*
 * Checks how stored lines become the text a label shows: choosing the line of a language,
 * colouring highlights, replacing action ids in sprite tags with the device's glyph names, and
 * reversing text for Arabic. GetLine runs the first three together, while the parameterised suites
 * call the static CheckForSprites and ReverseText directly with one input each. Global references
 * and config are created only by the tests that need them, because their absence is a case of its
 * own.
 */
#include "foundation/localisation/lingva_data.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using Corvo::Lingva::LingvaLine;
using engine::LogLevel;

class LingvaDataTest : public veyran::testing::RuntimeTest {
protected:
    // Takes the lines by value so that a test can pass a braced list, which is then moved into the
    // asset. An empty list is valid and gives an asset with no line in any language.
    LingvaData* Text(std::vector<LingvaLine> lines) {
        return engine::Assets::Create<LingvaData>("Text", std::move(lines));
    }
    // Sets the highlight colour only; a test that needs input devices has to fill the slots
    // itself.
    GlobalReferences* Globals(engine::Color important) {
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->importantTextColor = important;
        return globals;
    }
};

TEST_F(LingvaDataTest, GivesTheFirstLineOfTheCurrentLanguage) {
    // French has two lines on purpose: the first in list order wins, so "Salut" is not returned.
    LingvaData* text = Text({{LingvaLanguage::English, "Hello"},
                             {LingvaLanguage::French, "Bonjour"},
                             {LingvaLanguage::French, "Salut"}});

    EXPECT_EQ(text->GetLine(), "Hello");
    Lingva::SetLanguage(LingvaLanguage::French);
    EXPECT_EQ(text->GetLine(), "Bonjour");
    EXPECT_EQ(text->ToString(), "Bonjour");
    EXPECT_EQ(static_cast<std::string>(*text), "Bonjour");
    EXPECT_EQ(LingvaData::ToText(text), "Bonjour");
    // A language passed in overrides the current one, which is still French at this point.
    EXPECT_EQ(text->GetLine(LingvaLanguage::English), "Hello");
}

TEST_F(LingvaDataTest, ALanguageWithoutALineShowsNoTextFoundWithoutFallingBack) {
    Globals({1, 0, 0, 1});
    LingvaData* text = Text(
        {{LingvaLanguage::English, "Hello <important>you</important>"}, {LingvaLanguage::French, "Bonjour"}});

    EXPECT_EQ(text->GetLine(LingvaLanguage::German), "[No text found]");
    // The message is returned as the line itself, so a label would display it. An asset without
    // lines is treated like one that lacks the language.
    EXPECT_EQ(Text({})->GetLine(), "[No text found]");
}

TEST_F(LingvaDataTest, NoAssetConvertsToTheEmptyText) {
    // A null asset is a valid argument and gives empty text, not the "[No text found]" message,
    // which is for an asset that has no line.
    EXPECT_EQ(LingvaData::ToText(nullptr), "");
}

TEST_F(LingvaDataTest, HighlightsTakeTheSharedHighlightColour) {
    Globals({1, 0, 0, 1});
    LingvaData* text =
        Text({{LingvaLanguage::English, "Press <important>now</important>"},
              {LingvaLanguage::German, "<important>A</important> und <important>B</important>"}});

    // Each colour channel is scaled from 0..1 to two hex digits, with alpha last, so {1, 0, 0, 1}
    // becomes FF0000FF. The German line shows that every highlight in a line is replaced, not just
    // the first.
    EXPECT_EQ(text->GetLine(), "Press <color=#FF0000FF>now</color>");
    EXPECT_EQ(text->GetLine(LingvaLanguage::German),
              "<color=#FF0000FF>A</color> und <color=#FF0000FF>B</color>");
}

TEST_F(LingvaDataTest, WithoutGlobalReferencesHighlightsShowPlain) {
    LingvaData* text = Text({{LingvaLanguage::English, "Press <important>now</important>"}});

    // The highlight markers are removed even when no colour can be found, so the player sees clean
    // words and the failure appears only in the log.
    EXPECT_EQ(text->GetLine(), "Press now");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GlobalReferences"));
}

TEST_F(LingvaDataTest, TextWithoutHighlightsNeverAsksForTheGlobalReferences) {
    EXPECT_EQ(Text({{LingvaLanguage::English, "Plain"}})->GetLine(), "Plain");
    // No global references exist in this test, so a lookup would have left the error expected in
    // the test before. An empty log shows that none was made.
    EXPECT_TRUE(log.entries().empty());
}

// A gamepad that knows two actions.
Corvo::Common::Input::InputDeviceData* Gamepad() {
    auto* device = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
    // The first field is the action id that a line names, the last the glyph name that takes its
    // place.
    device->AddDeviceButtonIcon({"Character.Jump", {}, "ButtonSouth"});
    device->AddDeviceButtonIcon({"Character.Interact", {}, "ButtonWest"});
    return device;
}

struct SpriteCase {
    const char* line;
    const char* expanded;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as SpriteCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << veyran::testing::Quoted(c.line);
}

class CheckForSpritesTest : public veyran::testing::RuntimeTest,
                            public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(CheckForSpritesTest, PutsTheDeviceGlyphNameInPlaceOfTheActionId) {
    // The device is passed in, so these cases need neither global references nor a config.
    EXPECT_EQ(LingvaData::CheckForSprites(GetParam().line, Gamepad()), GetParam().expanded);
}

// In the case with two quotes in a row, the id runs from the second quote to the third and so
// reads "Character.Jump with a leading quote. The device knows no such action, which is why the
// name comes out empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, CheckForSpritesTest,
    ::testing::Values(
        SpriteCase{"No tags here", "No tags here"},
        SpriteCase{"Press <sprite name=\"Character.Jump\"> to jump",
                   "Press <sprite name=\"ButtonSouth\"> to jump"},
        SpriteCase{"<sprite name=\"Character.Jump\"><sprite name=\"Character.Interact\">",
                   "<sprite name=\"ButtonSouth\"><sprite name=\"ButtonWest\">"},
        // An action the device does not know gets no glyph name.
        SpriteCase{"<sprite name=\"Character.Unknown\">", "<sprite name=\"\">"},
        // A marker without a closing quote stays as written, and so does the rest.
        SpriteCase{"Press <sprite name=\"Character.Jump", "Press <sprite name=\"Character.Jump"},
        SpriteCase{"<sprite name=\"", "<sprite name=\""},
        // The id has at least one character, so a quote right after the marker belongs to it.
        SpriteCase{"<sprite name=\"\"Character.Jump\">", "<sprite name=\"\">"},
        // Other tags and unquoted sprite tags are not action tags.
        SpriteCase{"<sprite name=Character.Jump> <b>x</b>", "<sprite name=Character.Jump> <b>x</b>"}));

TEST_F(LingvaDataTest, TheLeadPlayersDeviceFillsTheLinesSpriteTags) {
    GlobalReferences* globals = Globals({0, 1, 0, 1});
    Corvo::Common::Input::InputDeviceData* device = Gamepad();
    // All the slots hold the same device, so the result does not depend on the platform or on a
    // connected gamepad.
    globals->xInputDevice = globals->macXCIDevice = globals->keyboardDevice = globals->mobileDevice = device;
    engine::Assets::Create<ApplicationConfigData>("Config");
    LingvaData* text =
        Text({{LingvaLanguage::English, "<important>Jump</important> <sprite name=\"Character.Jump\">"}});

    // Both replacements apply to one line: {0, 1, 0, 1} gives 00FF00FF for the highlight, and
    // Character.Jump becomes ButtonSouth.
    EXPECT_EQ(text->GetLine(), "<color=#00FF00FF>Jump</color> <sprite name=\"ButtonSouth\">");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(LingvaDataTest, WithoutAnInputDeviceSpriteTagsStayAsWritten) {
    Globals({1, 1, 1, 1});
    engine::Assets::Create<ApplicationConfigData>("Config");
    const std::string line = "Press <sprite name=\"Character.Jump\">";

    // Without a device argument the lead player's device is looked up, and here there is none. The
    // tag then keeps its action id, unlike the case of a device that lacks the action, where the
    // name is emptied.
    EXPECT_EQ(LingvaData::CheckForSprites(line), line);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no input device for the lead player"));
    EXPECT_EQ(LingvaData::CheckForSprites(line, nullptr), line);
}

struct ReverseCase {
    const char* text;
    const char* reversed;
};

void PrintTo(const ReverseCase& c, std::ostream* os) {
    *os << veyran::testing::Quoted(c.text);
}

// Needs no runtime fixture, since ReverseText is static and works on the string alone.
class ReverseTextTest : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseTextTest, ReversesCharactersButKeepsTagsAndPlaceholdersReadable) {
    EXPECT_EQ(LingvaData::ReverseText(GetParam().text), GetParam().reversed);
}

// The pieces change places but stay whole: "x{0}y{1}z" becomes "z{1}y{0}x". A tag pair keeps its
// opening tag in front, and only the characters between the two are turned round. In the Arabic
// cases the two bytes of each character keep their order, because reversing byte by byte would
// leave invalid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReverseTextTest,
    ::testing::Values(ReverseCase{"", ""}, ReverseCase{"abc", "cba"}, ReverseCase{"a{0}b", "b{0}a"},
                      ReverseCase{"x{0}y{1}z", "z{1}y{0}x"}, ReverseCase{"ab<b>cd</b>ef", "fe<b>dc</b>ba"},
                      ReverseCase{"<color=#FF0000FF>ab</color> c", "c <color=#FF0000FF>ba</color>"},
                      ReverseCase{"a<sprite name=\"ButtonSouth\">b", "b<sprite name=\"ButtonSouth\">a"},
                      // Lone tags are dropped unless the text shows sprites; a closing tag alone always is.
                      ReverseCase{"a<br>b", "ba"}, ReverseCase{"</b>ab", "ba"},
                      // Tags do not nest: an inner span is turned round as plain characters.
                      ReverseCase{"<b>a{0}</b>", "<b>}0{a</b>"},
                      // Whole UTF-8 characters are kept together (Arabic is what this is for).
                      ReverseCase{"\xD8\xA8\xD9\x8A\xD8\xAA", "\xD8\xAA\xD9\x8A\xD8\xA8"},
                      ReverseCase{"\xD8\xA8{0}\xD8\xAA", "\xD8\xAA{0}\xD8\xA8"},
                      // A stray byte that starts no character stays where it falls.
                      ReverseCase{"a\x80z",
                                  "z\x80"
                                  "a"}));

// A ">" or "}" with nothing to open it is text. These must not read before the text's start or
// run the walk forward again.
INSTANTIATE_TEST_SUITE_P(Strays, ReverseTextTest,
                         ::testing::Values(ReverseCase{"a>b", "b>a"}, ReverseCase{"a}b", "b}a"},
                                           ReverseCase{">", ">"}, ReverseCase{"}", "}"},
                                           ReverseCase{"a>b<c", "c<b>a"}, ReverseCase{"a}b{c", "c{b}a"},
                                           ReverseCase{"x>y<b>z</b>", "<b>z</b>y>x"},
                                           // An opening "<" that never closes before the closing tag.
                                           ReverseCase{"<b</b>", "<b</b>"}));

// Strays by the hundred thousand, with the only "<" and "{" after them: each stray must be seen as
// text without a search back to the start (that walk took seconds on a text this size).
TEST(ReverseTextLongTest, LongRunsOfStraysAreTextAndTheTagsAfterThemStillPair) {
    // Each round adds four bytes, so the loop ends at exactly 200,000 after 50,000 rounds, with
    // 100,000 strays in the text.
    std::string strays;
    while (strays.size() < 200'000) strays += "a}b>";
    const std::string text = strays + "<b>c</b>{0}";

    // The strays are plain ASCII text, so a simple byte reversal gives the expected result for
    // them. The ending moves to the front with its two pieces swapped, and the single c between
    // the tags is its own reverse.
    std::string expected(strays.rbegin(), strays.rend());
    expected.insert(0, "{0}<b>c</b>");
    EXPECT_EQ(LingvaData::ReverseText(text), expected);
}

TEST_F(LingvaDataTest, RightToLeftReversesTheLabelOnlyInArabic) {
    auto* label = engine::GameObject::Create("Title")->AddComponent<engine::RichTextLabel>();
    label->SetText("abc");
    // Switched on beforehand, so the check outside Arabic shows that EnableRtl clears the flag and
    // does not merely leave it alone.
    label->SetIsRightToLeftText(true);

    // Comparing addresses shows that the label passed in is the one returned, not a copy.
    EXPECT_EQ(&LingvaData::EnableRtl(*label), label);
    EXPECT_EQ(label->text(), "abc");
    EXPECT_FALSE(label->isRightToLeftText());

    Lingva::SetLanguage(LingvaLanguage::Arabic);
    LingvaData::EnableRtl(*label);
    EXPECT_EQ(label->text(), "cba");
    EXPECT_TRUE(label->isRightToLeftText());
}

TEST_F(LingvaDataTest, SpriteDataListsTheQuotedPartsOfTheCurrentLine) {
    LingvaData* text =
        Text({{LingvaLanguage::English, "a \"x\" b \"y\" c"}, {LingvaLanguage::French, "no quotes"}});

    // Quotes are taken in pairs, so the b between the two quoted parts is not listed.
    EXPECT_EQ(text->GetSpriteData(), (std::vector<std::string>{"x", "y"}));
    Lingva::SetLanguage(LingvaLanguage::French);
    EXPECT_TRUE(text->GetSpriteData().empty());
    // German has no line at all, which gives an empty list just as a line without quotes does.
    Lingva::SetLanguage(LingvaLanguage::German);
    EXPECT_TRUE(text->GetSpriteData().empty());
}

}  // namespace
