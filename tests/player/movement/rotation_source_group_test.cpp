/*
 * Checks how a rotation group picks one yaw and one smoothing from the requests added to it, and
 * how a request guards its own values. The tests own the requests and hand the group raw pointers,
 * so several checks are about Destroy and deletion taking a request out of the groups that hold
 * it. Refused input is counted through the fixture's log.
 */
#include "player/movement/rotation_source_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "player/movement/rotation_source.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using Level = RotationPriorityLevel;
using veyran::testing::RuntimeTest;

class RotationSourceGroupTest : public RuntimeTest {};

TEST_F(RotationSourceGroupTest, AnEmptyGroupAnswersYawZeroAndSmoothingMinusOne) {
    RotationSourceGroup group;
    EXPECT_EQ(group.GetFinalRotation(), 0.0f);
    // Minus one cannot be mistaken for a request's zero smoothing, which the dodge below asks for.
    EXPECT_EQ(group.GetFinalSmoothing(), -1.0f);
}

class RotationWinnerTest : public RuntimeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RotationWinnerTest, TheHighestPriorityGivesYawAndSmoothingWhateverTheOrderOfAdding) {
    RotationSourceGroup group;
    RotationSource stick(30, Level::UserInput, "User Input", 5);
    RotationSource dodge(120, Level::Dodge, "Dodge", 0);
    // Both orders are run because a group that took the first or the last entry would pass one of
    // them.
    if (GetParam()) {
        group.AddRotationSource(&stick);
        group.AddRotationSource(&dodge);
    } else {
        group.AddRotationSource(&dodge);
        group.AddRotationSource(&stick);
    }
    EXPECT_EQ(group.GetFinalRotation(), 120.0f);
    EXPECT_EQ(group.GetFinalSmoothing(), 0.0f);

    // Yaw and smoothing fall back together to the remaining request, with no call on the group.
    dodge.Destroy();
    EXPECT_EQ(group.GetFinalRotation(), 30.0f);
    EXPECT_EQ(group.GetFinalSmoothing(), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, RotationWinnerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LowFirst" : "HighFirst"; });

TEST_F(RotationSourceGroupTest, AddingTwiceLeavesOneEntryAndDestroyLeavesEveryGroup) {
    RotationSourceGroup first, second;
    auto source = std::make_unique<RotationSource>(45, Level::Targeting, "Lock-on", 10);
    first.AddRotationSource(source.get());
    first.AddRotationSource(source.get());
    second.AddRotationSource(source.get());
    EXPECT_EQ(first.rotationSources().size(), 1u);
    source.reset();  // deleting destroys
    EXPECT_TRUE(first.rotationSources().empty());
    EXPECT_TRUE(second.rotationSources().empty());
}

TEST_F(RotationSourceGroupTest, RefusesARequestDestroyedBeforeItIsAdded) {
    RotationSourceGroup group;
    RotationSource source(90, Level::Cutscene, "Fast travel", 0);
    source.Destroy();
    group.AddRotationSource(&source);
    EXPECT_TRUE(group.rotationSources().empty());
    // The refused request asked for smoothing 0, so -1 shows that it had no effect.
    EXPECT_EQ(group.GetFinalSmoothing(), -1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Fast travel\" was destroyed before it was added"), 1);
}

TEST_F(RotationSourceGroupTest, ANonFiniteYawOrSmoothingIsRefusedAndTheLastGoodValueKept) {
    RotationSource source(30, Level::UserInput, "User Input", 5);
    // Three bad values in a row, two yaws and one smoothing, share a single error.
    source.SetRotation(std::nanf(""));
    source.SetRotation(std::nanf(""));
    source.SetSmoothing(INFINITY);
    EXPECT_EQ(source.rotation(), 30.0f);
    EXPECT_EQ(source.smoothing(), 5.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"User Input\""), 1);  // once per run of bad values
    source.SetRotation(60);
    EXPECT_EQ(source.rotation(), 60.0f);
}

}  // namespace
