/*
 * Steps a small physics world frame by frame and checks how a rigidbody drives its object's
 * transform, velocity and colliders. The tests build an object through the fixture, add the body,
 * change settings or push it, then step and compare with simple motion formulas. Frames last one
 * fixed step of 0.02 s, so 50 of them make a second. The later tests step nothing: they check
 * which colliders form a body's shape, and which body a collider reports as parents and bodies
 * change.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using veyran::testing::PrintTo;

using engine::Physics;
using engine::Rigidbody;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityAndComesToRestOnTheGround) {
    auto* ball = Sphere("Ball", Vector3(0, 20, 0), 0.5f);
    auto* body = ball->gameObject().AddComponent<Rigidbody>();
    StepFrames(50);  // one second, one fixed step per frame
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    // The tolerance leaves room for stepping: updating velocity before position drops the ball
    // 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.003 in 50 steps, not the exact 4.905.
    EXPECT_NEAR(ball->transform().position().y, 20 - 0.5f * 9.81f, 0.15f);

    Ground(0);
    // The ball is near y = 15 and falling at about 9.8, so it lands after roughly one second and
    // has the other two to settle.
    StepSeconds(3.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(body->position().y, ball->transform().position().y, 1e-5f);
}

TEST_F(RigidbodyTest, VelocityGravityAndFreezingShapeTheMotion) {
    auto* crate = Box("Crate", Vector3(0, 10, 0), Vector3(1, 1, 1));
    auto* body = crate->gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(1, 0, 2));
    // The z velocity is set before the freeze and the spin after it, so both orders must end with
    // no motion along z and no turn.
    body->SetConstraints(engine::kFreezePositionZ | engine::kFreezeRotation);
    body->SetAngularVelocity(Vector3(0, 90, 0));
    StepFrames(50);
    EXPECT_NEAR(crate->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(crate->transform().eulerAngles().y, 0.0f, 1e-3f);

    body->AddForce(Vector3(0, 5, 0), engine::ForceMode::VelocityChange);
    EXPECT_NEAR(body->velocity().y, 5.0f, 1e-4f);
    // A refused mass leaves the old value in place, here still the default of 1.
    body->SetMass(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the mass must be positive"));
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

struct ForceCase {
    const char* name;
    engine::ForceMode mode;
    float mass;
    float expectedSpeed;  // along x after one fixed step (0.02 s) of a push of 2 along x
    bool atOnce;          // the velocity changes inside AddForce
};

// PhysicsTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ForceModeTest : public PhysicsTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesTheVelocityByTheModesRuleForTheBodysMass) {
    const ForceCase& c = GetParam();
    auto* crate = Box("Crate", Vector3(0, 10, 0), Vector3(1, 1, 1));
    auto* body = crate->gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(c.mass);  // set while in the world, so the Bullet body takes the new mass
    body->AddForce(Vector3(2, 0, 0), c.mode);
    // Impulse and VelocityChange show up before any step, while Force and Acceleration must still
    // read 0 here because they wait for the next one.
    EXPECT_NEAR(body->velocity().x, c.atOnce ? c.expectedSpeed : 0.0f, 1e-4f);
    StepFrames(1);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
    StepFrames(1);  // a push lasts one step
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
}

using engine::ForceMode;

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    testing::Values(ForceCase{"ImpulseHalfKilo", ForceMode::Impulse, 0.5f, 4.0f, true},
                    ForceCase{"ImpulseOneKilo", ForceMode::Impulse, 1.0f, 2.0f, true},
                    ForceCase{"ImpulseFourKilos", ForceMode::Impulse, 4.0f, 0.5f, true},
                    ForceCase{"VelocityChangeHalfKilo", ForceMode::VelocityChange, 0.5f, 2.0f, true},
                    ForceCase{"VelocityChangeFourKilos", ForceMode::VelocityChange, 4.0f, 2.0f, true},
                    ForceCase{"ForceHalfKilo", ForceMode::Force, 0.5f, 2.0f / 0.5f * 0.02f, false},
                    ForceCase{"ForceFourKilos", ForceMode::Force, 4.0f, 2.0f / 4.0f * 0.02f, false},
                    ForceCase{"AccelerationHalfKilo", ForceMode::Acceleration, 0.5f, 2.0f * 0.02f, false},
                    ForceCase{"AccelerationFourKilos", ForceMode::Acceleration, 4.0f, 2.0f * 0.02f, false}),
    [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, KinematicBodiesMoveByMovePositionWithVelocityAndTeleportByTransform) {
    auto* pusher = Box("Pusher", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto* body = pusher->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    StepFrames(1);
    body->MovePosition(Vector3(0.1f, 0, 0));
    EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.0f);  // not before the step
    StepFrames(1);
    EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.1f);
    // The reported velocity is the distance moved over the frame: 0.1 / 0.02 = 5.
    EXPECT_NEAR(body->velocity().x, 0.1f / kFrame, 1e-3f);
    // The box has sides of 1 and now ends at x = 0.6. Before the move it ended at 0.5 and this
    // probe, from 0.54 to 0.56, would have missed, so the hit shows that queries see the new
    // place.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0.55f, 0, 0), 0.01f));

    pusher->transform().SetPosition(Vector3(10, 0, 0));
    StepFrames(1);
    // Setting the transform is a jump, not a motion; treated like MovePosition it would have given
    // 9.9 / 0.02 = 495.
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
    StepFrames(5);
    EXPECT_FLOAT_EQ(pusher->transform().position().y, 0.0f);  // no gravity on a kinematic body
}

TEST_F(RigidbodyTest, TheKinematicSwitchStopsAndRestartsTheSimulation) {
    auto* ball = Sphere("Ball", Vector3(0, 5, 0), 0.5f);
    auto* body = ball->gameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    StepFrames(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 5.0f);
    body->SetIsKinematic(false);
    StepFrames(10);
    // Ten steps are 0.2 s of falling, about 0.2 m, which puts the ball near 4.8.
    EXPECT_LT(ball->transform().position().y, 4.9f);
}

TEST_F(RigidbodyTest, CollidersAddedLaterJoinTheBodysShape) {
    engine::GameObject* crate = Object("Crate", Vector3(0, 3, 0));
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    EXPECT_TRUE(body->shapeColliders().empty());
    auto* box = crate->AddComponent<engine::BoxCollider>();
    auto* sensor = crate->AddComponent<engine::SphereCollider>();
    sensor->SetIsTrigger(true);
    // The trigger stays out of the solid shape but still reports the body as its own, as the
    // checks below show.
    ASSERT_EQ(body->shapeColliders().size(), 1u);
    EXPECT_EQ(body->shapeColliders()[0], box);
    EXPECT_EQ(box->attachedRigidbody(), body);
    EXPECT_EQ(sensor->attachedRigidbody(), body);
    body->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 3, 0), 0.1f));  // a fixed box now
}

// The body a child collider reports is remembered between calls; it must follow every change of
// the parent chain and every body that comes or goes, and the second time as well as the first.
TEST_F(RigidbodyTest, AChildColliderFollowsTheBodyUpItsParentChainThroughEveryChange) {
    engine::GameObject* cart = Object("Cart", Vector3(0, 3, 0));
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->SetIsKinematic(true);
    engine::GameObject* sled = Object("Sled", Vector3(5, 3, 0));
    engine::GameObject* handle = Object("Handle", Vector3(0, 3, 0));
    auto* grip = handle->AddComponent<engine::SphereCollider>();
    grip->SetIsTrigger(true);
    // Each read in this test also fills the remembered answer, so the next change has something
    // stale to discard. Dropping a read would weaken the check after it.
    EXPECT_EQ(grip->attachedRigidbody(), nullptr);

    handle->transform().SetParent(&cart->transform());
    EXPECT_EQ(grip->attachedRigidbody(), cartBody);
    handle->transform().SetParent(&sled->transform());
    EXPECT_EQ(grip->attachedRigidbody(), nullptr);
    // The new body is on the parent, and nothing on the handle itself changes, so the grip has to
    // notice a change further up the chain.
    auto* sledBody = sled->AddComponent<Rigidbody>();
    sledBody->SetIsKinematic(true);
    EXPECT_EQ(grip->attachedRigidbody(), sledBody);
    sledBody->SetEnabled(false);
    EXPECT_EQ(grip->attachedRigidbody(), nullptr);
    sledBody->SetEnabled(true);
    EXPECT_EQ(grip->attachedRigidbody(), sledBody);
    handle->transform().SetParent(&cart->transform());
    EXPECT_EQ(grip->attachedRigidbody(), cartBody);
    // A remembered pointer to the destroyed body would dangle, so the grip must look again and
    // find none.
    engine::DestroyImmediate(cartBody);
    EXPECT_EQ(grip->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace physics_test
