/*
 * Checks that gravity stays frozen while a group holds at least one freeze. The tests own the
 * freezes and the group borrows pointers; destroying a freeze takes it out of the group, and
 * either side may end first.
 */
#include "player/movement/gravity_freeze_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "player/movement/gravity_freeze.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using veyran::testing::RuntimeTest;

class GravityFreezeGroupTest : public RuntimeTest {};

TEST_F(GravityFreezeGroupTest, IsFrozenWhileAnyFreezeIsHeldInTheOrderOfAdding) {
    GravityFreezeGroup group;
    EXPECT_FALSE(group.GravityFrozen());
    GravityFreeze grapple("Grapple"), conversation("Conversation");
    group.AddGravityFreeze(&grapple);
    group.AddGravityFreeze(&conversation);
    // A repeated add neither duplicates nor moves the entry, so one Destroy is enough to remove
    // it.
    group.AddGravityFreeze(&grapple);
    EXPECT_THAT(group.gravityFreezes(), ::testing::ElementsAre(&grapple, &conversation));
    grapple.Destroy();
    EXPECT_TRUE(group.GravityFrozen());
    conversation.Destroy();
    EXPECT_FALSE(group.GravityFrozen());
}

TEST_F(GravityFreezeGroupTest, RefusesAFreezeDestroyedBeforeItIsAddedSoGravityComesBack) {
    GravityFreezeGroup group;
    GravityFreeze freeze("Teleport");
    freeze.Destroy();
    group.AddGravityFreeze(&freeze);
    EXPECT_FALSE(group.GravityFrozen());
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Teleport\" was destroyed before it was added"), 1);
}

TEST_F(GravityFreezeGroupTest, AFreezeThatOutlivesItsGroupCanStillBeDestroyed) {
    auto freeze = std::make_unique<GravityFreeze>("Grapple");
    auto group = std::make_unique<GravityFreezeGroup>();
    group->AddGravityFreeze(freeze.get());
    // The group goes first, so the freeze's own end must not reach back into it; completing
    // without a crash is the check.
    group.reset();
    freeze.reset();
    SUCCEED();
}

}  // namespace
