/*
 * Drives a HelpCitizen volume by hand: the tests call its Trigger and ResetTrigger directly, step
 * the frame clock, then read back the spawn group, the citizen's active flag, the tracked actors
 * and the custom values. The fixture wires the volume up and runs one frame before a test body
 * starts. Whether a visit counts as the first encounter depends on a custom value that outlives
 * the visit, so a test picks its situation by leaving that value at 0 or setting it to 1
 * beforehand. Enemies appear and vanish over time, which is why most checks follow a step.
 */
#include "story/activities/help_citizen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "activities_fixture.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/random.h"
#include "foundation/gameevents/custom_values.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::PrintTo;
using State = EnemySpawnGroup::SpawnGroupState;
using Zone = MissionData::MissionZone;

// A citizen volume at the origin with a hidden citizen and a group of two city grunts beside it,
// and a visitor actor.
class HelpCitizenTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        EnemyDatabaseWithGrunts();
        engine::GameObject* groupObject = engine::GameObject::Create("Group");
        group = groupObject->AddComponent<EnemySpawnGroup>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Point" + std::to_string(i));
            // Nothing registers the points with the group; being its children is the only link
            // made here.
            point->transform().SetParent(&groupObject->transform(), false);
            point->AddComponent<EnemySpawn>()->zone = EnemyZone::City;
        }
        npc = engine::GameObject::Create("Citizen");
        citizen = engine::GameObject::Create("CitizenVolume")->AddComponent<HelpCitizen>();
        citizen->_enemySpawnGroup = group;
        citizen->_npc = npc;
        citizen->_resetRadius = 10;
        citizen->_zone = Zone::City;
        // CountingEvent appends this name to `raised` each time the event fires, so a test can
        // tell both that it fired and how often.
        citizen->_triggersOnEnter.push_back(GameEventTrigger(CountingEvent("first encounter")));
        visitor = engine::GameObject::Create("Visitor")->AddComponent<Actor>();
        visitor->SetActorBehaviours({});
        StepFrames(1);  // everything starts; the citizen hides
    }

    int Enemies() const { return group->enemiesAlive(); }

    EnemySpawnGroup* group = nullptr;
    engine::GameObject* npc = nullptr;
    HelpCitizen* citizen = nullptr;
    Actor* visitor = nullptr;
};

TEST_F(HelpCitizenTest, TheFirstEncounterOfTheGameAlwaysSpawnsAndRunsItsTriggersOnce) {
    // A chance of 0 rules out a spawn by luck, so the two enemies below can come only from the
    // first encounter.
    citizen->_probability = 0;
    EXPECT_FALSE(npc->activeSelf());

    citizen->Trigger(visitor);
    StepSeconds(1);

    EXPECT_TRUE(npc->activeSelf());
    EXPECT_EQ(Enemies(), 2);
    EXPECT_EQ(CustomValues::GetCustomValue(HelpCitizen::kFirstTimeValue), 1);
    EXPECT_THAT(citizen->actorsInRange(), ElementsAre(visitor));

    // Out and back in: no longer the first encounter, and a chance of 0 spawns nothing.
    citizen->ResetTrigger(visitor);
    EXPECT_FALSE(npc->activeSelf());
    EXPECT_THAT(citizen->actorsInRange(), IsEmpty());
    citizen->Trigger(visitor);
    StepSeconds(1);
    EXPECT_EQ(Enemies(), 0);
    EXPECT_FALSE(npc->activeSelf());
    // `raised` still holds both visits, so a single entry shows that the second visit fired
    // nothing.
    EXPECT_THAT(raised, ElementsAre("first encounter"));
    EXPECT_THAT(citizen->actorsInRange(), ElementsAre(visitor));  // tracked all the same
}

TEST_F(HelpCitizenTest, LaterVisitsSpawnByChance) {
    // Marks the first encounter as already used, which leaves the chance alone to decide and keeps
    // the triggers silent.
    CustomValues::SetCustomValue(HelpCitizen::kFirstTimeValue, 1);
    citizen->_probability = 1.01f;  // every draw of [0, 1] is below it
    citizen->Trigger(visitor);
    StepSeconds(1);
    EXPECT_EQ(Enemies(), 2);
    EXPECT_TRUE(npc->activeSelf());
    EXPECT_THAT(raised, IsEmpty());
}

struct GateCase {
    const char* name;
    bool peaceful;  // else a main mission runs
};

class HelpCitizenGateTest : public HelpCitizenTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HelpCitizenGateTest, NeverSpawnsEvenAtTheFirstEncounterAndTracksNobody) {
    if (GetParam().peaceful) {
        PeacefulMode::Enable();
    } else {
        Missions::StartMission(Mission("Main"));
        // Drops whatever starting the mission recorded, so the final check on `raised` speaks for
        // the volume alone.
        raised.clear();
    }
    citizen->Trigger(visitor);
    StepSeconds(1);
    EXPECT_EQ(Enemies(), 0);
    EXPECT_FALSE(npc->activeSelf());
    EXPECT_THAT(citizen->actorsInRange(), IsEmpty());
    // A blocked visit must not use up the first encounter: the value stays 0, where an encounter
    // that went ahead would have set it to 1.
    EXPECT_EQ(CustomValues::GetCustomValue(HelpCitizen::kFirstTimeValue), 0);
    EXPECT_THAT(raised, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Gates, HelpCitizenGateTest,
                         ::testing::Values(GateCase{"PeacefulMode", true}, GateCase{"InAMainMission", false}),
                         veyran::testing::CaseName());

// ResetTrigger is not called here; the volume itself has to notice that the visitor has gone too
// far. With a radius of 10 around the origin, 9 keeps the fight and 10.5 ends it one frame later.
TEST_F(HelpCitizenTest, LeavingTheResetRadiusDespawnsTheFightAndHidesTheCitizen) {
    citizen->Trigger(visitor);
    StepSeconds(1);
    ASSERT_EQ(Enemies(), 2);

    visitor->transform().SetPosition({9, 0, 0});  // still inside the radius
    StepFrames(1);
    EXPECT_EQ(group->spawnGroupState, State::Spawned);

    visitor->transform().SetPosition({10.5f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(group->spawnGroupState, State::ReadyToSpawn);
    EXPECT_EQ(Enemies(), 0);
    EXPECT_FALSE(npc->activeSelf());
    EXPECT_THAT(citizen->actorsInRange(), IsEmpty());
}

struct ZoneCase {
    const char* name;
    Zone zone;
    const char* counter;  // none: no counter moves
};

class HelpCitizenWinTest : public HelpCitizenTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HelpCitizenWinTest, ADefeatedFightCountsOneRescueForTheRegion) {
    // The zone changes after the volume's first frame, so the result depends on the zone being
    // read when the rescue is counted.
    citizen->_zone = GetParam().zone;
    citizen->Trigger(visitor);
    StepSeconds(1);
    // Destroying the instances stands in for killing them. The frames after it let the group turn
    // Defeated and the volume react to that.
    for (const auto& point : group->enemySpawns()) engine::Destroy(point->enemyInstance.Get());
    StepFrames(3);
    ASSERT_EQ(group->spawnGroupState, State::Defeated);
    EXPECT_TRUE(citizen->winTriggered());

    // A second defeat of the same volume never counts again.
    citizen->ResetTrigger(visitor);
    StepFrames(2);
    // All three counters are checked, so a rescue booked to the wrong region fails too. For City
    // the expected values are 1, 0, 0; for Neutral the null name ends the && before it could be
    // compared with a string, giving 0 for each.
    for (const char* counter : {"HelpCitizens.City", "HelpCitizens.Mountain", "HelpCitizens.Forest"})
        EXPECT_EQ(CustomValues::GetCustomValue(counter),
                  GetParam().counter && std::string(counter) == GetParam().counter ? 1 : 0)
            << counter;
}

INSTANTIATE_TEST_SUITE_P(Zones, HelpCitizenWinTest,
                         ::testing::Values(ZoneCase{"City", Zone::City, "HelpCitizens.City"},
                                           ZoneCase{"Mountain", Zone::Mountain, "HelpCitizens.Mountain"},
                                           ZoneCase{"Forest", Zone::Forest, "HelpCitizens.Forest"},
                                           ZoneCase{"Neutral", Zone::Neutral, nullptr}),
                         veyran::testing::CaseName());

}  // namespace
}  // namespace activities_test
