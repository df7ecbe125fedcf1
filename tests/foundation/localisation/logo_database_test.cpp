/*
 * Checks that LogoDatabase looks up a logo by the device's language, falls back to the first entry
 * listed, and logs an error when it has none.
 */
#include "foundation/localisation/logo_database.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "foundation/localisation/lingva.h"
#include "support/runtime_fixture.h"

namespace {

using engine::SystemLanguage;
using veyran::testing::PrintTo;

struct LogoCase {
    const char* name;
    SystemLanguage device;
    const char* logo;
};

class LogoDatabaseTest : public veyran::testing::RuntimeTest, public ::testing::WithParamInterface<LogoCase> {
protected:
    engine::Sprite* Logo(const char* name) { return engine::Assets::Create<engine::Sprite>(name); }
    LogoDatabase* database = engine::Assets::Create<LogoDatabase>("Logos");
};

TEST_P(LogoDatabaseTest, PicksTheDevicesLanguageOrTheFirstEntry) {
    const LogoCase& c = GetParam();
    // French is listed twice and the French case expects "Logo FR", so the earlier of two matching
    // entries wins. English stands first and thus doubles as the fallback.
    database->SetLogos({{SystemLanguage::English, Logo("Logo EN")},
                        {SystemLanguage::French, Logo("Logo FR")},
                        {SystemLanguage::French, Logo("Logo FR second")}});
    engine::SystemInfo::SetSystemLanguage(c.device);
    Corvo::Lingva::Lingva::SetLanguage(
        Corvo::Lingva::LingvaLanguage::Japanese);  // the text language plays no part

    EXPECT_EQ(database->GetSystemLanguageLogo().sprite->name(), c.logo);
}

// German has no entry in the list, so it receives the English logo by position, not by language.
INSTANTIATE_TEST_SUITE_P(Cases, LogoDatabaseTest,
                         ::testing::Values(LogoCase{"FrenchDevice", SystemLanguage::French, "Logo FR"},
                                           LogoCase{"GermanDeviceGetsTheFirst", SystemLanguage::German,
                                                    "Logo EN"},
                                           LogoCase{"EnglishDevice", SystemLanguage::English, "Logo EN"}),
                         veyran::testing::CaseName());

// SetLogos is not called, so the list is still empty. As a plain TEST_F this has no parameter, and
// GetParam must not be used here.
TEST_F(LogoDatabaseTest, AnEmptyListGivesNoLogoAndSaysSo) {
    EXPECT_EQ(database->GetSystemLanguageLogo().sprite.Get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LogoDatabase \"Logos\": no logos are listed"));
}

}  // namespace
