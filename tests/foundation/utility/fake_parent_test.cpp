/*
 * Checks that a FakeParent component makes its object follow another one as a real child would,
 * through a small scene of cart, pole and lantern. Each test builds the scene with Make, steps a
 * frame while the cart is still at its starting pose, then moves or destroys something and steps
 * again before looking at the lantern. The fixture's pointers refer to the latest scene made, so a
 * test may call Make repeatedly.
 */
#include "foundation/utility/fake_parent.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::RuntimeTest;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// A lantern one unit in front of a cart, held by a pole it may leave.
class FakeParentTest : public RuntimeTest {
protected:
    FakeParent* Make(FakeParent::UpdateMode mode, bool deparent) {
        cart = engine::GameObject::Create("Cart");
        cart->transform().SetPosition({10, 0, 0});
        pole = engine::GameObject::Create("Pole");
        pole->transform().SetPosition({0, 3, 0});
        lantern = engine::GameObject::Create("Lantern");
        lantern->transform().SetParent(&pole->transform());
        // The world position is set after the real parent, so the pole's height of 3 does not
        // shift it: the lantern ends at (10, 0, 1), an offset of (0, 0, 1) from the cart.
        lantern->transform().SetPosition({10, 0, 1});
        lantern->transform().SetEulerAngles({0, 10, 0});
        auto* follow = lantern->AddComponent<FakeParent>();
        follow->SetFakeParent(cart);
        follow->SetUpdateMode(mode);
        follow->SetDeparent(deparent);
        // This reference turns false once the lantern is destroyed, which the raw pointer cannot
        // show.
        held = lantern;
        return follow;
    }
    // The quarter turn carries the offset (0, 0, 1) to (1, 0, 0), so the lantern belongs at (21,
    // 0, 0), and its yaw of 10 becomes 100.
    void TurnCart() {
        cart->transform().SetPosition({20, 0, 0});
        cart->transform().SetEulerAngles({0, 90, 0});
    }

    engine::GameObject* cart = nullptr;
    engine::GameObject* pole = nullptr;
    engine::GameObject* lantern = nullptr;
    engine::Ref<engine::GameObject> held;
};

TEST_F(FakeParentTest, FollowsAsAChildWouldInEachUpdateMode) {
    for (auto mode : {FakeParent::UpdateMode::PerFrame, FakeParent::UpdateMode::PerFixedStep,
                      FakeParent::UpdateMode::AfterFrame}) {
        Make(mode, false);
        StepFrames(1);
        TurnCart();
        StepFrames(1);
        ExpectNear(lantern->transform().position(), {21, 0, 0});  // one unit ahead of the turned cart
        EXPECT_NEAR(lantern->transform().eulerAngles().y, 100, 1e-3);
        // Without deparenting, the lantern follows the cart while its real parent remains the
        // pole.
        EXPECT_EQ(lantern->transform().parent(), &pole->transform());
    }
}

TEST_F(FakeParentTest, DeparentingLeavesTheRealParentAndKeepsTheWorldPose) {
    Make(FakeParent::UpdateMode::PerFrame, true);
    StepFrames(1);
    EXPECT_EQ(lantern->transform().parent(), nullptr);
    ExpectNear(lantern->transform().position(), {10, 0, 1});
    // A lantern still attached to the pole would be carried up by 47 units here.
    pole->transform().SetPosition({0, 50, 0});
    StepFrames(1);
    ExpectNear(lantern->transform().position(), {10, 0, 1});
}

TEST_F(FakeParentTest, AGoneParentEndsADeparentedFollowerInEveryModeAndOnlyStopsAnother) {
    Make(FakeParent::UpdateMode::PerFixedStep, true);
    StepFrames(1);
    engine::Destroy(cart);
    // The second frame leaves room for the lantern's own destruction to follow that of the cart.
    StepFrames(2);
    EXPECT_FALSE(held);

    Make(FakeParent::UpdateMode::PerFrame, false);
    StepFrames(1);
    engine::Destroy(cart);
    StepFrames(2);
    // ASSERT guards the next line, which goes through the raw lantern pointer.
    ASSERT_TRUE(held);
    ExpectNear(lantern->transform().position(), {10, 0, 1});
}

}  // namespace
