/*
 * Checks that a DisableableValue is on by default and off for as long as at least one Disabler
 * holds it. Tokens come in two ways: the value makes one and the caller owns it, or the caller
 * passes in the address of its own. Destroying or deleting a token takes it out of every value
 * that holds it.
 */
#include "foundation/utility/disableable_value.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::DisableableValue;
using Corvo::Common::Utility::Disabler;
using engine::LogLevel;

class DisableableValueTest : public veyran::testing::RuntimeTest {};

TEST_F(DisableableValueTest, IsOffWhileAnyTokenIsHeld) {
    DisableableValue value;
    EXPECT_TRUE(value.enabled());
    EXPECT_TRUE(value);

    auto menu = value.AddDisabler("Menu");
    auto popup = value.AddDisabler("Popup");
    EXPECT_TRUE(value.disabled());
    EXPECT_FALSE(value);
    EXPECT_EQ(value.ToString(), "Disabler[Menu], Disabler[Popup], ");

    menu->Destroy();
    // The repeat must not use up Popup's hold, which a bare counter would do.
    menu->Destroy();
    EXPECT_TRUE(value.disabled());
    popup.reset();
    EXPECT_TRUE(value.enabled());
    EXPECT_EQ(value.ToString(), "");

    auto again = value.AddDisabler();
    EXPECT_FALSE(value);
    EXPECT_EQ(value.ToString(), "Disabler[], ");
}

TEST_F(DisableableValueTest, OneTokenHandedToSeveralValuesReleasesThemAll) {
    DisableableValue first;
    DisableableValue second;
    // This token is owned by the test, and the values are given only its address, so one Destroy
    // can release them both.
    Disabler shared("Cutscene");

    first.AddDisabler(&shared);
    // If the repeat were listed twice, ToString below would show the label twice.
    first.AddDisabler(&shared);  // counted once
    second.AddDisabler(&shared);
    EXPECT_TRUE(first.disabled());
    EXPECT_TRUE(second.disabled());
    EXPECT_EQ(first.ToString(), "Disabler[Cutscene], ");

    shared.Destroy();
    EXPECT_TRUE(first.enabled());
    EXPECT_TRUE(second.enabled());
}

// A destroyed token would never leave again, and the value would stay off for good.
TEST_F(DisableableValueTest, ADestroyedTokenHandedInIsRefused) {
    DisableableValue value;
    Disabler ended("Ended");
    ended.Destroy();

    // Both bad arguments are expected to leave the value on and to log an error each, rather than
    // fail.
    value.AddDisabler(&ended);
    value.AddDisabler(nullptr);

    EXPECT_TRUE(value.enabled());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "DisableableValue: the disabler \"Ended\" was destroyed before"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DisableableValue: AddDisabler was given no token"));
}

}  // namespace
