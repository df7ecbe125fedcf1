/*
 * Checks that Move shifts its object by its motion per second, along its own or the world's axes,
 * and stands still when game time does. One test body runs for both spaces on a turned and scaled
 * cart.
 */
#include "foundation/utility/move.h"

#include <gtest/gtest.h>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::RuntimeTest;

struct MoveCase {
    const char* name;
    engine::Space space;
    engine::Vector3 expected;  // after one second facing +x (yaw 90), scaled by 3
};
using veyran::testing::PrintTo;

class MoveTest : public RuntimeTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesAlongItsSpaceAtGameTimeSpeed) {
    auto* cart = engine::GameObject::Create("Cart");
    cart->transform().SetEulerAngles({0, 90, 0});
    cart->transform().SetLocalScale({3, 3, 3});
    auto* move = cart->AddComponent<Move>();
    move->SetMotion({0, 1, 2});
    move->SetSpace(GetParam().space);
    // Four frames of 0.25 make one second. In its own space the yaw of 90 turns the motion (0, 1,
    // 2) into (2, 1, 0); applying the scale of 3 as well would give (6, 3, 0).
    StepFrames(4, 0.25f);
    engine::Vector3 position = cart->transform().position();
    EXPECT_NEAR(position.x, GetParam().expected.x, 1e-4);
    EXPECT_NEAR(position.y, GetParam().expected.y, 1e-4);
    EXPECT_NEAR(position.z, GetParam().expected.z, 1e-4);

    // With the time scale at zero, four more frames must add nothing, so the position is compared
    // exactly.
    engine::Time::SetTimeScale(0);
    StepFrames(4, 0.25f);
    EXPECT_EQ(cart->transform().position(), position);
}

INSTANTIATE_TEST_SUITE_P(Spaces, MoveTest,
                         ::testing::Values(MoveCase{"OwnAxesTurnedNotScaled", engine::Space::Self, {2, 1, 0}},
                                           MoveCase{"WorldAxes", engine::Space::World, {0, 1, 2}}),
                         veyran::testing::CaseName());

}  // namespace
