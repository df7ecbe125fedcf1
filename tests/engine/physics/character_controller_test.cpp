#include "engine/physics/character_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "support/printers.h"

namespace physics_test {
namespace {

using engine::CharacterController;
using engine::Physics;
using veyran::testing::PrintTo;

// Records the Move contacts of the controller on its object.
class HitRecorder : public engine::Component, public engine::ControllerColliderHitReceiver {
public:
    struct Record {
        std::string collider;
        Vector3 point, normal, direction;
    };
    std::vector<Record> hits;

    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override {
        hits.push_back({hit.collider->gameObject().name(), hit.point, hit.normal, hit.moveDirection});
    }
};

// Flat ground with its top at y = 0 and a walker (radius 0.5, height 2, feet at its origin).
class ControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground(0);
        controller =
            Object("Walker", Vector3(0, 0.5f, 0), Layer("Actor"))->AddComponent<CharacterController>();
        controller->SetCenter(Vector3(0, 1, 0));
        recorder = controller->gameObject().AddComponent<HitRecorder>();
    }

    Vector3 feet() const { return controller->transform().position(); }

    // Walks at `speed` metres per second along `direction` with a steady push into the ground.
    void Walk(const Vector3& direction, float seconds, float speed = 3.0f) {
        const int steps = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < steps; ++i)
            controller->Move(direction * (speed * kFrame) + Vector3(0, -9.81f * kFrame, 0));
    }

    CharacterController* controller = nullptr;
    HitRecorder* recorder = nullptr;
};

TEST_F(ControllerTest, SettlesOnTheFloorOneSkinWidthUpAndIsGrounded) {
    EXPECT_FALSE(controller->isGrounded());
    const uint8_t flags = controller->Move(Vector3(0, -2, 0));
    EXPECT_EQ(flags, engine::kCollidedBelow);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().y, controller->skinWidth(), 0.005f);
    EXPECT_NEAR(feet().x, 0.0f, 1e-4f);
    Walk(Vector3(1, 0, 0), 1.0f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(feet().x, 3.0f, 0.01f);
    EXPECT_NEAR(feet().y, controller->skinWidth(), 0.005f);
}

TEST_F(ControllerTest, FallsFreelyWithNothingBelowAndStopsUnderACeiling) {
    controller->transform().SetPosition(Vector3(50, 5, 0));  // off the ground's edge
    EXPECT_EQ(controller->Move(Vector3(1, -1, 0)), engine::kCollidedNone);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_NEAR(feet().x, 51.0f, 1e-4f);
    EXPECT_NEAR(feet().y, 4.0f, 1e-4f);

    Box("Ceiling", Vector3(51, 7.5f, 0), Vector3(4, 1, 4));  // underside at y = 7
    EXPECT_EQ(controller->Move(Vector3(0, 3, 0)), engine::kCollidedAbove);
    EXPECT_NEAR(feet().y + 2, 7 - controller->skinWidth(), 0.005f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
    float stepOffset = 0.3f;  // the default
};

class StepTest : public ControllerTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsLedgesUpToTheStepOffsetAndIsBlockedByHigherOnes) {
    const StepCase& c = GetParam();
    Box("Ledge", Vector3(6, c.height * 0.5f, 0), Vector3(8, c.height, 4));  // near face at x = 2
    controller->SetStepOffset(c.stepOffset);
    controller->Move(Vector3(0, -1, 0));
    Walk(Vector3(1, 0, 0), 1.5f);
    if (c.climbs) {
        EXPECT_GT(feet().x, 2.5f);
        EXPECT_NEAR(feet().y, c.height + controller->skinWidth(), 0.01f);
    } else {
        EXPECT_LT(feet().x, 2.0f - controller->radius() + 0.01f);
        EXPECT_NEAR(feet().y, controller->skinWidth(), 0.01f);
    }
    EXPECT_TRUE(controller->isGrounded());
}

const auto kLedges = testing::Values(StepCase{"Low", 0.15f, true}, StepCase{"AtTheOffset", 0.28f, true},
                                     StepCase{"JustAbove", 0.35f, false}, StepCase{"Wall", 1.0f, false},
                                     StepCase{"HighOffset", 0.45f, true, 0.5f},
                                     StepCase{"AboveTheHighOffset", 0.55f, false, 0.5f});

INSTANTIATE_TEST_SUITE_P(Ledges, StepTest, kLedges,
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

class FlatStepTest : public ControllerTest, public testing::WithParamInterface<StepCase> {};

// A move with no downward part from standing: twice, up a flight of two steps of the same height.
TEST_P(FlatStepTest, AHorizontalMoveFromTheGroundClimbsAStepNoHigherThanTheStepOffset) {
    const StepCase& c = GetParam();
    Box("Step", Vector3(6, c.height * 0.5f, 0), Vector3(8, c.height, 4));       // near face at x = 2
    Box("Upper", Vector3(6.65f, c.height, 0), Vector3(6.7f, c.height * 2, 4));  // near face at x = 3.3
    controller->SetStepOffset(c.stepOffset);
    controller->transform().SetPosition(Vector3(1, 0.5f, 0));
    controller->Move(Vector3(0, -1, 0));
    ASSERT_TRUE(controller->isGrounded());
    controller->Move(Vector3(1.3f, 0, 0));
    if (!c.climbs) {
        EXPECT_LT(feet().x, 2.0f - controller->radius() + 0.01f);
        EXPECT_NEAR(feet().y, controller->skinWidth(), 0.01f);
        return;
    }
    EXPECT_NEAR(feet().x, 2.3f, 0.01f);
    EXPECT_NEAR(feet().y, c.height + controller->skinWidth(), 0.01f);
    EXPECT_TRUE(controller->isGrounded());
    controller->Move(Vector3(1.3f, 0, 0));
    EXPECT_NEAR(feet().x, 3.6f, 0.01f);
    EXPECT_NEAR(feet().y, 2 * c.height + controller->skinWidth(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ledges, FlatStepTest, kLedges,
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class SlopeTest : public ControllerTest, public testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, WalksUpGentleSlopesAndIsStoppedBySteeperOnes) {
    const SlopeCase& c = GetParam();
    // A long ramp rising toward +x from its foot at x = 2.
    const float a = c.degrees * engine::math::kDeg2Rad;
    auto* ramp = Box("Ramp", Vector3(0), Vector3(20, 1, 4), Layer("Ground"));
    ramp->transform().SetRotation(engine::math::AngleAxis(c.degrees, Vector3(0, 0, 1)));
    ramp->transform().SetPosition(
        Vector3(2 + 10 * std::cos(a) + 0.5f * std::sin(a), 10 * std::sin(a) - 0.5f * std::cos(a), 0));
    controller->Move(Vector3(0, -1, 0));
    Walk(Vector3(1, 0, 0), 2.0f);
    if (c.climbs)
        EXPECT_GT(feet().y, 1.0f);
    else
        EXPECT_LT(feet().y, 0.35f);  // no higher than the step offset and the skin
}

INSTANTIATE_TEST_SUITE_P(Ramps, SlopeTest,
                         testing::Values(SlopeCase{"Gentle", 25.0f, true},
                                         SlopeCase{"NearTheLimit", 40.0f, true},
                                         SlopeCase{"Steep", 55.0f, false}, SlopeCase{"Cliff", 75.0f, false}),
                         [](const testing::TestParamInfo<SlopeCase>& info) { return info.param.name; });

TEST_F(ControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box("Wall", Vector3(0, 1, 3), Vector3(20, 2, 1));  // near face at z = 2.5
    controller->Move(Vector3(0, -1, 0));
    Walk(glm::normalize(Vector3(1, 0, 1)), 2.0f);
    EXPECT_NEAR(feet().z, 2.5f - controller->radius() - controller->skinWidth(), 0.01f);
    EXPECT_GT(feet().x, 2.5f);  // kept going along the wall
    EXPECT_TRUE(controller->collisionFlags() & engine::kCollidedSides);
}

TEST_F(ControllerTest, ReportsEachContactWithPointNormalAndDirection) {
    Box("Wall", Vector3(2, 1, 0), Vector3(1, 2, 4));  // near face at x = 1.5
    controller->Move(Vector3(0, -1, 0));
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_EQ(recorder->hits[0].collider, "Ground");
    EXPECT_NEAR(recorder->hits[0].point.y, 0.0f, 0.005f);
    EXPECT_NEAR(recorder->hits[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(recorder->hits[0].direction, Vector3(0, -1, 0));

    recorder->hits.clear();
    controller->Move(Vector3(2, 0, 0));
    ASSERT_FALSE(recorder->hits.empty());
    const auto wall = std::find_if(recorder->hits.begin(), recorder->hits.end(),
                                   [](const HitRecorder::Record& r) { return r.collider == "Wall"; });
    ASSERT_NE(wall, recorder->hits.end());
    EXPECT_NEAR(wall->point.x, 1.5f, 0.005f);
    EXPECT_NEAR(wall->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(wall->direction.x, 1.0f, 1e-4f);
}

TEST_F(ControllerTest, PassesThroughWhatItIgnoresAndWhatItsLayerDoesNotMeet) {
    auto* door = Box("Door", Vector3(2, 1, 0), Vector3(0.2f, 2, 4));
    controller->Move(Vector3(0, -1, 0));
    Physics::IgnoreCollision(*controller, *door);
    controller->SetEnabled(false);  // an ignored pair outlives disabling
    controller->SetEnabled(true);
    controller->Move(Vector3(4, 0, 0));
    EXPECT_NEAR(feet().x, 4.0f, 0.01f);
    Physics::IgnoreCollision(*controller, *door, false);
    Physics::IgnoreLayerCollision(Layer("Actor"), Layer("Default"));
    controller->Move(Vector3(-4, 0, 0));
    EXPECT_NEAR(feet().x, 0.0f, 0.01f);
    Box("Sensor", Vector3(-2, 1, 0), Vector3(1, 2, 4), Layer("Trigger"), true);
    controller->Move(Vector3(-4, 0, 0));
    EXPECT_NEAR(feet().x, -4.0f, 0.01f);
}

// A slot narrower than the capsule: pushing out of one wall pushes it into the other, so it stays
// inside both.
TEST_F(ControllerTest, WallsItStartsInsideDoNotBlockAMoveButOthersStill) {
    Box("Left", Vector3(-1.45f, 1, 0), Vector3(2, 2, 20));  // inner faces at x = -0.45 and 0.45
    Box("Right", Vector3(1.45f, 1, 0), Vector3(2, 2, 20));
    Box("End", Vector3(0, 1, 4), Vector3(1, 2, 1));  // across the slot, near face at z = 3.5
    controller->Move(Vector3(0, -1, 0));
    EXPECT_TRUE(controller->isGrounded());
    controller->Move(Vector3(0, 0, 1));
    EXPECT_NEAR(feet().z, 1.0f, 1e-3f);
    controller->Move(Vector3(0, -0.1f, -1));  // and back
    EXPECT_NEAR(feet().z, 0.0f, 1e-3f);
    controller->Move(Vector3(0, 0, 5));
    EXPECT_NEAR(feet().z, 3.5f - controller->radius() - controller->skinWidth(), 0.01f);
    EXPECT_EQ(recorder->hits.back().collider, "End");
}

// A body that moved into the capsule (thrown, or placed by its carrier) is the solver's to push out:
// the controller stands its ground, so the two touch and the body hears of it. A fixed shape or a
// kinematic body it was left inside still pushes it out.
TEST_F(ControllerTest, ADynamicBodyMovedIntoItIsNotPushedAwayFromAndMeetsIt) {
    controller->Move(Vector3(0, -1, 0));
    const Vector3 standing = feet();
    engine::BoxCollider* rock = Box("Rock", Vector3(0.6f, 1, 0), Vector3(0.6f, 0.6f, 0.6f));
    auto* body = rock->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* heard = rock->gameObject().AddComponent<ContactRecorder>();
    StepFrames(1);  // it meets the capsule in the physics step
    controller->Move(Vector3(0, -0.1f, 0));
    EXPECT_NEAR(feet().x, standing.x, 1e-4f) << "the controller is not pushed out of a dynamic body";
    EXPECT_GE(heard->Count("CollisionEnter:Walker"), 1);

    // Made kinematic and put back into the capsule, it pushes the controller out along -x, as a wall
    // would.
    body->SetIsKinematic(true);
    rock->transform().SetPosition(Vector3(0.6f, 1, 0));
    controller->Move(Vector3(0, -0.1f, 0));
    EXPECT_LT(feet().x, standing.x - 0.1f);
}

TEST_F(ControllerTest, ATeleportByDisablingIsNotSwept) {
    Box("Wall", Vector3(2, 1, 0), Vector3(0.2f, 2, 4));
    controller->SetEnabled(false);
    controller->transform().SetPosition(Vector3(4, controller->skinWidth(), 0));
    controller->SetEnabled(true);
    controller->Move(Vector3(1, -0.1f, 0));
    EXPECT_NEAR(feet().x, 5.0f, 0.01f);
}

TEST_F(ControllerTest, BadMovesAreLoggedAndChangeNothing) {
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move(Vector3(1, 0, 0)), engine::kCollidedNone);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the controller is disabled or its object inactive"));
    controller->SetEnabled(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(controller->Move(Vector3(nan, 0, 0)), engine::kCollidedNone);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the displacement is not a finite vector"));
    EXPECT_EQ(feet(), Vector3(0, 0.5f, 0));
    controller->SetRadius(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the radius must be at least"));
    EXPECT_FLOAT_EQ(controller->radius(), 0.5f);
}

TEST_F(ControllerTest, QueriesFindItAsAnUprightCapsule) {
    controller->transform().SetEulerAngles(Vector3(90, 0, 0));  // the capsule does not tip over
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 2.4f, 0), 0.05f, engine::LayerMask::GetMask("Actor")));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 1.5f, 1.2f), 0.05f, engine::LayerMask::GetMask("Actor")));
    EXPECT_NEAR(controller->worldCenter().y, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
