#include "combat/bosses/morvane_fight_early_warning_ring.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::PrintTo;

// A 10 m square floor on "Ground" with its top at height 0, and a crate on "Actor" beside it.
class EarlyWarningRingTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->SetLayer(engine::LayerMask::NameToLayer("Actor"));
        crate->transform().SetPosition({20, 0, 0});
        crate->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    }

    MorvaneFight_EarlyWarningRing* Ring(const Vector3& at) {
        engine::GameObject* object = engine::GameObject::Create("Ring");
        object->transform().SetPosition(at);
        auto* ring = object->AddComponent<MorvaneFight_EarlyWarningRing>();
        ring->_groundMask.value = engine::LayerMask::GetMask("Ground");
        return ring;
    }
};

TEST_F(EarlyWarningRingTest, SettlesJustAboveTheGroundBelowItsPointAndClearsAwayAfterThirtySeconds) {
    MorvaneFight_EarlyWarningRing* ring = Ring({9, 9, 9});
    ring->SetTarget({1, 2, 3});
    ASSERT_TRUE(ring->FoundTarget());
    EXPECT_NEAR(ring->ReturnTargetPos().y, 0, 1e-4f);
    EXPECT_NEAR(ring->ReturnTargetPos().x, 1, 1e-4f);
    Vector3 placed = ring->transform().position();
    EXPECT_NEAR(placed.x, 1, 1e-4f);
    EXPECT_NEAR(placed.y, 0.1f, 1e-4f);
    EXPECT_NEAR(placed.z, 3, 1e-4f);

    engine::Ref<MorvaneFight_EarlyWarningRing> handle(ring);
    StepSeconds(29.9f);
    EXPECT_TRUE(handle);
    StepSeconds(0.2f);
    EXPECT_FALSE(handle);
}

// The ray starts 5 m above the point and reaches 10 m: ground a little above the point still
// counts, ground more than 5 m below does not, and neither does what is not on the mask.
struct Aim {
    const char* name;
    Vector3 point;
    bool found;
};

class EarlyWarningRingAimTest : public EarlyWarningRingTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(EarlyWarningRingAimTest, FindsGroundOnlyWithinTheRayAndTheMask) {
    const Vector3 start{-3, 7, -3};
    MorvaneFight_EarlyWarningRing* ring = Ring(start);
    ring->SetTarget(GetParam().point);
    EXPECT_EQ(ring->FoundTarget(), GetParam().found);
    engine::Ref<MorvaneFight_EarlyWarningRing> handle(ring);
    StepSeconds(31);
    // A ring without ground is left where it was made, for its creator to destroy.
    if (!GetParam().found) {
        ASSERT_TRUE(handle);
        EXPECT_EQ(ring->transform().position(), start);
    } else {
        EXPECT_FALSE(handle);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, EarlyWarningRingAimTest,
                         ::testing::Values(Aim{"OnTheFloor", {2, 0, -2}, true},
                                           Aim{"GroundJustWithinReach", {2, 4.9f, -2}, true},
                                           Aim{"GroundJustOutOfReach", {2, 5.1f, -2}, false},
                                           Aim{"FloorJustAboveThePoint", {2, -4.9f, -2}, true},
                                           Aim{"OverTheGap", {12, 1, 0}, false},
                                           Aim{"OnACrateOffTheMask", {20, 3, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EarlyWarningRingTest, AnEmptyGroundMaskIsReportedAndFindsNothing) {
    MorvaneFight_EarlyWarningRing* ring = Ring({0, 1, 0});
    ring->_groundMask.value = 0;
    ring->SetTarget({0, 1, 0});
    EXPECT_FALSE(ring->FoundTarget());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty ground mask"));
}

// Aimed again after landing, the ring follows the new point and forgets a failed aim's ground.
TEST_F(EarlyWarningRingTest, ASecondAimReplacesTheFirst) {
    MorvaneFight_EarlyWarningRing* ring = Ring({0, 1, 0});
    ring->SetTarget({1, 1, 1});
    ASSERT_TRUE(ring->FoundTarget());
    ring->SetTarget({30, 1, 0});
    EXPECT_FALSE(ring->FoundTarget());
    ring->SetTarget({-2, 1, 4});
    ASSERT_TRUE(ring->FoundTarget());
    EXPECT_NEAR(ring->ReturnTargetPos().z, 4, 1e-4f);
}

}  // namespace
