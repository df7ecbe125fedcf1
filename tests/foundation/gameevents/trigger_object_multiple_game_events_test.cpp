/*
 * Tests trigger volumes that send game events when actors walk in or out. Walkers are placed
 * inside or outside a volume, frames are stepped so the detectors can notice, and recorders count
 * what was sent. Moving a walker has no effect on the counts until frames have run, so each move
 * is followed by a step.
 */
#include "foundation/gameevents/trigger_object_multiple_game_events.h"

#include <gtest/gtest.h>

#include "foundation/gameevents/trigger_object_game_event.h"
#include "player/actor/actor_player.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "trigger_world.h"

namespace {

using Corvo::Common::GameEvents::GameEventTrigger;
using trigger_test::TriggerWorld;
using trigger_test::Vector3;
using trigger_test::Walker;
using veyran::testing::GameEventRecorder;

// The first point lies within reach of the volumes placed at (0, 1, 0); the second is 10 units
// away along x, well clear of them.
const Vector3 kInside{0, 0, 0};
const Vector3 kOutside{10, 0, 0};

// Volumes that send game events, set off by walkers through their detectors.
class TriggerGameEventsTest : public TriggerWorld {
protected:
    // A volume whose lists are {entered, lit} and {left}; each entry send names the volume.
    TriggerObject_MultipleGameEvents* MultipleVolume(bool resettable = true) {
        auto* volume = Volume<TriggerObject_MultipleGameEvents>({0, 1, 0});
        volume->SetResettable(resettable);
        GameEventTrigger enteredSend = entered.Send();
        // Passes the volume itself as a payload object, so the test can check which volume the
        // send came from.
        enteredSend.objects.push_back({"PositionObject", volume});
        enteredSend.strings.push_back({"Title", "Gate"});
        volume->SetGameEventsToTrigger({enteredSend, lit.Send()});
        volume->SetGameEventsOnReset({left.Send()});
        return volume;
    }

    Walker Player(const Vector3& at, const std::string& name = "Walker") {
        // Adds an `Actor_Player` to the walker, which the player-one test needs; the other tests
        // use walkers without it.
        return MakeWalker(
            at,
            [](engine::GameObject& o, std::vector<ActorBehaviour*>& l) {
                l.push_back(o.AddComponent<Actor_Player>());
            },
            {1, 2, 1}, name);
    }

    GameEventRecorder entered{"Entered"};
    GameEventRecorder lit{"Lit"};
    GameEventRecorder left{"Left"};
};

TEST_F(TriggerGameEventsTest, EntryRunsTheTriggerListAndTheLeaveOfThatActorTheResetList) {
    auto* volume = MultipleVolume();
    veyran::testing::EventRecorder fired(volume->triggerEvent());
    Walker walker = MakeWalker(kOutside);
    // Steps with the walker outside first, to show that the volume sends nothing on its own.
    StepFrames(2);
    EXPECT_TRUE(entered.empty());

    walker.MoveTo(kInside);
    StepFrames(5);
    ASSERT_EQ(entered.count(), 1u);  // once while it stays inside
    EXPECT_EQ(lit.count(), 1u);
    EXPECT_EQ(fired.count(), 1u);
    EXPECT_EQ(entered.last().GetObject("PositionObject"), volume);
    EXPECT_EQ(entered.last().GetString("Title"), "Gate");
    EXPECT_TRUE(left.empty());

    walker.MoveTo(kOutside);
    StepFrames(2);
    EXPECT_EQ(left.count(), 1u);
    EXPECT_EQ(entered.count(), 1u);

    walker.MoveTo(kInside);  // the way back in fires again
    StepFrames(2);
    EXPECT_EQ(entered.count(), 2u);
    EXPECT_EQ(lit.count(), 2u);
}

TEST_F(TriggerGameEventsTest, VolumeThatIsNotResettableRunsItsResetListOnlyWhenForced) {
    auto* volume = MultipleVolume(false);
    Walker walker = MakeWalker(kInside);
    StepFrames(2);
    // The walker already set the volume off once by starting inside. Two more trips out and back
    // must add neither an entry send nor a reset send.
    for (int visit = 0; visit < 2; ++visit) {
        walker.MoveTo(kOutside);
        StepFrames(2);
        walker.MoveTo(kInside);
        StepFrames(2);
    }
    EXPECT_EQ(entered.count(), 1u);
    EXPECT_TRUE(left.empty());

    volume->ForceReset();
    EXPECT_EQ(left.count(), 1u);
    // Forcing runs the reset list on every call, with no new entry needed in between.
    volume->ForceReset();
    EXPECT_EQ(left.count(), 2u);
    EXPECT_EQ(entered.count(), 1u);  // a forced reset forgets no actor
}

TEST_F(TriggerGameEventsTest, ActorTheVolumeRefusedLeavesWithoutItsResetList) {
    auto* volume = MultipleVolume();
    // With this set, "Second" stands inside from the start and is still refused, while "Lead" is
    // the player the volume accepts.
    volume->SetPlayer1Only(true);
    Walker lead = Player(kOutside, "Lead");
    Walker second = Player(kInside, "Second");
    StepFrames(2);
    EXPECT_TRUE(entered.empty());

    // The volume never fired for this actor, so its leave has nothing to undo and the reset list
    // stays quiet.
    second.MoveTo(kOutside);
    StepFrames(2);
    EXPECT_TRUE(left.empty());

    // Confirms that the volume does work for the right player, so the empty counts above come from
    // the refusal.
    lead.MoveTo(kInside);
    StepFrames(2);
    EXPECT_EQ(entered.count(), 1u);
}

TEST_F(TriggerGameEventsTest, SingleTriggerVolumeSendsOncePerActorAfterItsDelay) {
    auto* volume = Volume<TriggerObject_GameEvent>({0, 1, 0});
    GameEventTrigger send = entered.Send(0.1f);
    send.ints.push_back({"Count", 2});
    volume->SetEventTrigger(send);
    // Starts at a value the recorder would not give here, so a listener that never ran could not
    // pass for a count of 0.
    size_t sendsWhenFired = 99;
    volume->triggerEvent().AddListener([&](TriggerObject* const&) { sendsWhenFired = entered.count(); });
    Walker first = MakeWalker(kInside, {}, {1, 2, 1}, "First");
    StepFrames(1);
    EXPECT_EQ(sendsWhenFired, 0u);
    EXPECT_TRUE(entered.empty());
    // Together with the frame before it, this passes the 0.1 s delay, so the send has now arrived.
    StepSeconds(0.12f);
    ASSERT_EQ(entered.count(), 1u);
    EXPECT_EQ(entered.last().GetInt("Count"), 2);

    MakeWalker(kInside, {}, {1, 2, 1}, "Second");  // each actor sets it off once
    StepSeconds(0.5f);
    EXPECT_EQ(entered.count(), 2u);
    // Leaving lets the same actor set the volume off again: one send for First, one for Second and
    // one for First's return make three.
    first.MoveTo(kOutside);
    StepFrames(2);
    first.MoveTo(kInside);
    StepSeconds(0.5f);
    EXPECT_EQ(entered.count(), 3u);
}

}  // namespace
