/*
 * Exercises how the game's text language is settled: from the device's language, from the saved
 * options, or by an explicit SetLanguage call. The first two routes go through
 * ChooseApplicationLanguage and AssignStartingLanguage and stay quiet, while SetLanguage raises
 * languageUpdatedEvent. The current language is static state, so several tests first move it to a
 * value that the expected result cannot be confused with. The event recorder and the captured log
 * then show which route decided.
 */
#include "foundation/localisation/lingva.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/system_info.h"
#include "engine/runtime/startup.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"
#include "ui/options/game_options.h"

namespace {

using Corvo::Lingva::Lingva;
using Corvo::Lingva::LingvaLanguage;
using engine::LogLevel;
using engine::SystemLanguage;

class LingvaTest : public veyran::testing::RuntimeTest {
protected:
    // Tests clear this after their own preparatory SetLanguage, so that the count covers just the
    // calls under test.
    veyran::testing::EventRecorder<> announcements{Lingva::languageUpdatedEvent()};
};

struct SystemCase {
    SystemLanguage system;
    LingvaLanguage chosen;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SystemCase; without it a failing row would print as raw bytes.
void PrintTo(const SystemCase& c, std::ostream* os) {
    *os << engine::SystemLanguageName(c.system) << " chooses " << Corvo::Lingva::LingvaLanguageName(c.chosen);
}

class SystemLanguageTest : public LingvaTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemLanguageTest, TheDeviceLanguagePicksTheTextLanguageQuietly) {
    Lingva::SetLanguage(LingvaLanguage::Polish);  // something to move away from
    // The SetLanguage above raises the event too, and the count below must not include it.
    announcements.clear();
    engine::SystemInfo::SetSystemLanguage(GetParam().system);

    Lingva::ChooseApplicationLanguage();

    EXPECT_EQ(Lingva::currentLanguage(), GetParam().chosen);
    EXPECT_EQ(announcements.count(), 0u);
    // The log names the device's language, not the result: the Korean row looks for Korean's name
    // although English is chosen.
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             "Choosing Lang " + std::string(engine::SystemLanguageName(GetParam().system))));
}

// The mapping is not one to one: the three Chinese settings share Simplified Chinese, Portuguese
// gives the Brazilian text, and Korean, Dutch and Other fall back to English.
INSTANTIATE_TEST_SUITE_P(
    Devices, SystemLanguageTest,
    ::testing::Values(SystemCase{SystemLanguage::Arabic, LingvaLanguage::Arabic},
                      SystemCase{SystemLanguage::Chinese, LingvaLanguage::SimplifiedChinese},
                      SystemCase{SystemLanguage::ChineseSimplified, LingvaLanguage::SimplifiedChinese},
                      SystemCase{SystemLanguage::ChineseTraditional, LingvaLanguage::SimplifiedChinese},
                      SystemCase{SystemLanguage::French, LingvaLanguage::French},
                      SystemCase{SystemLanguage::German, LingvaLanguage::German},
                      SystemCase{SystemLanguage::Italian, LingvaLanguage::Italian},
                      SystemCase{SystemLanguage::Japanese, LingvaLanguage::Japanese},
                      SystemCase{SystemLanguage::Polish, LingvaLanguage::Polish},
                      SystemCase{SystemLanguage::Portuguese, LingvaLanguage::BrazilianPortuguese},
                      SystemCase{SystemLanguage::Russian, LingvaLanguage::Russian},
                      SystemCase{SystemLanguage::Spanish, LingvaLanguage::Spanish},
                      SystemCase{SystemLanguage::Korean, LingvaLanguage::English},
                      SystemCase{SystemLanguage::Dutch, LingvaLanguage::English},
                      SystemCase{SystemLanguage::Other, LingvaLanguage::English}));

TEST_F(LingvaTest, SavedOptionsSetTheLanguageQuietly) {
    SaveChunk::SavableValues values;
    // The option is stored as the enumerator's number. No row of the table above leads to
    // LatinSpanish, so ending there shows that the saved number decided.
    values.SetInt("language", static_cast<int32_t>(LingvaLanguage::LatinSpanish));

    Lingva::AssignStartingLanguage(&values);

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::LatinSpanish);
    EXPECT_EQ(announcements.count(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Choosing Lang Assign: LatinSpanish"));
}

TEST_F(LingvaTest, SavedOptionsWithoutALanguageSetEnglish) {
    // With German as both the device's and the current language, neither a fallback to the device
    // nor leaving the language alone could give English.
    engine::SystemInfo::SetSystemLanguage(SystemLanguage::German);
    Lingva::ChooseApplicationLanguage();
    SaveChunk::SavableValues values;
    values.SetInt("musicVolume", 7);

    Lingva::AssignStartingLanguage(&values);

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::English);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Choosing Lang Assign: English"));
}

TEST_F(LingvaTest, MissingOptionValuesFallBackToTheSystemLanguage) {
    engine::SystemInfo::SetSystemLanguage(SystemLanguage::Japanese);

    // A null pointer is treated unlike values that merely lack "language": it logs an error and
    // asks the device, where the missing key gives English.
    Lingva::AssignStartingLanguage(nullptr);

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Japanese);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Choosing Lang savables is null"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Choosing Lang Japanese"));
}

class CorruptSavedLanguageTest : public LingvaTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CorruptSavedLanguageTest, ANumberOutsideTheTwelveIsLoggedAndTheSystemLanguageDecides) {
    engine::SystemInfo::SetSystemLanguage(SystemLanguage::French);
    SaveChunk::SavableValues values;
    values.SetInt("language", GetParam());

    Lingva::AssignStartingLanguage(&values);

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::French);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "language " + std::to_string(GetParam()) + " under \"language\""));
    // The "Assign:" line marks a language taken from the options, so a refused number must not
    // produce one.
    EXPECT_FALSE(log.Contains(LogLevel::Message, "Choosing Lang Assign:"));
}

// -1 and 12 lie just outside the accepted numbers 0 to 11; the others are far away on either side.
INSTANTIATE_TEST_SUITE_P(Numbers, CorruptSavedLanguageTest, ::testing::Values(-1, 12, 42, INT32_MIN));

TEST_F(LingvaTest, SetLanguageAnnouncesTheChange) {
    Lingva::SetLanguage(LingvaLanguage::Russian);

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Russian);
    EXPECT_EQ(announcements.count(), 1u);
}

TEST_F(LingvaTest, SetLanguageRefusesANumberThatIsNoLanguage) {
    Lingva::SetLanguage(LingvaLanguage::Italian);
    announcements.clear();

    Lingva::SetLanguage(static_cast<LingvaLanguage>(12));

    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Italian);
    EXPECT_EQ(announcements.count(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "language 12 is not one of the 12 languages"));
}

TEST_F(LingvaTest, InitializeChoosesNowAndFollowsTheOptionsEvents) {
    engine::SystemInfo::SetSystemLanguage(SystemLanguage::Polish);
    Lingva::Initialize();
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Polish);

    SaveChunk::SavableValues values;
    values.SetInt("language", static_cast<int32_t>(LingvaLanguage::Arabic));
    GameOptions::optionsLoadedEvent().Invoke(&values);
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Arabic);

    // With no options to load, the device decides again and the Arabic from the earlier event is
    // dropped.
    GameOptions::optionsNotLoadedEvent().Invoke();
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::Polish);
    // Covers all three changes above: the first choice and both event handlers stay quiet.
    EXPECT_EQ(announcements.count(), 0u);
}

TEST_F(LingvaTest, InitializeRunsAtRegistrationAndEveryRuntimeStartsInEnglish) {
    bool registered = false;
    for (const auto& hook : engine::StartupHooks::InPhase(engine::StartupPhase::SubsystemRegistration))
        registered = registered || std::string(hook.name) == "Lingva.Initialize";
    EXPECT_TRUE(registered);

    Lingva::SetLanguage(LingvaLanguage::German);
    // The old runtime must be gone first: assigning directly would build the new one while the old
    // one still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(Lingva::currentLanguage(), LingvaLanguage::English);
}

}  // namespace
