// The smaller search pieces: the checker that offers the circle-of-stones mission, the waypoints that
// lead to the three hidden objects in turn, and the collectable frog.

#include "story/activities/circle_of_stones_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "story/activities/find_the_transformers_waypoints.h"
#include "story/activities/interactable_frog.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using veyran::testing::GameEventRecorder;

class SearchPiecesTest : public veyran::testing::RuntimeTest {
protected:
    CircleOfStonesChecker* Checker(MissionData* offered,
                                   std::vector<engine::Ref<MissionData>> prerequisites) {
        // The batch stays open until the return, so the creation and the three setters all fall
        // inside it. Keep new setters within this scope.
        engine::CreationBatch batch(world());
        auto* checker = engine::GameObject::Create("Stones Checker")->AddComponent<CircleOfStonesChecker>();
        checker->SetCosMission(offered);
        checker->SetPrerequisiteMissions(std::move(prerequisites));
        // The trigger comes from the fixture's recorder, so an offer by any checker made here adds
        // to the same count.
        checker->SetTriggersOnComplete({offer.Send()});
        return checker;
    }
    // Three waypoints and the component that leads along them.
    static std::vector<engine::Ref<engine::GameObject>> Waypoints() {
        // The component and the test hold references to the same three objects, so a test can read
        // directly which one is active.
        std::vector<engine::Ref<engine::GameObject>> waypoints;
        for (int i = 0; i < 3; ++i)
            waypoints.emplace_back(engine::GameObject::Create("Waypoint " + std::to_string(i)));
        engine::GameObject::Create("Transformers")
            ->AddComponent<FindTheTransformersWaypoints>()
            ->SetWaypointObjects(waypoints);
        return waypoints;
    }
    MissionData* Mission(const char* name) {
        return engine::Assets::Create<MissionData>(name, MissionType::Side);
    }

    // Each test gets a new fixture object, so the count starts at zero every time.
    GameEventRecorder offer{"OfferTheStones"};
};

// The offer waits for the last prerequisite, comes at the first 3-second check after it, and comes once.
TEST_F(SearchPiecesTest, TheStonesAreOfferedAtTheFirstCheckAfterTheLastPrerequisiteOnce) {
    MissionData* stones = Mission("CircleOfStones");
    MissionData* first = Mission("Errand");
    MissionData* second = Mission("Delivery");
    Checker(stones, {first, second});
    Missions::CompleteMission(first);
    // Seven seconds take in the checks at 3 s and 6 s, both with the second mission still open.
    StepSeconds(7);
    EXPECT_TRUE(offer.empty()) << "one prerequisite is still to do";
    StepSeconds(1.5f);  // 8.5 s: between two checks
    Missions::CompleteMission(second);
    // Time is now 8.8 s. Both prerequisites are complete, yet nothing may come before the next
    // check, which shows that completing a mission does not itself raise the offer.
    StepSeconds(0.3f);
    EXPECT_TRUE(offer.empty());
    StepSeconds(0.3f);  // the check at 9 s
    EXPECT_EQ(offer.count(), 1u);
    // Ten more seconds pass the checks at 12, 15 and 18 s, so a checker that kept offering would
    // push the count above one.
    StepSeconds(10);
    EXPECT_EQ(offer.count(), 1u);
}

// Once the mission is in the log (given already, whatever its state) the offer never comes; with no
// prerequisites it comes at the first check.
TEST_F(SearchPiecesTest, AStonesMissionInTheLogIsNeverOfferedAndNoPrerequisitesPass) {
    MissionData* stones = Mission("CircleOfStones");
    // The mission is given before the checker exists, so even its first check finds it in the log.
    // The ten seconds that follow cover the checks at 3, 6 and 9 s.
    Missions::GiveMission(stones);
    Checker(stones, {});
    StepSeconds(10);
    EXPECT_TRUE(offer.empty());

    MissionData* circle = Mission("SecondCircle");
    // The second checker counts its three seconds from its own creation: not triggered at 2.9 s,
    // triggered at 3.1 s. Both checkers share the recorder, so a final count of one also proves
    // that the first stayed silent.
    CircleOfStonesChecker* fresh = Checker(circle, {});
    StepSeconds(2.9f);
    EXPECT_FALSE(fresh->triggered());
    StepSeconds(0.2f);
    EXPECT_TRUE(fresh->triggered());
    EXPECT_EQ(offer.count(), 1u);
}

TEST_F(SearchPiecesTest, ACheckerWithoutItsMissionSaysSoAndNeverOffers) {
    Checker(nullptr, {});
    // Four seconds go past the 3 s mark at which a working checker without prerequisites would
    // offer.
    StepSeconds(4);
    EXPECT_TRUE(offer.empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "CircleOfStonesChecker on \"Stones Checker\": it names no mission"));
}

// Which waypoint shows for which objects found: the first not yet found; all found leaves the last.
struct FoundCase {
    const char* name;
    // Both lists run in waypoint order, so entry i of each belongs to the same hidden object, with
    // 0 for not found and 1 for found.
    std::vector<int> found;  // the three custom values
    std::vector<bool> shown;
};

class TransformersTest : public SearchPiecesTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(TransformersTest, ShowsTheWaypointOfTheFirstObjectNotFound) {
    const std::vector<engine::Ref<engine::GameObject>> waypoints = Waypoints();
    StepFrames(1);
    // The bools add up as integers, so a sum of 1 means that exactly one waypoint is active.
    EXPECT_EQ(waypoints[0]->activeSelf() + waypoints[1]->activeSelf() + waypoints[2]->activeSelf(), 1)
        << "only the first before anything is found";
    // All three values are written before the next frame, so the component meets them together and
    // never sees the steps between.
    for (int i = 0; i < 3; ++i)
        CustomValues::SetCustomValue(FindTheTransformersWaypoints::kFound[i],
                                     GetParam().found[static_cast<size_t>(i)]);
    StepFrames(1);
    std::vector<bool> shown;
    for (const auto& waypoint : waypoints) shown.push_back(waypoint->activeSelf());
    EXPECT_EQ(shown, GetParam().shown);
}

// The first zero decides: {0, 1, 0} stays on the first waypoint although the second object is
// found. With {1, 1, 1} there is no zero to lead to, so the waypoint shown by the earlier frame,
// the first, remains.
INSTANTIATE_TEST_SUITE_P(
    Found, TransformersTest,
    ::testing::Values(FoundCase{"NoneFound", {0, 0, 0}, {true, false, false}},
                      FoundCase{"FirstFound", {1, 0, 0}, {false, true, false}},
                      FoundCase{"TwoFound", {1, 1, 0}, {false, false, true}},
                      FoundCase{"OnlyTheSecond", {0, 1, 0}, {true, false, false}},
                      FoundCase{"AllFoundLeavesThemAsTheyWere", {1, 1, 1}, {true, false, false}}),
    veyran::testing::CaseName());

TEST_F(SearchPiecesTest, AllThreeFoundLeaveTheLastWaypointShown) {
    const std::vector<engine::Ref<engine::GameObject>> waypoints = Waypoints();
    CustomValues::SetCustomValue(FindTheTransformersWaypoints::kFound[0], 1);
    CustomValues::SetCustomValue(FindTheTransformersWaypoints::kFound[1], 1);
    // This frame matters: it moves the display on to the third waypoint while the third object is
    // still missing. Without it all three values would arrive at once and the first waypoint would
    // stay, as in the table's last case.
    StepFrames(1);
    CustomValues::SetCustomValue(FindTheTransformersWaypoints::kFound[2], 1);
    StepFrames(2);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((std::vector<bool>{waypoints[0]->activeSelf(), waypoints[1]->activeSelf(),
                                 waypoints[2]->activeSelf()}),
              (std::vector<bool>{false, false, true}));

    engine::GameObject::Create("Two Waypoints")
        ->AddComponent<FindTheTransformersWaypoints>()
        ->SetWaypointObjects({waypoints[0], waypoints[1]});
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it has 2 waypoint objects, not 3"));
}

// The frog counts itself found and goes; a frog with nothing to count stays and says so.
TEST_F(SearchPiecesTest, TheFrogCountsItselfAndGoes) {
    auto* frog = engine::GameObject::Create("Frog")->AddComponent<Interactable_Frog>();
    frog->SetCustomValueExpression("Frogs.found++");
    StepFrames(1);
    // Taken before the interaction because the raw pointer is of no use once the frog has gone;
    // the reference reads as null from then on.
    engine::Ref<engine::GameObject> held(&frog->gameObject());
    frog->Interact(nullptr);
    StepFrames(1);
    EXPECT_EQ(CustomValues::GetCustomValue("Frogs.found"), 1);
    EXPECT_FALSE(held.Get());

    auto* mute = engine::GameObject::Create("Mute Frog")->AddComponent<Interactable_Frog>();
    StepFrames(1);
    mute->Interact(nullptr);
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Interactable_Frog on \"Mute Frog\": it has no custom-value assignment"));
    // The object can still be found by name, and the count is still the 1 left by the first frog,
    // so the failed interaction changed neither.
    EXPECT_NE(engine::GameObject::Find("Mute Frog"), nullptr);
    EXPECT_EQ(CustomValues::GetCustomValue("Frogs.found"), 1);
}

}  // namespace
