/*
 * Moves players in and out of trigger volumes by setting positions and stepping frames, then
 * checks which camera sources their rigs hold. A zone pairs a trigger box and a fixed shot on one
 * object with a marker on another. Entering gives the player a source of their own from that zone,
 * and leaving takes it back, at once or through a fade. A move counts only after a frame has been
 * stepped, and the tests step one more before reading where the rig's holder stands.
 */
#include "player/camera/trigger_object_camera_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/sandbox/sandbox_gate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/camera/camera_rig_world.h"
#include "player/camera/camera_source.h"
#include "player/camera/camera_zone_static.h"

namespace {

using camera_test::ExpectNear;
using camera_test::PlayerRig;
using engine::Vector3;

// Players walk (are placed) in and out of zone volumes on the ground plane; each volume drives a
// fixed shot whose marker sits above it.
class CameraZoneVolumeTest : public camera_test::CameraRigWorld {
protected:
    struct Zone {
        // These are plain pointers to scene objects and own nothing. The volume and the zone are
        // separate components on one object, so the volume can be destroyed while the zone is
        // still read.
        TriggerObject_CameraZone* volume = nullptr;
        CameraZone_Static* zone = nullptr;
        engine::GameObject* marker = nullptr;
    };

    // A 4 x 2 x 4 volume centred on `centre`, its shot 5 m above it looking down.
    Zone MakeZone(const std::string& name, const Vector3& centre, float transitionLength = 0) {
        Zone z;
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // The box reaches 2 m from its centre along x and z: centred on (0, 0, 10) it spans x from
        // -2 to 2 and z from 8 to 12, so the origin lies outside.
        box->SetSize({4, 2, 4});
        z.marker = engine::GameObject::Create(name + " Camera");
        // The marker is 5 up and 3 back from the centre, so a zone at (0, 0, 10) has its shot at
        // (0, 5, 7), the position the tests expect of the holder.
        z.marker->transform().SetPosition(centre + Vector3(0, 5, -3));
        z.marker->transform().SetRotation(engine::math::Euler(50, 0, 0));
        z.zone = object->AddComponent<CameraZone_Static>();
        z.zone->_cameraPosition = z.marker;
        z.zone->_transitionLength = transitionLength;
        z.volume = object->AddComponent<TriggerObject_CameraZone>();
        z.volume->_cameraZone = z.zone;
        return z;
    }

    // A player with the detection box every player carries.
    PlayerRig Walker(const std::string& name, const Vector3& position) {
        return MakePlayer(name, position, true, [](engine::GameObject& object) {
            return std::vector<ActorBehaviour*>{veyran::content::AddTriggerDetector(object)};
        });
    }

    // Places the player at once, with no path between, and steps the frame in which the volumes
    // notice, so callers can check the rig right after it returns.
    void WalkTo(const PlayerRig& player, const Vector3& position) {
        player.object->transform().SetPosition(position);
        StepFrames(1);
    }

    // Keeps the rig's own order, in which index 0 is the source on top.
    static std::vector<std::string> Tags(const PlayerRig& player) {
        std::vector<std::string> tags;
        for (const CameraSource* source : player.rig->cameraSources()) tags.push_back(source->tag);
        return tags;
    }
    // Compares pointers rather than tags, since sources of different zones can share a tag. A zone
    // with no source for the actor gives null, which counts as not held.
    static bool Holds(const PlayerRig& player, const Zone& zone) {
        const CameraSource* own = zone.zone->GetCameraSourceFromActor(player.actor);
        const auto& held = player.rig->cameraSources();
        return own && std::find(held.begin(), held.end(), own) != held.end();
    }
};

TEST_F(CameraZoneVolumeTest, EachPlayerTakesTheZonesShotWhileInsideAndGivesItBackOnLeaving) {
    const Zone zone = MakeZone("Bridge", {0, 0, 10});
    PlayerRig lead = Walker("Lead", {0, 0, 0});
    PlayerRig second = Walker("Second", {1, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(lead.rig->cameraSources().empty());

    WalkTo(lead, {0, 0, 10});
    EXPECT_TRUE(Holds(lead, zone));
    EXPECT_TRUE(second.rig->cameraSources().empty()) << "only the player inside";
    StepFrames(1);
    // The marker's place: (0, 0, 10) plus (0, 5, -3).
    ExpectNear(lead.holder->transform().position(), {0, 5, 7}, 1e-3f);  // the rig shows the shot

    WalkTo(second, {1, 0, 10});
    EXPECT_TRUE(Holds(second, zone));
    EXPECT_EQ(zone.zone->cameraZoneControllers().size(), 2u);
    // Two players in one volume get separate sources, so that one can leave without taking the
    // shot from the other.
    EXPECT_NE(zone.zone->GetCameraSourceFromActor(lead.actor),
              zone.zone->GetCameraSourceFromActor(second.actor));

    WalkTo(lead, {0, 0, 0});
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(Holds(second, zone)) << "the other player is still inside";
    WalkTo(second, {1, 0, 0});
    EXPECT_TRUE(zone.zone->cameraZoneControllers().empty());
    EXPECT_TRUE(second.rig->cameraSources().empty());

    // And again: the volume fires anew for a player who left.
    WalkTo(lead, {0, 0, 10});
    EXPECT_TRUE(Holds(lead, zone));
}

TEST_F(CameraZoneVolumeTest, InOverlappingZonesTheLaterEnteredShotIsOnTopUntilThePlayerLeavesIt) {
    const Zone first = MakeZone("First", {0, 0, 10});
    const Zone second = MakeZone("Second", {3, 0, 10});  // overlaps the first for 1 < x < 2
    PlayerRig lead = Walker("Lead", {0, 0, 0});
    StepFrames(2);

    WalkTo(lead, {-1, 0, 10});
    EXPECT_EQ(Tags(lead), std::vector<std::string>{"CameraZone"});
    WalkTo(lead, {1.5f, 0, 10});
    // An assertion rather than an expectation, because the next line indexes the list and must not
    // run on an empty one.
    ASSERT_EQ(lead.rig->cameraSources().size(), 2u);
    EXPECT_EQ(lead.rig->cameraSources()[0], second.zone->GetCameraSourceFromActor(lead.actor))
        << "newer on top";
    StepFrames(1);
    // The second zone's centre (3, 0, 10) plus the marker offset; the first zone's shot would put
    // x at 0.
    ExpectNear(lead.holder->transform().position(), {3, 5, 7}, 1e-3f);

    WalkTo(lead, {4, 0, 10});  // out of the first, still in the second
    EXPECT_FALSE(Holds(lead, first));
    EXPECT_TRUE(Holds(lead, second));
    WalkTo(lead, {1.5f, 0, 10});  // back into both: the first is entered anew and now on top
    // Order follows the latest entry, not the order in which the zones were made: the first zone
    // was left at x = 4 and entered again at x = 1.5, while the second was never left.
    EXPECT_EQ(lead.rig->cameraSources()[0], first.zone->GetCameraSourceFromActor(lead.actor));
    StepFrames(1);
    ExpectNear(lead.holder->transform().position(), {0, 5, 7}, 1e-3f);

    WalkTo(lead, {1.5f, 0, 0});  // out of both at once
    EXPECT_TRUE(lead.rig->cameraSources().empty());
}

TEST_F(CameraZoneVolumeTest, AFadedZoneFadesInAndOutAndLeavingMidFadeReversesFromTheWeightReached) {
    const Zone zone = MakeZone("Glade", {0, 0, 10}, 1);
    PlayerRig lead = Walker("Lead", {0, 0, 0});
    StepFrames(2);
    WalkTo(lead, {0, 0, 10});
    CameraSource* shot = zone.zone->GetCameraSourceFromActor(lead.actor);
    ASSERT_NE(shot, nullptr);
    // 0.4 s into a transition of length 1 leaves the weight strictly between 0 and 1, which the
    // reversal below needs.
    StepSeconds(0.4f);
    const float reached = shot->weight;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);

    WalkTo(lead, {0, 0, 0});
    EXPECT_TRUE(shot->fadingOut());
    // One frame has passed since leaving, and the weight is already below the value reached. A
    // fade-out starting from full weight would still be above it.
    EXPECT_LT(shot->weight, reached);
    // The second half also accepts a zone that no longer lists the actor, as long as the rig still
    // has a source to fade.
    EXPECT_TRUE(Holds(lead, zone) || !lead.rig->cameraSources().empty()) << "still fading out";
    // Longer than a whole fade of length 1, so the source is gone whatever weight it started from.
    StepSeconds(1.1f);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
}

TEST_F(CameraZoneVolumeTest, SwitchingTheVolumeOffOrDestroyingItReleasesThePlayersInside) {
    const Zone zone = MakeZone("Cave", {0, 0, 10});
    // Both players are created inside the volume, so they are picked up without having walked in.
    PlayerRig lead = Walker("Lead", {0, 0, 10});
    PlayerRig second = Walker("Second", {1, 0, 10});
    StepFrames(2);
    ASSERT_TRUE(Holds(lead, zone));
    ASSERT_TRUE(Holds(second, zone));

    // No frame is stepped before the checks: the release has to happen within the call that
    // disables the volume.
    zone.volume->SetEnabled(false);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(second.rig->cameraSources().empty());
    EXPECT_TRUE(zone.zone->cameraZoneControllers().empty());

    // Back on, the players take the shot again once they have left and come back.
    zone.volume->SetEnabled(true);
    WalkTo(lead, {0, 0, 0});
    WalkTo(lead, {0, 0, 10});
    EXPECT_TRUE(Holds(lead, zone));

    // The volume pointer dangles from here on, but the zone is its own component and can still be
    // asked for its controllers. Again the release is checked without stepping a frame.
    engine::DestroyImmediate(zone.volume);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(zone.zone->cameraZoneControllers().empty());
}

}  // namespace
