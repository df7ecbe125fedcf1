/*
 * Tests the scooter race minigame as a whole: the countdown that holds the riders at the line, the
 * race timer, and the ways a race can end. The fixture builds two riders, a race with its start
 * line and a timer; the tests then start the race through the Minigames registry and step
 * simulated time. A race ends by a registry call, by a rider's fall event or by the timer running
 * out into the shared cancel event. Results are read from the hold on the riders, the recorded
 * timer announcements and the names of the triggers raised.
 */
#include "story/activities/minigame_scoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities_fixture.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/hud_countdown.h"
#include "story/missions/mission_timer.h"

namespace activities_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Rider {
    Actor* actor = nullptr;
    Actor_Movement* mover = nullptr;
    Actor_Scooter* scooter = nullptr;
    Actor_Water* water = nullptr;
};

// Two riders on a floor and a race whose start line stands at (10, 0, 20) facing +x, with a 60 s
// timer whose over triggers cancel the race.
class ScootTest : public ActivitiesTest {
protected:
    void SetUp() override {
        ActivitiesTest::SetUp();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is one unit tall, so a centre at y = -0.5 puts its top at y = 0, the height the
        // riders' feet are given.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        jory = MakeRider("Jory", {0, 0, 0});
        dax = MakeRider("Dax", {3, 0, 0});

        race = engine::GameObject::Create("Race")->AddComponent<Minigame_Scoot>();
        // Running this trigger puts its name in `raised`, so a test sees both that the race's
        // cancel triggers ran and how many times.
        race->_triggersOnCancel.push_back(GameEventTrigger(CountingEvent("race cancel triggers")));
        engine::GameObject* line = engine::GameObject::Create("StartLine");
        line->transform().SetParent(&race->transform(), false);
        line->transform().SetPositionAndRotation({10, 0, 20}, engine::math::YawRotation(90));
        race->_startingPosition = line;
        timer = engine::GameObject::Create("RaceTimer")->AddComponent<Mission_Timer>();
        timer->transform().SetParent(&race->transform(), false);
        timer->SetTime(60);
        // The timer ends the race through the shared cancel event, not by calling the race, so
        // running out of time takes the same route as any other cancel event.
        timer->SetTimerOverEvents({GameEventTrigger(globals->cancelMinigameEvent)});
        race->_timer = timer;
        // Registered before any race starts, so the first announcement is recorded too. A start
        // followed by an end would read {true, false}.
        GameEventManager::AddListener(globals->timerEvent.Get(),
                                      GameEventManager::Handler([this](const GameEventInfo& info) {
                                          timerAnnouncements.push_back(info.GetBool("Enable"));
                                      }));
        StepFrames(2);
    }

    Rider MakeRider(const std::string& name, const engine::Vector3& feet) {
        Rider rider;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        // This callback captures locals by reference and fills two fields of `rider`, so it is
        // valid only while MakeRider runs; BuildHero has to call it before returning.
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            auto* teleport = o.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            teleport->SetTeleportBeacon(beacon);
            // AddComponent puts the behaviour on the object, and the list hands it to the hero
            // builder as well. A new behaviour here needs both.
            list.push_back(teleport);
            list.push_back(rider.scooter = o.AddComponent<Actor_Scooter>());
            list.push_back(rider.water = o.AddComponent<Actor_Water>());
        };
        veyran::content::Hero hero = veyran::content::BuildHero(options);
        rider.actor = hero.actor;
        rider.mover = hero.mover;
        return rider;
    }

    // Finds the hold by the tag of its movement source, so the text must match the one the race
    // uses. A rider with no sources counts as not held.
    static bool Held(const Rider& rider) {
        for (const MovementSource* source : rider.mover->movementGroup().movementSources())
            if (source->tag() == "Scoot Countdown") return true;
        return false;
    }

    Rider jory, dax;
    Minigame_Scoot* race = nullptr;
    Mission_Timer* timer = nullptr;        // goes with the race's object
    std::vector<bool> timerAnnouncements;  // "Enable" of each start (true) and end (false) of the timer
};

TEST_F(ScootTest, TheCountdownHoldsEveryRiderAtTheLineOnHisScooterUntilItPassesZero) {
    Minigames::StartMinigame(race);
    EXPECT_TRUE(PeacefulMode::enabled());
    // No frame has run since StartMinigame, so the scooter and both holds must come from the start
    // call itself.
    for (const Rider* rider : {&jory, &dax}) {
        EXPECT_TRUE(rider->scooter->scooterEnabled());
        EXPECT_TRUE(Held(*rider));
        // The hold on turning must be the first source in its group, not merely present.
        EXPECT_EQ(rider->mover->yawRotationGroup().rotationSources().front()->tag(), "Scoot Countdown");
    }
    StepFrames(10);
    // Jory was built at the origin, so being near (10, 20) shows that the start moved him to the
    // line.
    EXPECT_NEAR(jory.actor->transform().position().x, 10, 0.1f);
    EXPECT_NEAR(jory.actor->transform().position().z, 20, 0.1f);

    // Ten frames of 0.02 s and these 2.7 s make 2.9 s, still inside the three-second count. The
    // 0.2 s further down brings it to 3.1 s.
    StepSeconds(2.7f);
    EXPECT_TRUE(race->scooterEnabled());
    EXPECT_TRUE(Held(jory));
    EXPECT_FALSE(timer->timerActive());

    StepSeconds(0.2f);  // past zero
    EXPECT_TRUE(race->timerStarted());
    EXPECT_TRUE(timer->timerActive());
    EXPECT_FALSE(Held(jory));
    EXPECT_FALSE(Held(dax));
    EXPECT_FALSE(race->holdingPlayers());
}

TEST_F(ScootTest, AFallIntoWaterCancelsTheRaceForEveryoneThroughTheRegistry) {
    // The reference turns false once the object is destroyed, so it can still be asked after the
    // race has gone, which a plain pointer could not.
    engine::Ref<engine::GameObject> object = &race->gameObject();
    Minigames::StartMinigame(race);
    StepSeconds(3.2f);
    ASSERT_TRUE(timer->timerActive());

    // Invoking the reset event by hand stands in for a real fall, so no water is needed in the
    // scene. The three checks that follow run before any frame, so the cancel must be immediate.
    dax.water->fallResetEvent().Invoke();
    EXPECT_FALSE(Minigames::inMinigame());
    EXPECT_FALSE(PeacefulMode::enabled());
    EXPECT_FALSE(timer->timerActive());
    jory.water->fallResetEvent().Invoke();  // the other rider in the same frame: nothing more to cancel
    StepFrames(1);

    EXPECT_FALSE(object);
    // Exactly one entry: the second rider's fall did not run the cancel triggers again.
    EXPECT_THAT(raised, ElementsAre("race cancel triggers"));
}

TEST_F(ScootTest, AFallAfterTheRaceHasEndedLeavesTheNextMinigameAlone) {
    Minigames::StartMinigame(race);
    Minigames::CompleteCurrentMinigame();
    // The new minigame is a plain one with no tie to the riders. A race that cancelled whatever is
    // current, without checking that it is still itself running, would end this one.
    Minigames::StartMinigame(engine::GameObject::Create("Horde")->AddComponent<Minigame>());

    jory.water->fallResetEvent().Invoke();  // the race's object goes only at the frame's end
    EXPECT_TRUE(Minigames::inMinigame());
}

TEST_F(ScootTest, CompletingStopsTheTimerWithoutItsOverTriggers) {
    Minigames::StartMinigame(race);
    StepSeconds(3.2f);
    ASSERT_THAT(timerAnnouncements, ElementsAre(true));
    Minigames::CompleteCurrentMinigame();
    EXPECT_FALSE(timer->timerActive());
    EXPECT_FALSE(PeacefulMode::enabled());
    // 61 s is longer than the 60 s on the timer, so a timer still running would have announced its
    // end and raised the cancel by now.
    StepSeconds(61);
    EXPECT_THAT(timerAnnouncements, ElementsAre(true));  // no end announced
    EXPECT_THAT(raised, IsEmpty());                      // and the timer's cancel never came
}

TEST_F(ScootTest, ARaceThatIsNotRunningNeverCountsDownNorStartsItsTimer) {
    StepSeconds(4);  // placed, not started
    EXPECT_FALSE(timer->timerActive());
    EXPECT_FLOAT_EQ(race->countdownTimer(), Minigame_Scoot::kCountdownSeconds);

    // Cancelled one frame before the count passes zero: that frame still calls the race before it goes.
    Minigames::StartMinigame(race);
    while (race->countdownTimer() > 0.5f * kFrame) StepFrames(1);
    // The loop above stops with at most half a frame left on the count, so the next frame is the
    // one that passes zero. Half a frame, rather than zero, leaves room for rounding.
    ASSERT_FALSE(race->timerStarted());
    ASSERT_TRUE(Held(jory));
    Minigames::CancelCurrentMinigame();
    EXPECT_FALSE(Held(jory));  // an end during the countdown lets the players go
    EXPECT_FALSE(Held(dax));
    // The count would pass zero in this frame. The cancelled race must not start its timer in it,
    // so no announcement may appear.
    StepFrames(1);
    EXPECT_THAT(timerAnnouncements, IsEmpty());
}

TEST_F(ScootTest, TheTimersOverTriggersCancelTheRace) {
    Minigames::StartMinigame(race);
    // About 3 s of countdown and 60 s of timer end at 63 s; stepping 63.7 s goes past both.
    StepSeconds(3.2f + 60.5f);
    EXPECT_FALSE(Minigames::inMinigame());
    EXPECT_THAT(raised, ElementsAre("race cancel triggers"));
}

TEST_F(ScootTest, TheStartCountdownShowsThreeTwoOneThenTheStartWordForASecond) {
    engine::GameObject* hudObject = engine::GameObject::Create("Countdown");
    engine::GameObject* shown = engine::GameObject::Create("CountdownPanel");
    // The panel is a child of the object that carries HUD_Countdown, so hiding the panel does not
    // switch off the component that must show it again.
    shown->transform().SetParent(&hudObject->transform(), false);
    auto* countdown = hudObject->AddComponent<HUD_Countdown>();
    auto* number = shown->AddComponent<engine::RichTextLabel>();
    engine::GameObject* start = engine::GameObject::Create("Go");
    start->transform().SetParent(&shown->transform(), false);
    countdown->SetNumberText(number);
    countdown->SetStartText(start);
    countdown->SetParentObject(shown);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());

    Minigames::StartMinigame(race);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 250; ++frame) {  // 5 s
        StepFrames(1);
        // The start word takes precedence over the number. Checking the hierarchy also makes it
        // count as hidden when the panel above it is off.
        const std::string now = start->activeInHierarchy() ? "GO" : number->text();
        // Only changes are kept, so 250 frames shrink to the sequence of distinct texts, and a
        // flicker between two texts would show as extra entries.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // Three seconds of numbers and one of the start word take 4 of the 5 s, which leaves time for
    // the empty text. The panel itself stays on until the race ends.
    EXPECT_THAT(seen, ElementsAre("3", "2", "1", "GO", ""));
    EXPECT_TRUE(shown->activeSelf());
    Minigames::CancelCurrentMinigame();
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace activities_test
