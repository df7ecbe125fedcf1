/*
 * Checks how an assigner fills a label with the current language's line, the font and material
 * that match the authored ones, and the icon sheet of the player's input device. SetUp creates the
 * font groups, devices and config as assets, and Assigner then builds a label whose text shows as
 * soon as it is enabled. Most tests step a frame so that the assigner starts, switch the language
 * through the static Lingva class, and read the label back.
 */
#include "foundation/localisation/lingva_auto_assigner.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite_sheet.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_font_database.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaFontDatabase;
using Corvo::Lingva::LingvaLanguage;
using engine::FontAsset;
using engine::FontMaterial;
using veyran::testing::PrintTo;

// A greeting in three languages; fonts for English and Japanese, among them a neutral "Zirid" one;
// a keyboard for the lead player and a gamepad for the second, each with its icon sheet.
class LingvaAutoAssignerTest : public veyran::testing::RuntimeTest {
protected:
    // The member initialisers below use this too, and they run before SetUp, so the fonts,
    // materials and sheets already exist when SetUp puts them into groups and devices.
    template <class T, class... Args>
    static T* Asset(Args&&... args) {
        return engine::Assets::Create<T>(std::forward<Args>(args)...);
    }

    void SetUp() override {
        // Position links the languages: body is entry 0 and zirid entry 1, so their Japanese
        // counterparts are bodyJa and ziridJa. Reordering one group without the others would pair
        // the wrong fonts.
        database->SetBaseFontGroup(
            {LingvaLanguage::English, 0, {{body, {bodyPlain}}, {zirid, {ziridPlain}}}});
        // Every language the game switches to has a group, English too: one without a group keeps
        // whatever font the label shows.
        database->SetFontGroups(
            {{LingvaLanguage::English, 0, {{body, {bodyPlain}}, {zirid, {ziridPlain}}}},
             {LingvaLanguage::Japanese, 12, {{bodyJa, {bodyJaPlain}}, {ziridJa, {ziridJaPlain}}}}});
        auto* globals = Asset<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = Device("Keyboard", keys);
        // Both gamepad slots share one device, so the pad sheet is expected whichever of the two
        // is looked up.
        globals->xInputDevice = globals->macXCIDevice = Device("Gamepad", pad);
        Asset<ApplicationConfigData>("Config");
    }

    Corvo::Common::Input::InputDeviceData* Device(const char* name, engine::SpriteSheet* sheet) {
        auto* device = Asset<Corvo::Common::Input::InputDeviceData>(name);
        device->SetTMPSpriteAsset(sheet);
        return device;
    }

    // An assigner on a label showing `font`, its fields set before it is first enabled; not yet started.
    LingvaAutoAssigner* Assigner(FontAsset* font, LingvaData* text, bool reverseArabic = false) {
        engine::GameObject* object = engine::GameObject::Create("Greeting");
        // Kept inactive while it is put together, so that the activation at the end is the first
        // enabling and finds the font, text and flag in place. On an active object the assigner
        // would be enabled before it had a text.
        object->SetActive(false);
        label = object->AddComponent<engine::RichTextLabel>();
        label->SetFont(font);
        // The material has to belong to the font. Any font other than zirid gets bodyPlain, so
        // this helper suits only body and zirid.
        label->SetFontSharedMaterial(font == zirid ? ziridPlain : bodyPlain);
        label->SetText("Authored");
        auto* assigner = object->AddComponent<LingvaAutoAssigner>();
        assigner->Reset();
        assigner->SetLingva(text);
        assigner->SetReverseArabic(reverseArabic);
        object->SetActive(true);
        return assigner;
    }

    // Members are initialised in declaration order, so each font must stay above the materials
    // made from it; otherwise a material would receive a pointer that is not yet set.
    FontAsset* body = Asset<FontAsset>("Body");
    FontAsset* zirid = Asset<FontAsset>("Zirid Display");
    FontAsset* bodyJa = Asset<FontAsset>("Body JA");
    FontAsset* ziridJa = Asset<FontAsset>("Zirid Display JA");
    FontMaterial* bodyPlain = Asset<FontMaterial>("Body Plain", body);
    FontMaterial* ziridPlain = Asset<FontMaterial>("Zirid Plain", zirid);
    FontMaterial* bodyJaPlain = Asset<FontMaterial>("Body JA Plain", bodyJa);
    FontMaterial* ziridJaPlain = Asset<FontMaterial>("Zirid JA Plain", ziridJa);
    LingvaFontDatabase* database = Asset<LingvaFontDatabase>("Fonts");
    engine::SpriteSheet* keys = Asset<engine::SpriteSheet>("Keys");
    engine::SpriteSheet* pad = Asset<engine::SpriteSheet>("Pad");
    LingvaData* greeting = Asset<LingvaData>(
        "Greeting", std::vector<Corvo::Lingva::LingvaLine>{{LingvaLanguage::English, "Hello"},
                                                           {LingvaLanguage::Japanese, "Konnichiwa"},
                                                           {LingvaLanguage::Arabic, "abc {0}"}});
    // Null until Assigner runs, and replaced by each further call to it.
    engine::RichTextLabel* label = nullptr;
};

TEST_F(LingvaAutoAssignerTest, FillsTheLabelAndFollowsEveryLanguageChangeEvenWhileDisabled) {
    LingvaAutoAssigner* assigner = Assigner(body, greeting);
    EXPECT_EQ(label->text(), "Hello");  // first enabling
    // The base is the authored font and material, captured at the first enabling. It does not
    // follow the font on show, so it still names body while the label displays bodyJa.
    EXPECT_EQ(assigner->baseFont().Get(), body);
    EXPECT_EQ(assigner->baseMaterial().Get(), bodyPlain);

    StepFrames();  // start
    // With no gamepad connected the lead player's device is the keyboard, hence its sheet.
    EXPECT_EQ(label->spriteAsset().Get(), keys);

    Lingva::SetLanguage(LingvaLanguage::Japanese);
    EXPECT_EQ(label->text(), "Konnichiwa");
    EXPECT_EQ(label->font().Get(), bodyJa);
    EXPECT_EQ(label->fontSharedMaterial().Get(), bodyJaPlain);

    // Disabling must not cut the assigner off from language changes: the English text and font are
    // expected before it is enabled again.
    assigner->SetEnabled(false);
    Lingva::SetLanguage(LingvaLanguage::English);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->font().Get(), body);  // back from the Japanese font to the authored one

    // A later enabling refreshes too.
    label->SetText("Stale");
    assigner->SetEnabled(true);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Given to a started assigner, a label and a text show at once, and the new label's own font is the
// base its languages are taken from (not the first label's).
TEST_F(LingvaAutoAssignerTest, ALabelAndATextGivenAfterStartShowAtOnceFromTheNewLabelsFont) {
    FontAsset* title = Asset<FontAsset>("Title");
    FontAsset* titleJa = Asset<FontAsset>("Title JA");
    FontMaterial* titlePlain = Asset<FontMaterial>("Title Plain", title);
    FontMaterial* titleJaPlain = Asset<FontMaterial>("Title JA Plain", titleJa);
    // These groups replace the ones from SetUp, so position 1 now leads from title to titleJa. If
    // the assigner kept the first label's base, position 0 would give bodyJa and the font check at
    // the end would fail.
    database->SetBaseFontGroup({LingvaLanguage::English, 0, {{body, {bodyPlain}}, {title, {titlePlain}}}});
    database->SetFontGroups(
        {{LingvaLanguage::English, 0, {{body, {bodyPlain}}, {title, {titlePlain}}}},
         {LingvaLanguage::Japanese, 12, {{bodyJa, {bodyJaPlain}}, {titleJa, {titleJaPlain}}}}});
    LingvaAutoAssigner* assigner = Assigner(body, nullptr);
    StepFrames();

    auto* heading = engine::GameObject::Create("Heading")->AddComponent<engine::RichTextLabel>();
    heading->SetFont(title);
    heading->SetFontSharedMaterial(titlePlain);
    // No frame is stepped after these two calls, so the text and the icon sheet must come from the
    // setters themselves and cannot wait for a later update.
    assigner->SetTextMeshPro(heading);
    assigner->SetLingva(greeting);
    EXPECT_EQ(heading->text(), "Hello");
    EXPECT_EQ(heading->spriteAsset().Get(), keys);
    EXPECT_EQ(assigner->baseFont().Get(), title);

    Lingva::SetLanguage(LingvaLanguage::Japanese);
    EXPECT_EQ(heading->text(), "Konnichiwa");
    EXPECT_EQ(heading->font().Get(), titleJa);
    EXPECT_EQ(heading->fontSharedMaterial().Get(), titleJaPlain);
}

TEST_F(LingvaAutoAssignerTest, ALabelWithoutATextIsReFontedAndKeepsItsOwnText) {
    Assigner(body, nullptr);
    StepFrames();

    Lingva::SetLanguage(LingvaLanguage::Japanese);

    EXPECT_EQ(label->text(), "Authored");
    EXPECT_EQ(label->font().Get(), bodyJa);
    // The 12 is the line spacing given to the Japanese group in SetUp; a label without a text
    // still takes it along with the font.
    EXPECT_EQ(label->lineSpacing(), 12);
}

TEST_F(LingvaAutoAssignerTest, AZiridFontIsKeptInEveryLanguage) {
    // The Japanese group does hold a counterpart, ziridJa at position 1, so a plain lookup by
    // position would replace the font. Only font and material are held back; the text still
    // changes.
    Assigner(zirid, greeting);
    StepFrames();

    Lingva::SetLanguage(LingvaLanguage::Japanese);
    EXPECT_EQ(label->text(), "Konnichiwa");
    EXPECT_EQ(label->font().Get(), zirid);
    EXPECT_EQ(label->fontSharedMaterial().Get(), ziridPlain);

    // Code that fills its own labels meets the same rule.
    LingvaAutoAssigner::AssignFont(label, zirid, ziridPlain);
    EXPECT_EQ(label->font().Get(), zirid);
    // A null label is passed over here without an error, whereas the database's own AssignFont
    // logs one.
    LingvaAutoAssigner::AssignFont(nullptr, body, bodyPlain);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// One switch to `language` with the flag set or not, and what the label must then show.
// `rightToLeft` is true only where the flag and Arabic come together.
struct ArabicCase {
    const char* name;
    bool reverseArabic;
    LingvaLanguage language;
    const char* text;
    bool rightToLeft;
};

class LingvaAutoAssignerArabicTest : public LingvaAutoAssignerTest,
                                     public ::testing::WithParamInterface<ArabicCase> {};

TEST_P(LingvaAutoAssignerArabicTest, ReversesOnlyArabicAndOnlyWhenAsked) {
    const ArabicCase& c = GetParam();
    Assigner(body, greeting, c.reverseArabic);
    StepFrames();

    Lingva::SetLanguage(c.language);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->isRightToLeftText(), c.rightToLeft);

    // Leaving Arabic switches right to left off again.
    Lingva::SetLanguage(LingvaLanguage::English);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_FALSE(label->isRightToLeftText());
}

// Only the first case meets both conditions: "abc {0}" becomes "{0} cba", with the placeholder
// left whole so that it can still be filled in. Each of the others lacks one condition and expects
// its line as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, LingvaAutoAssignerArabicTest,
    ::testing::Values(ArabicCase{"ReversedInArabic", true, LingvaLanguage::Arabic, "{0} cba", true},
                      ArabicCase{"NotAskedInArabic", false, LingvaLanguage::Arabic, "abc {0}", false},
                      ArabicCase{"AskedInJapanese", true, LingvaLanguage::Japanese, "Konnichiwa", false}),
    veyran::testing::CaseName());

TEST_F(LingvaAutoAssignerTest, TheSecondPlayersLabelShowsTheSecondDevicesIcons) {
    LingvaAutoAssigner* assigner = Assigner(body, greeting);
    // Set before the first frame, so the start already looks up the second player's device. That
    // is the gamepad even though none has been reported as connected.
    assigner->SetAsSecondPlayer();
    StepFrames();
    EXPECT_EQ(label->spriteAsset().Get(), pad);

    assigner->SetAsFirstPlayer();
    // Looks the device up again for the player now set, which brings back the keyboard's sheet.
    assigner->InputChangeReceived();
    EXPECT_EQ(label->spriteAsset().Get(), keys);

    // The lead player picks up a gamepad.
    engine::Input::SetGamepadConnected(0, true);
    assigner->InputChangeReceived();
    EXPECT_EQ(label->spriteAsset().Get(), pad);
}

TEST_F(LingvaAutoAssignerTest, APlainLabelGetsTheTextAlone) {
    engine::GameObject* object = engine::GameObject::Create("Plain");
    // Built by hand because Assigner always adds a rich text label, and this case needs an object
    // that has only the plain kind.
    object->SetActive(false);
    auto* plain = object->AddComponent<engine::Label>();
    auto* assigner = object->AddComponent<LingvaAutoAssigner>();
    assigner->Reset();
    assigner->SetLingva(greeting);
    object->SetActive(true);
    StepFrames();
    EXPECT_EQ(assigner->text(), plain);
    // With no rich label there is nothing to give a font or an icon sheet to. That is a normal
    // state, so no error may be logged for it.
    EXPECT_EQ(assigner->textMeshPro(), nullptr);

    Lingva::SetLanguage(LingvaLanguage::Japanese);
    EXPECT_EQ(plain->text(), "Konnichiwa");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LingvaAutoAssignerTest, WithoutADeviceTheLabelKeepsItsIconsAndSaysWhy) {
    // Clearing this one slot is enough, because the lead player falls to the keyboard while no
    // gamepad is connected.
    engine::Assets::Find<GlobalReferences>("GlobalReferences")->keyboardDevice = nullptr;
    Assigner(body, greeting);
    // The lead player would not get this sheet here, so finding it after the start shows that it
    // was left alone. The text must still appear: a missing device stops the icons only.
    label->SetSpriteAsset(pad);
    StepFrames();

    EXPECT_EQ(label->spriteAsset().Get(), pad);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "LingvaAutoAssigner on \"Greeting\": no input device for the lead player"));
}

}  // namespace
