#include "presentation/effects/rim_color_change.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/runtime_fixture.h"

namespace {

using Level = RimColorChangePriorityLevel;

class RimColorChangeTest : public veyran::testing::RuntimeTest {};

// The speed glow outranks the rage whichever came first; when it ends the rage shows again, and a
// request added twice is held once.
TEST_F(RimColorChangeTest, TheHighestLevelWinsAndAnEndedRequestLeaves) {
    RimColorChangeGroup group;
    EXPECT_EQ(group.GetRimColor(), nullptr);
    auto rage = std::make_unique<RimColorChange>("Roar", Level::Rage, engine::Color(1, 0, 0, 1), 2);
    auto speed =
        std::make_unique<RimColorChange>("Super Speed", Level::SuperSpeed, engine::Color(0, 0, 1, 1), 3);
    auto potion = std::make_unique<RimColorChange>("Potion", Level::Consumable, engine::Color(0, 1, 0, 1), 1);
    group.AddRimColorChange(rage.get());
    group.AddRimColorChange(speed.get());
    group.AddRimColorChange(potion.get());
    group.AddRimColorChange(speed.get());
    ASSERT_EQ(group.rimColorChanges().size(), 3u);
    EXPECT_EQ(group.GetRimColor(), speed.get());

    speed->Destroy();
    EXPECT_EQ(group.GetRimColor(), rage.get());
    speed->Destroy();  // a second end does nothing
    EXPECT_EQ(group.rimColorChanges().size(), 2u);
    rage.reset();  // destruction ends it too
    EXPECT_EQ(group.GetRimColor(), potion.get());
}

TEST_F(RimColorChangeTest, AnEndedRequestIsRefusedWithAnError) {
    RimColorChangeGroup group;
    RimColorChange speed("Super Speed", Level::SuperSpeed, engine::Color(0, 0, 1, 1), 3);
    speed.Destroy();
    group.AddRimColorChange(&speed);
    EXPECT_EQ(group.GetRimColor(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "RimColorChangeGroup: the rim colour request \"Super Speed\" was destroyed"));
}

}  // namespace
