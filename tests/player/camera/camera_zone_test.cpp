#include "player/camera/camera_zone.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/camera/camera_rig_world.h"
#include "player/camera/camera_source.h"

namespace {

using camera_test::PlayerRig;

class CameraZoneTest : public camera_test::CameraRigWorld {
protected:
    CameraZone* MakeZone(float transitionLength) {
        engine::GameObject* object = engine::GameObject::Create("Overlook");
        object->transform().SetPosition({4, 6, -2});
        auto* zone = object->AddComponent<CameraZone>();
        zone->_fov = 40;
        zone->_transitionLength = transitionLength;
        return zone;
    }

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
    CameraSource* shot = zone->GetCameraSourceFromActor(lead.actor);
    ASSERT_NE(shot, nullptr);
    const float reached = shot->weight;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);

    zone->Exit(lead.actor);
    EXPECT_TRUE(shot->fadingOut());
    StepFrames(1);
    EXPECT_LT(shot->weight, reached);
    StepSeconds(1.1f);
    EXPECT_TRUE(lead.rig->cameraSources().empty());

    zone->Enter(lead.actor);
    zone->Enter(second.actor);
    engine::Destroy(&zone->gameObject());
    StepSeconds(1.1f);
    EXPECT_TRUE(lead.rig->cameraSources().empty());
    EXPECT_TRUE(second.rig->cameraSources().empty());
}

}  // namespace
