/*
 * Checks how a trigger volume remembers the actors it has fired for, by calling Trigger and
 * ResetTrigger directly instead of moving bodies through physics. The tests build a volume and
 * some actors with the fixture's helpers, then compare what the volume tells the outside, through
 * the recorded enter and exit events, with what it remembers in HasTriggeredFor.
 */
#include "foundation/gameevents/trigger_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/minigames.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerObjectTest : public veyran::testing::RuntimeTest {
protected:
    // An actor, a local player when `player` is set (players join in the order made).
    Actor* MakeActor(const char* name, bool player = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The batch stays open until the method returns, so adding the components and setting the
        // behaviour list both fall inside it.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        std::vector<ActorBehaviour*> list;
        if (player) list.push_back(object->AddComponent<Actor_Player>());
        actor->SetActorBehaviours(list);
        return actor;
    }

    TriggerObject* MakeVolume() {
        TriggerObject* volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject>();
        // A count does not say which volume fired, so a test with two volumes must also ask each
        // one's HasTriggeredFor.
        fired.Attach(volume->triggerEvent());
        exits.Attach(volume->triggerExitEvent());
        return volume;
    }

    veyran::testing::EventRecorder<TriggerObject*> fired;
    veyran::testing::EventRecorder<TriggerObject*> exits;
};

TEST_F(TriggerObjectTest, FiresOncePerActorUntilItLeaves) {
    TriggerObject* volume = MakeVolume();
    Actor* actor = MakeActor("Hero", true);

    volume->Trigger(actor);
    // The actor is already remembered, so this call raises nothing and the count stays at 1. Only
    // after ResetTrigger does the next Trigger bring it to 2.
    volume->Trigger(actor);
    EXPECT_EQ(fired.count(), 1u);
    EXPECT_EQ(volume->lastActor(), actor);

    volume->ResetTrigger(actor);
    EXPECT_EQ(exits.count(), 1u);
    EXPECT_FALSE(volume->HasTriggeredFor(actor));
    volume->Trigger(actor);
    EXPECT_EQ(fired.count(), 2u);
}

TEST_F(TriggerObjectTest, LeaveOfAnActorItNeverFiredForOnlyRaisesTheExitEvent) {
    TriggerObject* volume = MakeVolume();
    Actor* fired_for = MakeActor("Fired");
    Actor* stranger = MakeActor("Stranger");
    volume->Trigger(fired_for);

    volume->ResetTrigger(stranger);
    EXPECT_EQ(exits.count(), 1u);
    EXPECT_TRUE(volume->HasTriggeredFor(fired_for));
}

TEST_F(TriggerObjectTest, ForceResetForgetsNoActorInTheBase) {
    TriggerObject* volume = MakeVolume();
    Actor* actor = MakeActor("Hero");
    volume->Trigger(actor);

    // The forced reset neither raises an exit nor clears the memory, so the actor still counts as
    // triggered.
    volume->ForceReset();
    EXPECT_TRUE(volume->HasTriggeredFor(actor));
    EXPECT_EQ(exits.count(), 0u);
}

TEST_F(TriggerObjectTest, LeadPlayerOnlyVolumeRefusesTheSecondPlayerButNotOthers) {
    TriggerObject* volume = MakeVolume();
    volume->SetPlayer1Only(true);
    // Lead must be made before Second, because the join order decides who is the lead player.
    // Enemy has no Actor_Player, so the limit does not touch it, and the final count of 2 is enemy
    // plus lead.
    Actor* lead = MakeActor("Lead", true);
    Actor* second = MakeActor("Second", true);
    Actor* enemy = MakeActor("Enemy");

    volume->Trigger(second);
    EXPECT_EQ(fired.count(), 0u);
    volume->Trigger(enemy);
    volume->Trigger(lead);
    EXPECT_EQ(fired.count(), 2u);
    EXPECT_FALSE(volume->HasTriggeredFor(second));
}

TEST_F(TriggerObjectTest, MinigameHoldsVolumesNotMeantForMinigames) {
    TriggerObject* inert = MakeVolume();
    inert->SetCanTriggerInMinigames(false);
    TriggerObject* open = MakeVolume();
    Actor* actor = MakeActor("Hero");
    Minigames::StartMinigame(engine::GameObject::Create("Race")->AddComponent<Minigame>());

    inert->Trigger(actor);
    open->Trigger(actor);
    EXPECT_EQ(fired.count(), 1u);
    EXPECT_TRUE(open->HasTriggeredFor(actor));
    EXPECT_FALSE(inert->HasTriggeredFor(actor));
}

}  // namespace
