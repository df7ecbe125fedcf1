/*
 * Checks how the font database swaps a label's font and material for those of the current
 * language. AssignFont finds the position of the given font in the base group, and of the material
 * within that font, then applies what stands at the same positions in the language's group, along
 * with a line spacing and a normal font style. If the language has no group or the group lacks a
 * counterpart, the label must stay as it was.
 */
#include "foundation/localisation/lingva_font_database.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Lingva::FontMaterialGroup;
using Corvo::Lingva::LanguageFontGroup;
using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaFontDatabase;
using Corvo::Lingva::LingvaLanguage;
using engine::FontAsset;
using engine::FontMaterial;
using engine::LogLevel;

// Two authored fonts (the body font with a plain and an outlined material, the title font with
// one), and a Japanese set with the same shape.
class LingvaFontDatabaseTest : public veyran::testing::RuntimeTest {
protected:
    FontAsset* Font(const char* name) { return engine::Assets::Create<FontAsset>(name); }
    FontMaterial* Material(const char* name, FontAsset* font) {
        return engine::Assets::Create<FontMaterial>(name, font);
    }

    FontAsset* body = Font("Body");
    FontAsset* title = Font("Title");
    FontMaterial* bodyPlain = Material("Body Plain", body);
    FontMaterial* bodyOutline = Material("Body Outline", body);
    FontMaterial* titlePlain = Material("Title Plain", title);

    FontAsset* bodyJa = Font("Body JA");
    FontAsset* titleJa = Font("Title JA");
    FontMaterial* bodyJaPlain = Material("Body JA Plain", bodyJa);
    FontMaterial* bodyJaOutline = Material("Body JA Outline", bodyJa);
    FontMaterial* titleJaPlain = Material("Title JA Plain", titleJa);

    LingvaFontDatabase* database = engine::Assets::Create<LingvaFontDatabase>("Fonts");
    engine::RichTextLabel* label = engine::GameObject::Create("Label")->AddComponent<engine::RichTextLabel>();

    void SetUp() override {
        database->SetBaseFontGroup(
            {LingvaLanguage::English, 0, {{body, {bodyPlain, bodyOutline}}, {title, {titlePlain}}}});
        // Japanese alone has a group here, so under any other language the label is left
        // untouched. Its order mirrors the base group: bodyJaOutline is font 0, material 1, just
        // as bodyOutline is.
        database->SetFontGroups({{LingvaLanguage::Japanese,
                                  12,
                                  {{bodyJa, {bodyJaPlain, bodyJaOutline}}, {titleJa, {titleJaPlain}}}}});
        // A style other than normal lets the tests tell a label that was restyled from one that
        // was not touched.
        label->SetFontStyle(engine::kFontStyleBold | engine::kFontStyleItalic);
        label->SetText("Start");
    }
};

TEST_F(LingvaFontDatabaseTest, TheLanguageGetsTheFontAndMaterialAtTheSamePositions) {
    Lingva::SetLanguage(LingvaLanguage::Japanese);

    database->AssignFont(label, body, bodyOutline);

    EXPECT_EQ(label->font().Get(), bodyJa);
    EXPECT_EQ(label->fontSharedMaterial().Get(), bodyJaOutline);
    EXPECT_EQ(label->fontStyle(), engine::kFontStyleNormal);
    EXPECT_EQ(label->lineSpacing(), 12);

    // The lookup starts from the authored font passed in, not from the one on show: the label
    // displays bodyJa now, yet title at position 1 still leads to titleJa.
    database->AssignFont(label, title, titlePlain);
    EXPECT_EQ(label->font().Get(), titleJa);
    EXPECT_EQ(label->fontSharedMaterial().Get(), titleJaPlain);
}

TEST_F(LingvaFontDatabaseTest, ALabelShowingSpritesGetsTheSpriteLineSpacing) {
    Lingva::SetLanguage(LingvaLanguage::Japanese);
    label->SetText("Press <sprite name=\"ButtonSouth\">");

    database->AssignFont(label, body, bodyPlain);

    // The 5 takes the place of the group's 12 because the text holds a sprite tag, so the text has
    // to be set before AssignFont is called.
    EXPECT_EQ(label->lineSpacing(), 5);
}

TEST_F(LingvaFontDatabaseTest, AnUnknownFontOrMaterialCountsAsTheFirst) {
    Lingva::SetLanguage(LingvaLanguage::Japanese);
    FontAsset* stranger = Font("Stranger");

    // Font and material fall back separately. The stranger counts as font 0, and titlePlain, which
    // is not among that font's materials, as material 0. In the second call title keeps position 1
    // and only the null material falls back.
    database->AssignFont(label, stranger, titlePlain);
    EXPECT_EQ(label->font().Get(), bodyJa);
    EXPECT_EQ(label->fontSharedMaterial().Get(), bodyJaPlain);

    database->AssignFont(label, title, nullptr);  // a base never captured
    EXPECT_EQ(label->font().Get(), titleJa);
    EXPECT_EQ(label->fontSharedMaterial().Get(), titleJaPlain);
}

TEST_F(LingvaFontDatabaseTest, ALanguageWithoutAGroupChangesNothing) {
    label->SetFont(body);
    label->SetFontSharedMaterial(bodyOutline);
    Lingva::SetLanguage(LingvaLanguage::French);

    database->AssignFont(label, body, bodyOutline);

    EXPECT_EQ(label->font().Get(), body);
    EXPECT_EQ(label->fontSharedMaterial().Get(), bodyOutline);
    EXPECT_EQ(label->fontStyle(), engine::kFontStyleBold | engine::kFontStyleItalic);
    // A language without a group is a normal state and is not logged, unlike a group that lacks an
    // entry.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(LingvaFontDatabaseTest, AGroupLackingTheCounterpartIsLoggedAndChangesNothing) {
    // This group holds one font with one material, so title fails on the font at position 1, and
    // bodyOutline on the material at position 1 of font 0.
    database->SetFontGroups({{LingvaLanguage::Russian, 10, {{bodyJa, {bodyJaPlain}}}}});
    Lingva::SetLanguage(LingvaLanguage::Russian);
    label->SetFont(title);

    database->AssignFont(label, title, titlePlain);
    EXPECT_EQ(label->font().Get(), title);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no font at position 1"));

    database->AssignFont(label, body, bodyOutline);
    // Font 0 does have a counterpart here, yet the label keeps title: both lookups must succeed
    // before anything is applied, or the label could end up with a font and a material that do not
    // belong together.
    EXPECT_EQ(label->font().Get(), title);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "font 0 has no material at position 1"));
    EXPECT_EQ(label->fontStyle(), engine::kFontStyleBold | engine::kFontStyleItalic);
}

TEST_F(LingvaFontDatabaseTest, NoLabelIsLogged) {
    database->AssignFont(nullptr, body, bodyPlain);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no label was given"));
}

}  // namespace
