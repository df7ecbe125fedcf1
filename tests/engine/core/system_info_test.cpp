/*
 * Checks that the system language, which is static state, goes back to English with each new
 * Runtime, and that languages have readable names.
 */
#include "engine/core/system_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/runtime.h"

namespace {

using engine::SystemInfo;
using engine::SystemLanguage;

TEST(SystemInfoTest, EveryRuntimeStartsWithAnEnglishDevice) {
    {
        engine::Runtime first;
        EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::English);
        // Changed on purpose, so that English in the second runtime proves a reset.
        SystemInfo::SetSystemLanguage(SystemLanguage::Korean);
        EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::Korean);
    }
    engine::Runtime second;
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::English);
}

TEST(SystemInfoTest, LanguagesNameThemselvesForTheLog) {
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::Other), "Other");
}

}  // namespace
