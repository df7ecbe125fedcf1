/*
 * Checks that an EnableableValue is off by default and on for as long as at least one Enabler is
 * held. AddEnabler returns a token that the caller owns; calling Destroy on it or deleting it
 * gives up the hold. The text form lists the held tokens, which lets the tests see exactly which
 * ones remain.
 */
#include "foundation/utility/enableable_value.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Utility::EnableableValue;
using Corvo::Common::Utility::Enabler;
using engine::LogLevel;

class EnableableValueTest : public veyran::testing::RuntimeTest {};

TEST_F(EnableableValueTest, IsOnWhileAnyTokenIsHeld) {
    EnableableValue canCombo;
    EXPECT_TRUE(canCombo.disabled());
    EXPECT_FALSE(canCombo);

    std::unique_ptr<Enabler> first = canCombo.AddEnabler("First");
    EXPECT_TRUE(canCombo.enabled());
    std::unique_ptr<Enabler> second = canCombo.AddEnabler("Second");

    // Second is still held, so releasing First must not switch the value off.
    first->Destroy();
    EXPECT_TRUE(canCombo);
    EXPECT_EQ(canCombo.ToString(), "Enabler[Second], ");

    second.reset();  // deleting a token releases it as Destroy does
    EXPECT_TRUE(canCombo.disabled());
    EXPECT_FALSE(canCombo.enabled());

    // The next region asks again with a new token.
    std::unique_ptr<Enabler> again = canCombo.AddEnabler("Again");
    EXPECT_TRUE(canCombo);
}

TEST_F(EnableableValueTest, ATokenDestroyedTwiceIsReleasedOnce) {
    EnableableValue value;
    auto kept = value.AddEnabler("Kept");
    auto twice = value.AddEnabler("Twice");

    // Three releases of one token, the last by deletion, must leave Kept in place. Counting each
    // of them would switch the value off.
    twice->Destroy();
    twice->Destroy();
    twice.reset();

    EXPECT_TRUE(value.enabled());
    EXPECT_EQ(value.ToString(), "Enabler[Kept], ");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnableableValueTest, ATokenOutlivingItsValueEndsQuietly) {
    auto value = std::make_unique<EnableableValue>();
    auto token = value->AddEnabler("Orphan");
    // The value goes first here, the reverse of the usual order, so the token must not reach back
    // into it when it is released.
    value.reset();

    token->Destroy();
    token.reset();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EnableableValueTest, TextFormsListTheHeldTokensInOrder) {
    EnableableValue value;
    EXPECT_EQ(value.ToString(), "");

    auto a = value.AddEnabler("A");
    EXPECT_EQ(a->ToString(), "Enabler[A]");
    EXPECT_EQ(value.ToString(), "Enabler[A], ");

    // A token without a label still counts and is listed with empty brackets.
    auto unlabelled = value.AddEnabler();
    EXPECT_EQ(unlabelled->ToString(), "Enabler[]");
    EXPECT_EQ(value.ToString(), "Enabler[A], Enabler[], ");
}

}  // namespace
