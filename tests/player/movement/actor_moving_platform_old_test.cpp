#include "player/movement/actor_moving_platform_old.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/time.h"
#include "legacy_mover_world.h"
#include "support/printers.h"
#include "world/movers/moving_platform.h"

namespace movement_test {
namespace {

using veyran::testing::PrintTo;

// Moves its object by a fixed displacement at each fixed step while set; added before the
// platform, so the platform measures the move of the same step.
class Drive : public engine::Component {
public:
    Vector3 perStep{0, 0, 0};  // metres per fixed step

private:
    void FixedUpdate() override { transform().SetPosition(transform().position() + perStep); }
};

class LegacyPlatformTest : public LegacyMoverWorld {
protected:
    // A 6 m square platform whose top is at 0, and the older mover standing on it with the carrier.
    void Build(const Vector3& perStep) {
        engine::BoxCollider* box = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
        drive = box->gameObject().AddComponent<Drive>();
        drive->perStep = perStep;
        platform = box->gameObject().AddComponent<MovingPlatform>();
        c = MakeLegacy({0, 0.1f, 0}, [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(carrier = o.AddComponent<Actor_MovingPlatformOld>());
        });
    }

    LegacyCharacter c;
    Drive* drive = nullptr;
    MovingPlatform* platform = nullptr;
    Actor_MovingPlatformOld* carrier = nullptr;
};

struct CarryCase {
    std::string name;
    float frame;  // seconds per frame; the fixed step stays 0.02
};

class LegacyPlatformCarryTest : public LegacyPlatformTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(LegacyPlatformCarryTest, CarriesTheActorAtThePlatformsSpeedWhateverTheFrameRate) {
    Build({0.04f, 0, 0});  // 2 m/s
    StepSeconds(0.5f, GetParam().frame);
    ASSERT_EQ(carrier->currentPlatform(), platform);
    const Vector3 lateral = carrier->movementSourceLateral()->movement();
    EXPECT_NEAR(lateral.x, 2, 1e-3);  // per second, not per frame
    EXPECT_NEAR(lateral.z, 0, 1e-5);
    EXPECT_FLOAT_EQ(lateral.y, 0);

    const float start = c.feet().x;
    const float platformStart = platform->transform().position().x;
    StepSeconds(1, GetParam().frame);
    const float carried = c.feet().x - start;
    EXPECT_NEAR(carried, platform->transform().position().x - platformStart, 0.05);
    EXPECT_NEAR(carried, 2, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Frames, LegacyPlatformCarryTest,
                         ::testing::Values(CarryCase{"OneFixedStepPerFrame", 0.02f},
                                           CarryCase{"TwoFramesPerFixedStep", 0.01f}),
                         veyran::testing::CaseName());

TEST_F(LegacyPlatformTest, ARisingPlatformLiftsAGroundedActorThroughItsFallSpeed) {
    Build({0, 0.02f, 0});  // 1 m/s up
    StepFrames(10);        // landed while the platform records its first 0.1 s
    ASSERT_TRUE(c.mover->grounded());
    StepFrames(2);
    ASSERT_TRUE(c.mover->grounded());
    EXPECT_NEAR(carrier->movementSourceVertical()->movement().y, 1, 1e-3);
    EXPECT_NEAR(c.mover->fallSpeed(), 1, 1e-3);  // no longer pressed down against the rise
    StepSeconds(1);
    EXPECT_GE(c.feet().y, platform->transform().position().y + 0.5f);  // never left behind
}

TEST_F(LegacyPlatformTest, OffThePlatformTheRequestsGoAndComeBackOnTheNextOne) {
    Build({0, 0, 0});
    StepSeconds(0.3f);
    ASSERT_EQ(carrier->currentPlatform(), platform);
    ASSERT_EQ(c.mover->lateralMovementGroup().movementSources().size(), 1u);

    c.controller->Move({0, 5, 0});  // lifted well clear of it
    StepFrames(1);
    EXPECT_EQ(carrier->currentPlatform(), nullptr);
    EXPECT_EQ(carrier->movementSourceLateral(), nullptr);
    EXPECT_EQ(c.mover->lateralMovementGroup().movementSources().size(), 0u);
    EXPECT_EQ(c.mover->verticalMovementGroup().movementSources().size(), 1u);  // gravity alone

    ASSERT_GT(StepUntil([&] { return carrier->currentPlatform() != nullptr; }), 0);  // lands again
    EXPECT_NE(carrier->movementSourceLateral(), nullptr);
    EXPECT_EQ(c.mover->lateralMovementGroup().movementSources().size(), 1u);
    EXPECT_EQ(c.mover->verticalMovementGroup().movementSources().size(), 2u);
}

TEST_F(LegacyPlatformTest, FrozenGameTimeLeavesTheRequestsFiniteAndTheActorStill) {
    Build({0.04f, 0, 0});
    StepSeconds(0.5f);
    engine::Time::SetTimeScale(0);
    const Vector3 held = c.feet();
    StepFrames(10);
    const Vector3 lateral = carrier->movementSourceLateral()->movement();
    EXPECT_TRUE(std::isfinite(lateral.x) && std::isfinite(lateral.y) && std::isfinite(lateral.z));
    EXPECT_NEAR(lateral.x, 2, 1e-3);
    EXPECT_TRUE(std::isfinite(c.mover->fallSpeed()));
    EXPECT_EQ(c.feet(), held);

    engine::Time::SetTimeScale(1);  // and it goes on carrying once time runs again
    StepSeconds(0.5f);
    EXPECT_NEAR(c.feet().x - held.x, 1, 0.05);
}

}  // namespace
}  // namespace movement_test
