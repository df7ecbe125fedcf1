/*
 * Follows players through checkpoints, death boxes and mission fences. The fixture builds two
 * heroes on a floor and lets fades and checkpoint events append their names to one shared list, so
 * a test can check what happened and in what order. Volumes are entered by calling Trigger
 * directly. A checkpoint records where its set sends people; a death box makes the set fade out,
 * move the players, wait and fade in; a fence wall does a quicker version for the one actor who
 * touched it. The step lengths are chosen to fall between these stages.
 */
#include "story/missions/check_point_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/trigger_object_death_box.h"
#include "player/movement/actor_movement.h"
#include "player/multiplayer/multiplayer.h"
#include "story/missions/mission_bounds.h"
#include "story/missions/trigger_object_check_point.h"
#include "story/missions/trigger_object_mission_bounds.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::CaseName;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two players who can be teleported, standing on a floor, and the shared fades, each heard by name.
class CourseTest : public veyran::testing::RuntimeTest {
protected:
    CourseTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        // Every fade is heard under a name of its own, so the list shows which of the eight went
        // out: one of the plain pair, of the fast pair, or of a single player's fast pair.
        globals->fadeToBlackTrigger = Heard("ToBlack");
        globals->fadeFromBlackTrigger = Heard("FromBlack");
        globals->fadeToBlackFastTrigger = Heard("ToBlackFast");
        globals->fadeFromBlackFastTrigger = Heard("FromBlackFast");
        globals->fadeToBlackFastP1Trigger = Heard("ToBlackFastP1");
        globals->fadeFromBlackFastP1Trigger = Heard("FromBlackFastP1");
        globals->fadeToBlackFastP2Trigger = Heard("ToBlackFastP2");
        globals->fadeFromBlackFastP2Trigger = Heard("FromBlackFastP2");

        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the feet are
        // placed. It reaches 100 in each direction along x and z, which covers the respawn points
        // the tests use, from z = -59 to 71.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        // The order matters: the first player made is the lead, and MakePlayer keeps the first
        // one's yaw recorder in joryFacing.
        jory = MakePlayer("Jory", {0, 0, 0});
        dax = MakePlayer("Dax", {3, 0, 0});
        StepFrames(2);
    }

    // A trigger whose sends are written down as `name`.
    GameEventTrigger Heard(const std::string& name) {
        GameEventData* event = engine::Assets::Create<GameEventData>(name);
        // The name is captured by value because the listener outlives this call, and callers pass
        // temporaries such as id + ".Reached".
        GameEventManager::AddListener(
            event, GameEventManager::Handler([this, name](const GameEventInfo&) { heard.push_back(name); }));
        return GameEventTrigger(event);
    }

    Actor* MakePlayer(const std::string& name, const Vector3& feet) {
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.extra = [&name](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            auto* teleport = o.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            teleport->SetTeleportBeacon(beacon);
            list.push_back(teleport);
        };
        veyran::content::Hero hero = veyran::content::BuildHero(options);
        // Every call puts its recorder in joryYaw, but only the first moves it on to joryFacing. A
        // later call finds joryFacing set and leaves its own recorder behind, so after the
        // constructor joryYaw holds the one for Dax.
        joryYaw = std::make_unique<EventRecorder<float>>(hero.mover->alignYawInputEvent());
        if (!joryFacing) joryFacing = std::move(joryYaw);
        return hero.actor;
    }

    struct Course {
        CheckPointSet* set = nullptr;
        std::vector<TriggerObject_CheckPoint*> checkpoints;
        TriggerObject_DeathBox* deathBox = nullptr;
    };
    // `count` checkpoints along +z, 10 m apart from `start`, each respawning 1 m past itself facing
    // +x, and one death box.
    Course MakeCourse(const std::string& name, int count, float start) {
        Course course;
        engine::GameObject* root = engine::GameObject::Create(name);
        for (int i = 0; i < count; ++i) {
            const std::string id = name + ".CP" + std::to_string(i);
            engine::GameObject* object = engine::GameObject::Create(id);
            object->transform().SetParent(&root->transform(), false);
            object->transform().SetPosition({0, 0, start + 10.0f * i});
            auto* checkpoint = object->AddComponent<TriggerObject_CheckPoint>();
            engine::GameObject* location = engine::GameObject::Create(id + " Respawn");
            location->transform().SetParent(&object->transform(), false);
            // With start at 10, checkpoint 2 stands at z = 30 and its respawn point at 31, which
            // is the place the first test expects.
            location->transform().SetPositionAndRotation({0, 0, start + 10.0f * i + 1},
                                                         engine::math::YawRotation(90));
            checkpoint->SetRespawnLocation(location);
            // Names such as "Chase.CP2.Reached" carry the course and the index, so two courses in
            // one test can be told apart in the shared list.
            checkpoint->SetReachedEvents({Heard(id + ".Reached")});
            checkpoint->SetRespawnEvents({Heard(id + ".Respawn")});
            course.checkpoints.push_back(checkpoint);
        }
        engine::GameObject* pit = engine::GameObject::Create(name + ".Pit");
        pit->transform().SetParent(&root->transform(), false);
        course.deathBox = pit->AddComponent<TriggerObject_DeathBox>();
        // Added last, when the checkpoints and the death box already hang below root. No call
        // hands them over, so the set has to find them itself, and the children need to be there
        // before it.
        course.set = root->AddComponent<CheckPointSet>();
        return course;
    }

    Vector3 Feet(const Actor* actor) const { return actor->transform().position(); }

    GlobalReferences* globals = nullptr;
    std::vector<std::string> heard;
    std::unique_ptr<EventRecorder<float>> joryFacing;  // the yaws the lead player was turned to
    std::unique_ptr<EventRecorder<float>> joryYaw;
    Actor* jory = nullptr;
    Actor* dax = nullptr;
};

// ---- checkpoints ----------------------------------------------------------------------------------

TEST_F(CourseTest, ADeathBoxFadesOutMovesEveryPlayerToTheRecordedCheckpointAndFadesBackIn) {
    Course course = MakeCourse("Chase", 4, 10);
    EventRecorder<> reached(course.set->checkPointEvent());
    EventRecorder<> respawned(course.set->respawnEvent());
    ASSERT_EQ(course.set->checkpoints().size(), 4u);

    course.checkpoints[2]->Trigger(jory);
    EXPECT_EQ(course.set->currentCheckpoint(), course.checkpoints[2]);
    EXPECT_EQ(reached.count(), 1u);
    EXPECT_THAT(heard, ElementsAre("Chase.CP2.Reached"));

    heard.clear();
    // Only Dax enters the box, yet both players are moved. The fade out and the checkpoint's
    // respawn events go out at once, before any time passes.
    course.deathBox->Trigger(dax);
    EXPECT_THAT(heard, ElementsAre("ToBlack", "Chase.CP2.Respawn"));
    StepSeconds(0.5f);
    ExpectNear(Feet(jory), {0, 0, 31});
    ASSERT_GT(joryFacing->count(), 0u);
    EXPECT_NEAR(joryFacing->last(), 90, 0.5f);
    EXPECT_LT(glm::distance(Feet(dax), Feet(jory)), 1.5f);  // beside him
    // The set's own respawnEvent waits for the delay, unlike the checkpoint's respawn list, which
    // was heard at the start.
    EXPECT_EQ(respawned.count(), 0u);

    StepSeconds(0.6f);  // the respawn delay, 1 game second after the move
    EXPECT_EQ(respawned.count(), 1u);
    // About 1.1 s in, the last entry is still the respawn, so the screen has not begun to fade
    // back in. The next step, to 1.7 s, has to bring that fade.
    EXPECT_EQ(heard.back(), "Chase.CP2.Respawn");
    StepSeconds(0.6f);
    EXPECT_EQ(heard.back(), "FromBlack");

    // Back to the first checkpoint: the next respawn goes there.
    course.checkpoints[0]->Trigger(jory);
    // Clears Dax from the box by hand, as leaving it would, so that the next Trigger counts as a
    // new entry.
    course.deathBox->ResetTrigger(dax);
    course.deathBox->Trigger(dax);
    StepSeconds(0.5f);
    ExpectNear(Feet(jory), {0, 0, 11});
    // Going back to an earlier checkpoint counts as reaching one too: a lower index is accepted
    // and the total becomes 2.
    EXPECT_EQ(reached.count(), 2u);
}

TEST_F(CourseTest, ANewCourseStartsFromItsOwnFirstCheckpoint) {
    Course first = MakeCourse("Forest", 4, 10);
    first.checkpoints[3]->Trigger(jory);
    Course shorter = MakeCourse("City", 2, 60);  // fewer checkpoints than the index the first left
    // Long enough for index 3 to exist here, so an index carried over from the first course would
    // show as a wrong place, z = -29 instead of -59.
    Course longer = MakeCourse("Mountain", 5, -60);
    EXPECT_EQ(first.set->currentCheckpoint(), first.checkpoints[3]);  // the first keeps its own

    shorter.deathBox->Trigger(jory);
    StepSeconds(0.5f);
    ExpectNear(Feet(jory), {0, 0, 61});
    StepSeconds(2);

    longer.deathBox->Trigger(jory);
    StepSeconds(0.5f);
    ExpectNear(Feet(jory), {0, 0, -59});
}

TEST_F(CourseTest, ASetWithoutCheckpointsNeitherFadesNorMovesAnyone) {
    Course empty = MakeCourse("Empty", 0, 0);
    EventRecorder<> respawned(empty.set->respawnEvent());
    empty.deathBox->Trigger(jory);
    // Both ways into a respawn are tried, through the death box and by a direct call.
    empty.set->InvokeRespawn();
    // Longer than the full respawn in the first test takes, so a late fade or move would be caught
    // as well.
    StepSeconds(2);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(respawned.count(), 0u);
    ExpectNear(Feet(jory), {0, 0, 0});
    EXPECT_EQ(empty.set->currentCheckpoint(), nullptr);
}

TEST_F(CourseTest, AnotherSetsVolumesAreNotHeard) {
    Course forest = MakeCourse("Forest", 2, 10);
    Course city = MakeCourse("City", 2, 60);
    city.checkpoints[1]->Trigger(jory);
    EXPECT_EQ(forest.set->currentIndex(), 0);
    city.deathBox->Trigger(jory);
    StepSeconds(0.5f);
    ExpectNear(Feet(jory), {0, 0, 71});
    EXPECT_THAT(heard, ::testing::Not(::testing::Contains("Forest.CP0.Respawn")));
}

// ---- the fence ------------------------------------------------------------------------------------

enum class Reset { Position, Object, None };
// One leaves multiplayer off, OneWithTwoPlayers starts it and then joins the views again, and
// Split keeps the views as BeginMultiplayer sets them up.
enum class Views { One, OneWithTwoPlayers, Split };

// One row of the fence table. The fades are the complete expected list, out first and in second; a
// name ending in P1 or P2 belongs to one player's own view.
struct FenceCase {
    const char* name;
    Views views;
    bool second;  // the second player walks into it, else the lead player
    Reset reset;
    std::vector<std::string> fades;
};

class FenceTest : public CourseTest, public ::testing::WithParamInterface<FenceCase> {};

TEST_P(FenceTest, AnActorWalkingIntoTheFenceIsFadedOutPutBackAndFadedIn) {
    const FenceCase& c = GetParam();
    if (c.views != Views::One) Multiplayer::BeginMultiplayer();
    if (c.views == Views::OneWithTwoPlayers) Multiplayer::UnsplitCamera();

    engine::GameObject* object = engine::GameObject::Create("Fence Wall");
    auto* wall = object->AddComponent<TriggerObject_MissionBounds>();
    if (c.reset == Reset::Position)
        wall->SetResetPosition(engine::Assets::Create<PositionData>("Camp Gate", Vector3(5, 0, 8), 180));
    // Made in every row but handed to the wall only when the row asks for it, so its mere presence
    // in the scene must not draw the actor there.
    engine::GameObject* resetObject = engine::GameObject::Create("Reset Point");
    resetObject->transform().SetPositionAndRotation({-6, 0, 4}, engine::math::YawRotation(-90));
    if (c.reset == Reset::Object) wall->SetResetObject(resetObject);

    Actor* walker = c.second ? dax : jory;
    const Vector3 before = Feet(walker);
    wall->Trigger(walker);
    EXPECT_EQ(heard.size(), 1u);  // out at once
    // By 0.35 s the actor has been moved, and by 0.65 s in all the fade in has gone out too. A
    // checkpoint respawn takes more than a second for the same stages.
    StepSeconds(0.35f);
    // A second player lands a metre beside the point, as every teleport of his does.
    const float beside = c.second && c.reset != Reset::None ? 1.05f : 0.05f;
    switch (c.reset) {
        case Reset::Position:
            EXPECT_LT(glm::distance(Feet(walker), Vector3(5, 0, 8)), beside);
            break;
        case Reset::Object:
            EXPECT_LT(glm::distance(Feet(walker), Vector3(-6, 0, 4)), beside);
            break;
        case Reset::None:
            ExpectNear(Feet(walker), before);
            break;
    }
    StepSeconds(0.3f);
    // Compares the whole list, so a fade sent twice or to another player's view fails as well.
    EXPECT_EQ(heard, c.fades);

    wall->Trigger(walker);  // still counted as inside: nothing
    StepSeconds(0.6f);
    EXPECT_EQ(heard.size(), 2u);
    // Takes the place of walking out. The list then grows from 2 to 4, since one more entry brings
    // one fade out and one fade in.
    wall->ResetTrigger(walker);
    wall->Trigger(walker);  // after leaving it fires again
    StepSeconds(0.6f);
    EXPECT_EQ(heard.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Fences, FenceTest,
    ::testing::Values(
        FenceCase{"OneViewToAPosition", Views::One, false, Reset::Position, {"ToBlackFast", "FromBlackFast"}},
        FenceCase{"OneViewToAnObject", Views::One, false, Reset::Object, {"ToBlackFast", "FromBlackFast"}},
        FenceCase{
            "WithoutAResetPointOnlyFades", Views::One, false, Reset::None, {"ToBlackFast", "FromBlackFast"}},
        FenceCase{"TwoPlayersOnOneViewBothSeeIt",
                  Views::OneWithTwoPlayers,
                  true,
                  Reset::Position,
                  {"ToBlackFast", "FromBlackFast"}},
        FenceCase{"SplitLeadPlayersOwnView",
                  Views::Split,
                  false,
                  Reset::Position,
                  {"ToBlackFastP1", "FromBlackFastP1"}},
        FenceCase{"SplitSecondPlayersOwnView",
                  Views::Split,
                  true,
                  Reset::Object,
                  {"ToBlackFastP2", "FromBlackFastP2"}}),
    CaseName());

// The carrier has Actor_Teleport but no Actor_Player, so the fence can move him while no fade is
// sent on his behalf.
TEST_F(CourseTest, AnActorThatIsNoPlayerIsPutBackWithoutAFade) {
    veyran::content::HeroOptions options;
    options.name = "Crate Carrier";
    options.position = {8, 0, 0};
    options.player = false;
    options.camera = false;
    options.extra = [](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        list.push_back(o.AddComponent<Actor_Teleport>());
    };
    Actor* carrier = veyran::content::BuildHero(options).actor;
    StepFrames(1);
    auto* wall = engine::GameObject::Create("Fence Wall")->AddComponent<TriggerObject_MissionBounds>();
    wall->SetResetPosition(engine::Assets::Create<PositionData>("Gate", Vector3(12, 0, 0), 0));
    wall->Trigger(carrier);
    StepSeconds(0.6f);
    // He lands on the point itself, without the metre's shift that a second player gets.
    ExpectNear(Feet(carrier), {12, 0, 0});
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(CourseTest, TheFenceIsARingOfTriggerWallsAlongThePolygon) {
    engine::GameObject* area = engine::GameObject::Create("Camp Bounds");
    // Placed away from the origin, so corners taken as world positions instead of relative to the
    // area would put the walls in the wrong place.
    area->transform().SetPosition({100, 0, 0});
    auto* bounds = area->AddComponent<MissionBounds>();
    auto* gate = engine::Assets::Create<PositionData>("Gate", Vector3(100, 0, 0), 0);
    bounds->SetResetPosition(gate);
    // A child from before the first run. The square's open fence has three walls, so the count of
    // 3 below also shows that this one is gone.
    engine::GameObject* stale = engine::GameObject::Create("Old Wall");
    stale->transform().SetParent(&area->transform(), false);

    bounds->GenerateColliders();  // the default square, open
    ASSERT_EQ(area->transform().childCount(), 3);
    bounds->SetClosedLoop(true);
    bounds->SetThickness(2);
    bounds->SetHeight(30);
    bounds->GenerateColliders();  // again: the old walls go, one more wall closes the loop
    // Four and not seven. The count is read without a frame in between, so the old walls must
    // leave the parent within the call itself.
    ASSERT_EQ(area->transform().childCount(), 4);

    // The second wall runs from (150, 0, -50) to (50, 0, -50) in world space.
    engine::GameObject& wall = area->transform().GetChild(1)->gameObject();
    EXPECT_EQ(wall.name(), "Segment1");
    EXPECT_EQ(wall.layer(), engine::LayerMask::NameToLayer("Trigger"));
    // The midpoint of the two corners: x = (150 + 50) / 2 = 100. The position stays at y = 0 even
    // though the wall is 30 high.
    ExpectNear(wall.transform().position(), {100, 0, -50});
    ExpectNear(wall.transform().forward(), {-1, 0, 0}, 1e-4f);
    // The forward axis runs along the wall, so x is the thickness, y the height and z the length,
    // where a side of 100 comes out as 101.
    ExpectNear(wall.transform().localScale(), {2, 30, 101});
    EXPECT_TRUE(wall.GetComponent<engine::BoxCollider>()->isTrigger());
    const auto* trigger = wall.GetComponent<TriggerObject_MissionBounds>();
    ASSERT_NE(trigger, nullptr);
    // The walls get their reset point from the bounds, which is why it is set there before
    // GenerateColliders runs.
    EXPECT_EQ(trigger->resetPosition(), gate);
    EXPECT_TRUE(trigger->resettable());
    EXPECT_EQ(area->transform().GetChild(3)->gameObject().name(), "Segment3");
    ExpectNear(area->transform().GetChild(3)->position(), {100, 0, 50});  // the closing wall
}

}  // namespace
