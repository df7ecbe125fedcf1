/*
 * Drives a language row and its label through starting, stepping, saving and loading, and checks
 * that the row's index, the current language in Lingva, the label's text and its font agree. SetUp
 * builds the row and attaches the recorder before any frame has run, so the first StepFrames of a
 * test is where the row starts and re-applies the current language. After that, left, right and
 * Load change the language at once, with no frame in between. The current language and its event
 * are static in Lingva, shared by the row and the tests.
 */
#include "ui/options/options_element_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_font_database.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"
#include "ui/options/game_options.h"

namespace {

using Corvo::Lingva::kLingvaLanguageCount;
using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using Corvo::Lingva::LingvaLanguageName;
using engine::LogLevel;

// A language row with the twelve names, each with a line in every language ("French:Polish" is
// the name of Polish written in French).
class OptionsElementLanguageTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        std::vector<OptionsElement_Language::LingvaWrapper> names;
        for (int32_t n = 0; n < kLingvaLanguageCount; ++n) {
            const auto named = static_cast<LingvaLanguage>(n);
            std::vector<Corvo::Lingva::LingvaLine> lines;
            for (int32_t in = 0; in < kLingvaLanguageCount; ++in) {
                const auto written = static_cast<LingvaLanguage>(in);
                // The language written in comes first and the language named second, so the text
                // shows two things at once: "Polish:English" would mean that the label already
                // follows Polish while the row still stands on English.
                lines.push_back({written, std::string(LingvaLanguageName(written)) + ":" +
                                              std::string(LingvaLanguageName(named))});
            }
            names.push_back(
                {engine::Assets::Create<LingvaData>(std::string(LingvaLanguageName(named)), lines)});
        }
        engine::GameObject* object = engine::GameObject::Create("Language Row");
        label = object->AddComponent<engine::RichTextLabel>();
        label->SetFont(font);
        row = object->AddComponent<OptionsElement_Language>();
        row->SetText(label);
        row->SetLingvas(std::move(names));
        row->SetSavableValuesId("language");
        // Attached before the row starts, so the announcement made by the start itself is counted
        // too.
        announcements.Attach(Lingva::languageUpdatedEvent());
        auto* fonts = engine::Assets::Create<Corvo::Lingva::LingvaFontDatabase>("Fonts");
        auto* plain = engine::Assets::Create<engine::FontMaterial>("Body Plain", font);
        auto* plainJa = engine::Assets::Create<engine::FontMaterial>("Body JA Plain", fontJa);
        // Fonts are paired by their place in the groups: the first entry of the base group is
        // swapped for the first entry of the current language's group, here Body for Body JA. The
        // Japanese group's spacing of 8 differs from English's 0, so a test can see that the
        // spacing reaches the label as well.
        fonts->SetBaseFontGroup({LingvaLanguage::English, 0, {{font, {plain}}}});
        fonts->SetFontGroups({{LingvaLanguage::English, 0, {{font, {plain}}}},
                              {LingvaLanguage::Japanese, 8, {{fontJa, {plainJa}}}}});
    }

    // Member initialisers run after the base fixture's constructor and before SetUp, so both fonts
    // exist by the time SetUp hands them to the label and the database.
    engine::FontAsset* font = engine::Assets::Create<engine::FontAsset>("Body");
    engine::FontAsset* fontJa = engine::Assets::Create<engine::FontAsset>("Body JA");
    engine::RichTextLabel* label = nullptr;
    OptionsElement_Language* row = nullptr;
    veyran::testing::EventRecorder<> announcements;
};

TEST_F(OptionsElementLanguageTest, StartingShowsAndReappliesTheCurrentLanguage) {
    Lingva::AssignStartingLanguage(nullptr);  // quietly English
    log.Clear();
    StepFrames();

    EXPECT_EQ(row->index(), 0);
    EXPECT_EQ(label->text(), "English:English");
    // One in all: assigning the starting language announced nothing, and the row re-applying it at
    // its start announced once.
    EXPECT_EQ(announcements.count(), 1u);
    EXPECT_EQ(row->baseFont().Get(), font);
}

TEST_F(OptionsElementLanguageTest, StepsThroughTheTwelveLanguagesAndWraps) {
    StepFrames();
    row->ReceiveLeft();
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Polish);
    // The row follows the change it made: its own label is now written in Polish.
    EXPECT_EQ(label->text(), "Polish:Polish");

    // From 11 (Polish) the first step wraps to 0 (English) and the second reaches 1 (French).
    row->ReceiveRight();
    row->ReceiveRight();
    EXPECT_EQ(row->index(), 1);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::French);
    EXPECT_EQ(label->text(), "French:French");
}

TEST_F(OptionsElementLanguageTest, TheSavedChoiceIsWhatTheLibraryReadsAtTheNextStart) {
    StepFrames();
    row->ReceiveRight();
    row->ReceiveRight();  // Italian
    SaveChunk::SavableValues values;
    row->Save(values);
    EXPECT_EQ(values.GetInt("language"), static_cast<int32_t>(LingvaLanguage::Italian));

    // The old runtime is torn down before the new one is built; a plain assignment would construct
    // the new one while the old still stood. The fixture's row and label belong to the old
    // runtime, so they must not be used from here on. `values` is a local of the test and outlives
    // the change.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    Lingva::Initialize();
    // No row has been made in the new runtime, so Italian can only come from Lingva reading the
    // number 2 stored under "language". The row's id and the key the library reads must therefore
    // stay the same.
    GameOptions::optionsLoadedEvent().Invoke(&values);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Italian);
}

TEST_F(OptionsElementLanguageTest, LoadingAStoredLanguageAppliesIt) {
    StepFrames();
    SaveChunk::SavableValues values;
    values.SetInt("language", static_cast<int32_t>(LingvaLanguage::Japanese));

    row->Load(values);

    EXPECT_EQ(row->index(), 9);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Japanese);
    EXPECT_EQ(label->text(), "Japanese:Japanese");
}

TEST_F(OptionsElementLanguageTest, TheRowsOwnLabelTakesTheChosenLanguagesFont) {
    StepFrames();
    SaveChunk::SavableValues values;
    values.SetInt("language", static_cast<int32_t>(LingvaLanguage::Japanese));
    row->Load(values);
    EXPECT_EQ(label->font().Get(), fontJa);
    EXPECT_EQ(label->lineSpacing(), 8);

    // Japanese is 9, so the three steps go to 10, 11 and then 0.
    row->ReceiveRight();
    row->ReceiveRight();
    row->ReceiveRight();  // past Polish, round to English
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::English);
    EXPECT_EQ(label->font().Get(), font);
}

// A damaged chunk's number past the list is clamped to the last language, never read past the names.
TEST_F(OptionsElementLanguageTest, AStoredNumberThatIsNoLanguageIsClampedToTheList) {
    StepFrames();
    row->ReceiveRight();  // French
    // Forgets the announcements of the start and of the step to French, so that the count below is
    // the load's alone.
    announcements.clear();
    SaveChunk::SavableValues values;
    values.SetInt("language", 42);

    row->Load(values);

    EXPECT_EQ(row->index(), kLingvaLanguageCount - 1);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Polish);
    EXPECT_EQ(label->text(), "Polish:Polish");
    EXPECT_EQ(announcements.count(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"language\" is 42, above 11; 11 is loaded instead"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The base font is the label's authored one, taken before the row first re-fonts: a label in the
// title font starts in the current language's title font, not in the database's first font.
TEST_F(OptionsElementLanguageTest, TheBaseFontIsTakenBeforeTheFirstRefont) {
    auto* title = engine::Assets::Create<engine::FontAsset>("Title");
    auto* titleJa = engine::Assets::Create<engine::FontAsset>("Title JA");
    auto* titlePlain = engine::Assets::Create<engine::FontMaterial>("Title Plain", title);
    auto* titleJaPlain = engine::Assets::Create<engine::FontMaterial>("Title JA Plain", titleJa);
    auto* fonts = engine::Assets::Find<Corvo::Lingva::LingvaFontDatabase>("Fonts");
    ASSERT_NE(fonts, nullptr);
    auto* plain = engine::Assets::Find<engine::FontMaterial>("Body Plain");
    auto* plainJa = engine::Assets::Find<engine::FontMaterial>("Body JA Plain");
    // Title stands second in both groups, so falling back to the first entry would give Body JA
    // and not Title JA. The groups are replaced before the first frame because the row re-fonts
    // its label as it starts.
    fonts->SetBaseFontGroup({LingvaLanguage::English, 0, {{font, {plain}}, {title, {titlePlain}}}});
    fonts->SetFontGroups({{LingvaLanguage::English, 0, {{font, {plain}}, {title, {titlePlain}}}},
                          {LingvaLanguage::Japanese, 8, {{fontJa, {plainJa}}, {titleJa, {titleJaPlain}}}}});
    label->SetFont(title);
    label->SetFontSharedMaterial(titlePlain);
    // Chosen before the row has run, so that its very first font change is already one to
    // Japanese.
    Lingva::SetLanguage(LingvaLanguage::Japanese);

    StepFrames();

    EXPECT_EQ(row->baseFont().Get(), title);
    EXPECT_EQ(label->font().Get(), titleJa);
}

TEST_F(OptionsElementLanguageTest, ARowWithoutAnEditorIdNeitherSavesNorLoads) {
    StepFrames();
    row->SetSavableValuesId("");
    SaveChunk::SavableValues values;
    row->Save(values);
    EXPECT_TRUE(values.intIDs().empty());

    // The number is stored under the same id the row carries, so a row that looked it up would
    // move from 0 to 3.
    values.SetInt("", 3);
    row->Load(values);
    EXPECT_EQ(row->index(), 0);
}

}  // namespace
