/*
 * Checks when the detection calls the ground under an actor safe. LayGround puts a small tile
 * below each of five points around the origin, varying its tilt, depth and presence, and a stepped
 * frame lets the detection update before its answer is read. The zone tests lay flat ground
 * everywhere and override it through UnsafeDryLandZone. The last test uses a character with a
 * mover instead, to cover the time spent in the air.
 */
#include "player/actor/actor_safe_ground_detection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/unsafe_dry_land_zone.h"
#include "player/movement/character_world.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

// The ground under one of the five test points: a small tile whose top, tilted about the world z
// axis, passes `depth` metres below the feet right under the point.
struct Tile {
    float tilt = 0;  // degrees from flat
    float depth = 0.1f;
    bool present = true;
};
constexpr Tile kFlat{};
// The zeros for tilt and depth are not used: LayTile returns before reading them when present is
// false.
constexpr Tile kHole{0, 0, false};
Tile Tilted(float degrees) {
    return {degrees, 0.1f, true};
}
Tile Deep(float depth) {
    return {0, depth, true};
}

struct GroundCase {
    std::string name;
    std::array<Tile, 5> tiles;  // centre, +z, -z, -x, +x
    float yaw = 0;              // the actor's facing: the points follow the world axes regardless
    bool safe = false;
};

// An actor with the test and no mover (treated as grounded), feet at the origin.
class SafeGroundTest : public veyran::testing::RuntimeTest {
protected:
    SafeGroundTest() {
        engine::GameObject* object = engine::GameObject::Create("Hero");
        engine::CreationBatch batch(world());
        actor = object->AddComponent<Actor>();
        detection = object->AddComponent<Actor_SafeGroundDetection>();
        actor->SetActorBehaviours({detection});
    }

    static void LayTile(const Vector3& under, const Tile& tile) {
        if (!tile.present) return;
        constexpr float kHalfThickness = 0.05f;
        const float radians = glm::radians(tile.tilt);
        // Points out of the tile's top: (0, 1, 0) for a flat tile, leaning towards -x as the tilt
        // grows.
        const Vector3 normal(-std::sin(radians), std::cos(radians), 0);  // box turned about z by tilt
        engine::GameObject* object = engine::GameObject::Create("Tile");
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The centre sits half a thickness below the top along the normal, so the top itself
        // passes through the wanted depth at any tilt. A flat tile with depth 0.1 has its centre
        // at y = -0.15 and its top at -0.10.
        object->transform().SetPosition(Vector3(under.x, -tile.depth, under.z) - normal * kHalfThickness);
        object->transform().SetEulerAngles({0, 0, tile.tilt});
        // Tiles are 0.2 wide and their centres 0.5 apart. A flat centre tile ends at 0.1 and its
        // neighbour starts at 0.4, so no tile can stand in for a hole next to it.
        object->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 2 * kHalfThickness, 0.2f});
    }

    void LayGround(const std::array<Tile, 5>& tiles) {
        // Entry i here belongs to entry i of GroundCase::tiles; reordering one without the other
        // would put holes and slopes under the wrong points.
        static const std::array<Vector3, 5> kUnder{Vector3(0, 0, 0), Vector3(0, 0, 0.5f),
                                                   Vector3(0, 0, -0.5f), Vector3(-0.5f, 0, 0),
                                                   Vector3(0.5f, 0, 0)};
        for (size_t i = 0; i < tiles.size(); ++i) LayTile(kUnder[i], tiles[i]);
    }

    Actor* actor = nullptr;
    Actor_SafeGroundDetection* detection = nullptr;
};

class SafeGroundCaseTest : public SafeGroundTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(SafeGroundCaseTest, EveryPointNeedsGroundAndOneMustBeFlatEnough) {
    const GroundCase& c = GetParam();
    LayGround(c.tiles);
    actor->transform().SetEulerAngles({0, c.yaw, 0});
    StepFrames(1);
    EXPECT_EQ(detection->onSafeGround(), c.safe);
}

// The pairs bracket the limits. Ground 0.45 metres down still counts and 0.6 does not. One tile at
// 65 degrees is enough beside four at 75, while five at 72 fail, so the slope limit lies between
// 65 and 72.
INSTANTIATE_TEST_SUITE_P(
    Ground, SafeGroundCaseTest,
    ::testing::Values(
        GroundCase{"FlatEverywhere", {kFlat, kFlat, kFlat, kFlat, kFlat}, 0, true},
        GroundCase{"HoleUnderTheCentre", {kHole, kFlat, kFlat, kFlat, kFlat}, 0, false},
        GroundCase{"HoleUnderOneSidePoint", {kFlat, kFlat, kFlat, kFlat, kHole}, 0, false},
        GroundCase{"HoleOnTheWorldAxisOfATurnedActor", {kFlat, kFlat, kFlat, kFlat, kHole}, 45, false},
        GroundCase{"GroundJustWithinHalfAMetre", {kFlat, kFlat, Deep(0.45f), kFlat, kFlat}, 0, true},
        GroundCase{"GroundBeyondHalfAMetre", {kFlat, kFlat, Deep(0.6f), kFlat, kFlat}, 0, false},
        GroundCase{
            "SteepUnderAllFive", {Tilted(75), Tilted(75), Tilted(75), Tilted(75), Tilted(75)}, 0, false},
        GroundCase{"SteepButOnePointFlatEnough",
                   {Tilted(75), Tilted(75), Tilted(75), Tilted(75), Tilted(65)},
                   0,
                   true},
        GroundCase{
            "SteepJustPastTheLimit", {Tilted(72), Tilted(72), Tilted(72), Tilted(72), Tilted(72)}, 0, false}),
    CaseName());

TEST_F(SafeGroundTest, UnsafeZoneOverridesFlatGroundUntilLeft) {
    LayGround({kFlat, kFlat, kFlat, kFlat, kFlat});
    auto* zone = engine::GameObject::Create("Ledge")->AddComponent<UnsafeDryLandZone>();

    zone->Trigger(actor);
    // One ResetTrigger further down has to undo both registrations.
    zone->TriggerAction(actor);  // a second registration of the same volume counts once
    StepFrames(1);
    EXPECT_TRUE(detection->inUnsafeDryLand());
    EXPECT_FALSE(detection->onSafeGround());

    zone->ResetTrigger(actor);
    StepFrames(1);
    EXPECT_FALSE(detection->inUnsafeDryLand());
    EXPECT_TRUE(detection->onSafeGround());

    zone->Trigger(actor);  // entering again after leaving
    StepFrames(1);
    EXPECT_FALSE(detection->onSafeGround());
}

TEST_F(SafeGroundTest, DestroyedZoneNoLongerCounts) {
    LayGround({kFlat, kFlat, kFlat, kFlat, kFlat});
    auto* zone = engine::GameObject::Create("Ledge")->AddComponent<UnsafeDryLandZone>();
    zone->Trigger(actor);
    // The zone goes without a ResetTrigger, so the detection has to drop it by itself. Two frames
    // leave one for the destruction and one for the update that notices it.
    engine::Destroy(&zone->gameObject());
    StepFrames(2);
    EXPECT_FALSE(detection->inUnsafeDryLand());
    EXPECT_TRUE(detection->onSafeGround());
}

// Builds on the movement fixture because the actor of SafeGroundTest has no mover and so can never
// be in the air.
class SafeGroundMoverTest : public movement_test::CharacterWorld {};

TEST_F(SafeGroundMoverTest, InTheAirIsNeverSafeAndLandingIsAgain) {
    Floor();
    Actor_SafeGroundDetection* detection = nullptr;
    // The callback runs while the hero is being built and fills detection through the captured
    // reference, so the pointer is set once MakeCharacter returns.
    MakeCharacter({0, 3, 0}, [&](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        detection = hero.AddComponent<Actor_SafeGroundDetection>();
        behaviours.push_back(detection);
    });
    StepFrames(1);
    EXPECT_FALSE(detection->onSafeGround());  // flat floor below, but falling
    EXPECT_GT(StepUntil([&] { return detection->onSafeGround(); }), 0);
}

}  // namespace
