#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/character_world.h"
#include "player/movement/rotation_source.h"
#include "story/missions/missions.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::Utility::SceneTransition;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::Vector3;

// Two players who can be teleported, standing apart on a floor, and a mission that runs; the world
// scene is "Overworld" unless a case says otherwise.
class MissionReturnTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent = engine::Assets::Create<GameEventData>("TeleportToObject");
        globals->teleportPlayerToPositionEvent = engine::Assets::Create<GameEventData>("TeleportToPosition");
        Floor(0);
        for (const char* name : {"Overworld", "Cave"})
            runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
        lead = MakePlayer("Lead", kLeadStart);
        second = MakePlayer("Second", kSecondStart);
        mission = engine::Assets::Create<MissionData>("Errand");
        StepFrames(3);
        veyran::testing::ChangeWorldScene("Overworld");
    }

    Actor_Teleport* MakePlayer(const std::string& name, const Vector3& feet) {
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        Actor_Teleport* teleport = nullptr;
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            teleport = o.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            teleport->SetTeleportBeacon(beacon);
            list.push_back(teleport);
        };
        veyran::content::Hero hero = veyran::content::BuildHero(options);
        // Takes the aligned input yaw, as the movement control's request does, so the facing holds.
        facings.push_back(
            std::make_unique<RotationSource>(0, RotationPriorityLevel::UserInput, "User Input", 0));
        RotationSource* facing = facings.back().get();
        hero.mover->yawRotationGroup().AddRotationSource(facing);
        hero.mover->alignYawInputEvent().AddListener(Corvo::Common::Utility::FloatEvent::Listener(
            hero.actor, [facing](float yaw) { facing->SetRotation(yaw); }));
        return teleport;
    }

    static Vector3 Feet(const Actor_Teleport* teleport) {
        return teleport->gameObject().transform().position();
    }
    static float Yaw(const Actor_Teleport* teleport) {
        return engine::math::YawOf(teleport->gameObject().transform().forward());
    }

    // Runs a world-scene change to its end.
    void FinishSceneChange() {
        for (int frame = 0; frame < 3000 && RegionLoading::changingScenes(); ++frame) StepFrames(1);
        ASSERT_FALSE(RegionLoading::changingScenes()) << "the change did not end";
    }

    static constexpr Vector3 kLeadStart{0, 0, 0};
    static constexpr Vector3 kSecondStart{2, 0, 0};
    GlobalReferences* globals = nullptr;
    std::vector<std::unique_ptr<RotationSource>> facings;
    Actor_Teleport* lead = nullptr;
    Actor_Teleport* second = nullptr;
    MissionData* mission = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.02f);
    EXPECT_NEAR(actual.y, expected.y, 0.02f);
    EXPECT_NEAR(actual.z, expected.z, 0.02f);
}

Vector3 Along(float degrees) {
    return {std::cos(glm::radians(degrees)), 0, std::sin(glm::radians(degrees))};
}

// ---- leaving a mission inside the overworld -------------------------------------------------------

struct ReturnCase {
    std::string name;
    bool fail;                     // FailMission instead of QuitMission
    bool waypoint;                 // the mission has a waypoint position (at (6, 0, -3), angle 90)
    bool overridePoint;            // and a quit position of its own (at (-5, 0, 8), angle 180)
    std::optional<Vector3> lands;  // the lead player's feet afterwards; none: nobody moves
    float yaw = 0;
};
using veyran::testing::PrintTo;

class MissionReturnInOverworldTest : public MissionReturnTest,
                                     public ::testing::WithParamInterface<ReturnCase> {};

// A quit sends everybody one metre off its return point (along the point's angle from +x), facing the
// point's angle, after the teleport's delay; the second player lands a metre beyond the lead, as every
// teleport of all players puts him. A failure inside the overworld leaves everybody where they are.
TEST_P(MissionReturnInOverworldTest, LeavingTakesThePlayersToTheReturnPointOrLeavesThem) {
    const ReturnCase& c = GetParam();
    if (c.waypoint)
        mission->missionWaypointPosition =
            engine::Assets::Create<PositionData>("Place", Vector3(6, 0, -3), 90);
    if (c.overridePoint)
        mission->overrideQuitPosition = engine::Assets::Create<PositionData>("Gate", Vector3(-5, 0, 8), 180);
    Missions::StartMission(mission);
    c.fail ? Missions::FailMission(mission) : Missions::QuitMission(mission);

    EXPECT_FALSE(RegionLoading::changingScenes()) << "the overworld is not loaded again";
    EXPECT_EQ(lead->hasTeleportRoutine(), c.lands.has_value());
    StepFrames(1);
    ExpectNear(Feet(lead), kLeadStart);  // the teleport's delay has not run out yet
    StepFrames(20);

    ExpectNear(Feet(lead), c.lands.value_or(kLeadStart));
    ExpectNear(Feet(second), c.lands ? *c.lands + Along(c.yaw) : kSecondStart);
    if (c.lands) {
        EXPECT_NEAR(std::remainder(Yaw(lead) - c.yaw, 360.0f), 0, 0.1f);
        EXPECT_NEAR(std::remainder(Yaw(second) - c.yaw, 360.0f), 0, 0.1f);
    }
    EXPECT_FALSE(lead->teleporting());
    EXPECT_FALSE(second->teleporting());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionReturnInOverworldTest,
    ::testing::Values(ReturnCase{"QuitToTheWaypoint", false, true, false, Vector3(6, 0, -2), 90},
                      ReturnCase{"QuitToItsOwnQuitPosition", false, true, true, Vector3(-6, 0, 8), 180},
                      ReturnCase{"QuitWithoutAReturnPoint", false, false, false, std::nullopt},
                      ReturnCase{"FailStaysPut", true, true, true, std::nullopt}),
    veyran::testing::CaseName());

TEST_F(MissionReturnTest, LeavingAMissionThatDoesNotRunMovesNobody) {
    mission->missionWaypointPosition = engine::Assets::Create<PositionData>("Place", Vector3(6, 0, -3), 0);
    Missions::GiveMission(mission);
    Missions::QuitMission(mission);
    veyran::testing::ChangeWorldScene("Cave");
    Missions::FailMission(mission);
    EXPECT_FALSE(lead->hasTeleportRoutine());
    EXPECT_FALSE(RegionLoading::changingScenes());
}

// ---- leaving a mission in another world scene -----------------------------------------------------

class MissionReturnFromElsewhereTest : public MissionReturnTest,
                                       public ::testing::WithParamInterface<ReturnCase> {};

// Outside the overworld both ways out change the world scene back to it, the change placing the
// players: a quit at its return point, a failure at the mission's waypoint position even when the
// mission has a quit position of its own. The one-metre step is the quit teleport's, not the change's.
TEST_P(MissionReturnFromElsewhereTest, LeavingChangesTheWorldBackToTheOverworldAtTheReturnPoint) {
    const ReturnCase& c = GetParam();
    mission->missionWaypointPosition = engine::Assets::Create<PositionData>("Place", Vector3(6, 0, -3), 90);
    if (c.overridePoint)
        mission->overrideQuitPosition = engine::Assets::Create<PositionData>("Gate", Vector3(-5, 0, 8), 180);
    veyran::testing::ChangeWorldScene("Cave");
    Missions::StartMission(mission);
    c.fail ? Missions::FailMission(mission) : Missions::QuitMission(mission);

    EXPECT_TRUE(RegionLoading::changingScenes());
    EXPECT_FALSE(lead->hasTeleportRoutine()) << "nobody is teleported before the world has changed";
    FinishSceneChange();
    StepFrames(5);

    EXPECT_EQ(RegionLoading::currentRegionScene(), "Overworld");
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("Overworld"));
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("Cave"));
    ExpectNear(Feet(lead), *c.lands);
    ExpectNear(Feet(second), *c.lands + Along(c.yaw));
    EXPECT_NEAR(std::remainder(Yaw(lead) - c.yaw, 360.0f), 0, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionReturnFromElsewhereTest,
    ::testing::Values(ReturnCase{"QuitToItsOwnQuitPosition", false, true, true, Vector3(-5, 0, 8), 180},
                      ReturnCase{"QuitToTheWaypoint", false, true, false, Vector3(6, 0, -3), 90},
                      ReturnCase{"FailToTheWaypoint", true, true, true, Vector3(6, 0, -3), 90}),
    veyran::testing::CaseName());

}  // namespace
