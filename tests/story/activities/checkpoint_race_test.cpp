/*
 * Builds checkpoint courses in a stepped world and checks the running order, the visuals and the
 * events of two race components. The fixture wires a counting event to each hook and steps one
 * frame, after which the first checkpoint is current. Tests then call Trigger by hand with a bare
 * actor and read the visuals, the race's index and the shared list of raised names. Visuals and
 * index are read straight after a trigger, while the names expected in that list are compared
 * after a further frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities_fixture.h"
#include "story/activities/mission_checkpoint_race.h"
#include "story/activities/mission_events_checkpoint_race.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hangs the new object under the parent's transform. The tests expect checkpoints to run in the
// order they were created under their parent.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent->transform(), false);
    return child;
}

// Three checkpoints 10 m apart along +z, each with its active, preview and pointer visuals; the
// racer is a bare actor.
class EventsRaceTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("Course");
        race = root->AddComponent<Mission_EventsCheckpointRace>();
        engine::GameObject* parent = Child(root, "Checkpoints");
        race->_checkpointsParent = parent;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* object = Child(parent, "CP" + std::to_string(i));
            // Checkpoints stand at z = 0, 10 and 20, so the direction from one to the next is
            // exactly (0, 0, 1), which the arrow test relies on.
            object->transform().SetPosition({0, 0, 10.0f * static_cast<float>(i)});
            auto* checkpoint = object->AddComponent<TriggerObject_EventRaceCheckpoint>();
            checkpoint->_activeObject = Child(object, "Active");
            checkpoint->_previewObject = Child(object, "Preview");
            checkpoint->_pointerObject = Child(object, "Pointer");
            checkpoint->_completedEvents.push_back(
                GameEventTrigger(CountingEvent("CP" + std::to_string(i) + " done")));
            checkpoints.push_back(checkpoint);
        }
        // The number is how many checkpoints have been reached, not an index: 1 goes with CP0 and
        // 2 with CP1. Entry 3 equals the size of the course, where the win events are raised in
        // its place; its name would break the exact list if it ever fired.
        race->_checkPointReachedEvents.push_back({1, GameEventTrigger(CountingEvent("one reached"))});
        race->_checkPointReachedEvents.push_back({2, GameEventTrigger(CountingEvent("two reached"))});
        race->_checkPointReachedEvents.push_back(
            {3, GameEventTrigger(CountingEvent("never: the win instead"))});
        race->_winEvents.push_back(GameEventTrigger(CountingEvent("win")));
        race->_previewNext = true;
        race->_pointNext = true;
        racer = engine::GameObject::Create("Racer")->AddComponent<Actor>();
        racer->SetActorBehaviours({});
        // All wiring has to be finished before this frame, because the tests assume the race has
        // already shown its first checkpoint when they begin.
        StepFrames(1);
    }
    // What a checkpoint shows: "A" active visual, "P" preview, ">" pointer.
    static std::string Shows(TriggerObject_EventRaceCheckpoint* checkpoint) {
        // Letters are added in a fixed order, so a state compares as plain text: "A>" is active
        // with pointer, and an empty string means all three visuals are hidden.
        std::string shown;
        if (checkpoint->_activeObject->activeSelf()) shown += "A";
        if (checkpoint->_previewObject->activeSelf()) shown += "P";
        if (checkpoint->_pointerObject->activeSelf()) shown += ">";
        return shown;
    }

    Mission_EventsCheckpointRace* race = nullptr;
    std::vector<TriggerObject_EventRaceCheckpoint*> checkpoints;
    Actor* racer = nullptr;
};

TEST_F(EventsRaceTest, TheCurrentCheckpointShowsWithAnArrowToTheNextWhichShowsItsPreview) {
    EXPECT_EQ(Shows(checkpoints[0]), "A>");
    EXPECT_EQ(Shows(checkpoints[1]), "P");
    EXPECT_EQ(Shows(checkpoints[2]), "");
    const engine::Vector3 arrow = checkpoints[0]->_pointerObject->transform().forward();
    EXPECT_NEAR(arrow.z, 1, 1e-4f);  // toward the next, 10 m up +z

    // No frame is stepped between a trigger and the checks, so the next checkpoint's visuals must
    // change within the call itself.
    checkpoints[0]->Trigger(racer);
    EXPECT_EQ(Shows(checkpoints[1]), "A>");
    EXPECT_EQ(Shows(checkpoints[2]), "P");
    checkpoints[1]->Trigger(racer);
    EXPECT_EQ(Shows(checkpoints[2]), "A");  // the last: nothing follows to preview or point at
}

TEST_F(EventsRaceTest, CheckpointsFireOnlyInOrderEachRemovingItselfAndTheLastWins) {
    // With the index at 0, triggering the third and second checkpoints must change nothing. The
    // exact list compared further down would also show an event of theirs that arrived late.
    checkpoints[2]->Trigger(racer);
    checkpoints[1]->Trigger(racer);
    EXPECT_THAT(raised, IsEmpty());
    EXPECT_EQ(race->currentIndex(), 0);

    // Each call advances the index by one, 0 to 1 to 2 to 3, so the same two checkpoints that were
    // inert before now count.
    for (int i = 0; i < 3; ++i) checkpoints[static_cast<size_t>(i)]->Trigger(racer);
    StepFrames(1);

    // The course hears the report first; the volume's own triggers follow it.
    EXPECT_THAT(raised, ElementsAre("one reached", "CP0 done", "two reached", "CP1 done", "win", "CP2 done"));
    // Three is one past the last index, 2, and marks the finished race.
    EXPECT_EQ(race->currentIndex(), 3);
    // Look at the race's own references here, which test false once their checkpoint is gone; the
    // fixture's raw pointers must not be followed after the removal.
    for (const auto& checkpoint : race->checkpoints()) EXPECT_FALSE(checkpoint);
}

TEST_F(EventsRaceTest, WithoutPreviewOrArrowOnlyTheCurrentCheckpointShows) {
    race->_previewNext = false;
    race->_pointNext = false;
    // The fixture's frame has already shown the preview and the arrow, so changing the two flags
    // is not enough: the reset has to lay out the visuals again from them.
    race->ResetRace();
    EXPECT_EQ(Shows(checkpoints[0]), "A");
    EXPECT_EQ(Shows(checkpoints[1]), "");
}

TEST_F(ActivitiesTest, TheSimpleRaceRunsItsCheckpointsInOrderAndFiresItsOneWinEvent) {
    engine::GameObject* root = engine::GameObject::Create("Course");
    auto* race = root->AddComponent<Mission_CheckpointRace>();
    engine::GameObject* parent = Child(root, "Checkpoints");
    race->_checkpointsParent = parent;
    // This race takes a single win event instead of a list, and its checkpoints are given just an
    // active visual.
    race->_winEvent = GameEventTrigger(CountingEvent("win"));
    std::vector<TriggerObject_RaceCheckpoint*> checkpoints;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* object = Child(parent, "CP" + std::to_string(i));
        auto* checkpoint = object->AddComponent<TriggerObject_RaceCheckpoint>();
        checkpoint->_activeObject = Child(object, "Active");
        checkpoints.push_back(checkpoint);
    }
    auto* racer = engine::GameObject::Create("Racer")->AddComponent<Actor>();
    racer->SetActorBehaviours({});
    StepFrames(1);
    EXPECT_TRUE(checkpoints[0]->_activeObject->activeSelf());
    EXPECT_FALSE(checkpoints[1]->_activeObject->activeSelf());

    checkpoints[1]->Trigger(racer);  // out of order: inert
    EXPECT_EQ(race->currentIndex(), 0);
    checkpoints[0]->Trigger(racer);
    EXPECT_TRUE(checkpoints[1]->_activeObject->activeSelf());
    // Reaching the first of two checkpoints raises nothing; the win belongs to the last one.
    EXPECT_THAT(raised, IsEmpty());
    checkpoints[1]->Trigger(racer);
    StepFrames(1);
    EXPECT_THAT(raised, ElementsAre("win"));
    EXPECT_FALSE(race->checkpoints()[0]);
    EXPECT_FALSE(race->checkpoints()[1]);
}

TEST_F(ActivitiesTest, ACourseWithoutCheckpointsIsLogged) {
    // No checkpoint parent is set, and one frame is enough for the error to be logged.
    auto* race = engine::GameObject::Create("Course")->AddComponent<Mission_EventsCheckpointRace>();
    (void)race;
    StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "finds no checkpoints"));
}

}  // namespace
}  // namespace activities_test
