/*
 * Sends players into and out of camera zones and checks the camera source each of them gets. A
 * zone gives each actor that enters its own source, which shows up in that player's rig and is
 * released, with or without a fade, on exit or when the zone goes. The first tests use the plain
 * zone, whose shot stands at the zone object. A parameterised suite then builds each kind of zone
 * with its markers and compares the first step and the settled pose with worked values. The last
 * two tests cover a shot with no player to follow and a kind without its marker.
 */
#include "player/camera/camera_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/camera/camera_rig_world.h"
#include "player/camera/camera_source.h"
#include "player/camera/camera_zone_forest_experiment.h"
#include "player/camera/camera_zone_pivot.h"
#include "player/camera/camera_zone_position_follow.h"
#include "player/camera/camera_zone_reverse_pivot.h"
#include "player/camera/camera_zone_static.h"

namespace {

using camera_test::ExpectNear;
using camera_test::ExpectSameRotation;
using camera_test::PlayerRig;
using engine::Vector3;

class CameraZoneTest : public camera_test::CameraRigWorld {
protected:
    // The zone stands away from the origin, so a shot at (4, 6, -2) must have taken its position
    // from the zone object. Tests step one frame between this call and the first Enter.
    CameraZone* MakeZone(float transitionLength) {
        engine::GameObject* object = engine::GameObject::Create("Overlook");
        object->transform().SetPosition({4, 6, -2});
        auto* zone = object->AddComponent<CameraZone>();
        zone->_fov = 40;
        zone->_transitionLength = transitionLength;
        return zone;
    }

    // Compares addresses. A null source counts as not shown, so a negative check should be paired
    // with one that the source exists.
    static bool Shows(const PlayerRig& player, const CameraSource* source) {
        const auto& sources = player.rig->cameraSources();
        return source && std::find(sources.begin(), sources.end(), source) != sources.end();
    }
};

TEST_F(CameraZoneTest, WithoutAFadeTheZoneTakesEachPlayersCameraAtFullWeightAndGivesItBackAtOnce) {
    PlayerRig lead = MakePlayer("Lead");
    PlayerRig second = MakePlayer("Second", {3, 0, 0});
    CameraZone* zone = MakeZone(0);
    StepFrames(1);

    zone->Enter(lead.actor);
    zone->Enter(second.actor);
    // No frame has been stepped since Enter, so the weight of 1 below was reached inside the call.
    CameraSource* leadShot = zone->GetCameraSourceFromActor(lead.actor);
    CameraSource* secondShot = zone->GetCameraSourceFromActor(second.actor);
    ASSERT_NE(leadShot, nullptr);
    EXPECT_NE(leadShot, secondShot);
    EXPECT_TRUE(Shows(lead, leadShot));
    EXPECT_TRUE(Shows(second, secondShot));
    EXPECT_FALSE(Shows(lead, secondShot));
    EXPECT_EQ(leadShot->weight, 1);
    EXPECT_EQ(leadShot->fov, 40);
    EXPECT_EQ(leadShot->priorityLevel(), CameraPriorityLevel::CameraZone);
    EXPECT_NEAR(glm::length(leadShot->position - engine::Vector3(4, 6, -2)), 0, 1e-5f);

    zone->Exit(lead.actor);
    EXPECT_EQ(zone->GetCameraSourceFromActor(lead.actor), nullptr);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(Shows(second, secondShot));
}

TEST_F(CameraZoneTest, AFadedShotReversesFromItsWeightOnExitAndADestroyedZoneReleasesEveryone) {
    PlayerRig lead = MakePlayer("Lead");
    PlayerRig second = MakePlayer("Second", {3, 0, 0});
    CameraZone* zone = MakeZone(1);
    StepFrames(1);
    zone->Enter(lead.actor);
    StepSeconds(0.5f);
    // A borrowed pointer. It is read again only while the fade-out runs, since that fade keeps the
    // source; after the 1.1 s step below it is no longer used.
    CameraSource* shot = zone->GetCameraSourceFromActor(lead.actor);
    ASSERT_NE(shot, nullptr);
    const float reached = shot->weight;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);

    zone->Exit(lead.actor);
    EXPECT_TRUE(shot->fadingOut());
    StepFrames(1);
    // The first fade was about half way, so a falling weight one frame after Exit shows the shot
    // leaving from where it stood instead of first completing its way in.
    EXPECT_LT(shot->weight, reached);
    StepSeconds(1.1f);
    EXPECT_TRUE(lead.rig->cameraSources().empty());

    zone->Enter(lead.actor);
    zone->Enter(second.actor);
    // Both shots have only just begun to fade in when the zone object goes. Stepping 1.1 s covers
    // a whole 1 s fade, so neither may be left in a rig whatever weight it leaves from.
    engine::Destroy(&zone->gameObject());
    StepSeconds(1.1f);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(second.rig->cameraSources().empty());
}

// ---- The shot kinds -------------------------------------------------------------------------------

engine::GameObject* Mark(const char* name, const Vector3& position, const Vector3& euler = {0, 0, 0}) {
    engine::GameObject* mark = engine::GameObject::Create(name);
    mark->transform().SetPosition(position);
    mark->transform().SetRotation(engine::math::Euler(euler));
    return mark;
}

// One row of the table below. The test builds the zone with the given function, lets the players
// enter in order, and compares the first player's shot with the pose stored here.
struct KindCase {
    std::string name;
    std::function<CameraZone*(engine::GameObject&)> build;  // the kind on the zone object, markers placed
    std::vector<Vector3> players;                           // each enters; the first is checked
    Vector3 position;                                       // where the first player's shot settles
    Vector3 euler;                                          // (pitch, yaw, roll) it settles to
    bool easesPosition;                                     // false: the position is right at entry
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

CameraZone* Static(engine::GameObject& zone) {
    auto* kind = zone.AddComponent<CameraZone_Static>();
    kind->_cameraPosition = Mark("Camera", {1, 2, 3}, {10, 30, 0});
    return kind;
}
CameraZone* ReversePivot(engine::GameObject& zone) {
    auto* kind = zone.AddComponent<CameraZone_ReversePivot>();
    kind->_cameraPosition = Mark("Camera", {0, 5, -10}, {25, 70, 0});  // its yaw is not kept
    return kind;
}
// With the pivot at the origin, a player at (0, 0, 5) puts the camera 6 further out and 3 up, at
// (0, 3, 11), facing back with yaw 180. For a player at (3, 1, 0) the height becomes 1 + 3 = 4, so
// it is counted from the player, not from the pivot.
CameraZone* Pivot(engine::GameObject& zone) {
    auto* kind = zone.AddComponent<CameraZone_Pivot>();
    kind->_pivot = Mark("Pivot", {0, 0, 0});
    kind->_pitchAngle = 20;
    kind->_heightOffset = 3;
    kind->_distanceOffset = 6;
    return kind;
}
// Shared by two kinds that have the same two marker fields. What counts is the offset between the
// markers, (1, 4, -7) - (1, 0, 1) = (0, 4, -8): added to a player at (5, 1, 5) it gives (5, 5,
// -3), and added to the mean (2, 1, 3) it gives (2, 5, -5).
template <class Follow>
CameraZone* Follows(engine::GameObject& zone) {
    auto* kind = zone.AddComponent<Follow>();
    kind->_referencePlayer = Mark("Player Mark", {1, 0, 1});
    kind->_referencePosition = Mark("Camera Mark", {1, 4, -7}, {15, 0, 0});
    return kind;
}

class CameraZoneKindTest : public CameraZoneTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CameraZoneKindTest, EachKindPlacesItsShotFromTheFirstStepAndSettlesOnItsPose) {
    const KindCase& c = GetParam();
    std::vector<PlayerRig> players;
    // All players exist before the first one enters, so a kind that averages over players has its
    // final target from the very first step.
    for (size_t i = 0; i < c.players.size(); ++i)
        players.push_back(MakePlayer("Player " + std::to_string(i + 1), c.players[i]));
    engine::GameObject* object = engine::GameObject::Create("Zone");
    object->transform().SetPosition({4, 6, -2});
    CameraZone* zone = c.build(*object);
    zone->_fov = 35;
    zone->_transitionLength = 0;
    StepFrames(1);

    for (const PlayerRig& player : players) zone->Enter(player.actor);
    const CameraSource* shot = zone->GetCameraSourceFromActor(players[0].actor);
    ASSERT_NE(shot, nullptr);
    // One step of easing already ran inside Enter, from the zone object's own pose.
    const Vector3 zonePosition{4, 6, -2};
    // An easing kind covers a fifth of the way per call to Enter. For the pivot case ending at (0,
    // 3, 11) that is (4, 6, -2) + (-4, -3, 13) * 0.2 = (3.2, 5.4, 0.6). The other players' entries
    // must not move the first player's shot any further.
    ExpectNear(shot->position,
               c.easesPosition ? zonePosition + (c.position - zonePosition) * 0.2f : c.position);

    // Long enough for the easing to bring the remaining distance under the 1e-3 tolerance; kinds
    // that do not ease must simply hold their pose.
    StepSeconds(4);
    EXPECT_EQ(shot->fov, 35);
    ExpectNear(shot->position, c.position, 1e-3f);
    ExpectSameRotation(shot->rotation, engine::math::Euler(c.euler), 1e-4f);
    for (const PlayerRig& player : players) {
        const CameraSource* own = zone->GetCameraSourceFromActor(player.actor);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(Shows(player, own));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// Yaw is the angle from +z toward +x. In the second reverse-pivot case the player is at x -3 and z
// +4 from the marker, and atan2(-3, 4) is -36.87 degrees. The function at the end turns the case
// name into the test name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CameraZoneKindTest,
    ::testing::Values(
        KindCase{"Static", Static, {{7, 0, 7}}, {1, 2, 3}, {10, 30, 0}, false},
        // From the marker toward the player at (10, -10): along +x, with the marker's tilt.
        KindCase{
            "ReversePivotTurnsToThePlayer", ReversePivot, {{10, 0, -10}}, {0, 5, -10}, {25, 90, 0}, false},
        KindCase{"ReversePivotTurnsTheOtherWay",
                 ReversePivot,
                 {{-3, 0, -6}},
                 {0, 5, -10},
                 {25, -36.869898f, 0},
                 false},
        // Behind the player as seen from the pivot, looking back at it.
        KindCase{"PivotBehindThePlayer", Pivot, {{0, 0, 5}}, {0, 3, 11}, {20, 180, 0}, true},
        KindCase{"PivotFromTheSide", Pivot, {{3, 1, 0}}, {9, 4, 0}, {20, 270, 0}, true},
        // Right above the pivot there is no direction: heading 0, no distance offset.
        KindCase{"PivotAboveThePivot", Pivot, {{0, 2, 0}}, {0, 5, 0}, {20, 180, 0}, true},
        KindCase{"PositionFollowKeepsTheMarkersOffset",
                 Follows<CameraZone_PositionFollow>,
                 {{5, 1, 5}},
                 {5, 5, -3},
                 {15, 0, 0},
                 true},
        // Two players at (5, 1, 5) and (-1, 1, 1): both shots follow their mean (2, 1, 3).
        KindCase{"ForestFollowsEveryPlayersMean",
                 Follows<CameraZone_ForestExperiment>,
                 {{5, 1, 5}, {-1, 1, 1}},
                 {2, 5, -5},
                 {15, 0, 0},
                 true}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(CameraZoneTest, AForestShotWithNoLocalPlayerLeftKeepsItsLastPose) {
    // An actor that is no local player (a companion, a cart) in the zone while nobody plays.
    PlayerRig cart = MakePlayer("Cart", {5, 0, 5}, false);
    engine::GameObject* object = engine::GameObject::Create("Forest Zone");
    object->transform().SetPosition({4, 6, -2});
    // Both markers are in place, so the shot stays put for want of a player to follow and not for
    // want of a reference.
    CameraZone* zone = Follows<CameraZone_ForestExperiment>(*object);
    zone->_transitionLength = 0;
    StepFrames(1);
    // Guards the premise: the cart must not be counted as a player, or the shot would have a mean
    // to move to.
    ASSERT_TRUE(Actor_Player::players().empty());

    zone->Enter(cart.actor);
    // A whole second of frames, so that even a slow drift away from the zone's pose would show.
    StepSeconds(1);
    const CameraSource* shot = zone->GetCameraSourceFromActor(cart.actor);
    ASSERT_NE(shot, nullptr);
    ExpectNear(shot->position, {4, 6, -2});
    ExpectSameRotation(shot->rotation, engine::math::Identity());
    EXPECT_TRUE(Shows(cart, shot));
}

TEST_F(CameraZoneTest, AKindWithoutItsMarkerSaysSoOnceAndKeepsTheZonesPose) {
    PlayerRig lead = MakePlayer("Lead");
    auto* zone = engine::GameObject::Create("Bare Zone")->AddComponent<CameraZone_Static>();
    // Set before the first frame and before Enter, so the shot starts from this pose and, having
    // no marker, has nowhere else to go.
    zone->transform().SetPosition({0, 3, -4});
    zone->_transitionLength = 0;
    StepFrames(1);
    zone->Enter(lead.actor);
    StepSeconds(0.5f);
    ExpectNear(zone->GetCameraSourceFromActor(lead.actor)->position, {0, 3, -4});
    // The count is taken after half a second of frames, so an error logged on each step would fail
    // here.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Camera zone \"Bare Zone\" has no _cameraPosition"), 1);
}

}  // namespace
