/*
 * Builds smashable walls and overloadable machines in a test world, drives them through their
 * state changes and checks what follows: events raised, particles played, objects shown or hidden,
 * designer triggers run and values stored. The stored values link one object to the next. A smash
 * or overload writes 1 under a key made of a prefix and the object's id, and an object built later
 * with the same id reads it back. Restore tests therefore set the value first, then build the
 * object, then step a frame before looking at it. One counter in the fixture adds up the trigger
 * runs of everything a test builds.
 */
#include "forms/ability_objects/smashable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/ability_objects/overloadable.h"
#include "forms/ability_objects/overloadable_game_event.h"
#include "forms/ability_objects/overloadable_game_events.h"
#include "forms/ability_objects/overloadable_particles.h"
#include "forms/ability_objects/smashable_game_events.h"
#include "forms/ability_objects/smashable_texture_swap.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using ::testing::ElementsAre;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;
using SmashState = Smashable::SmashableState;
using OverloadState = Overloadable::OverloadableState;

// A wall: the root carries the smashable, the intact obstacle is a child, with its particles; a
// designer trigger counts its runs. Built in one creation batch, as a scene would load it.
struct Wall {
    Smashable* smashable = nullptr;
    engine::GameObject* obstacle = nullptr;
    engine::ParticleSystem* particles = nullptr;
};

// A machine: the overloadable with its ambient loop and burst, and the two companions on its object.
struct Machine {
    Overloadable* overloadable = nullptr;
    engine::ParticleSystem* ambient = nullptr;
    engine::ParticleSystem* burst = nullptr;
    engine::GameObject* ambientObject = nullptr;
    engine::GameObject* overloadingObject = nullptr;
    // Played by the particles companion, apart from the machine's own burst, so each play count
    // shows which of the two components acted.
    engine::ParticleSystem* companionBurst = nullptr;
};

// Holds the builders and the one trigger list they hand to every wall and machine. A test that
// builds two objects reads the sum of both in the counter, not a count for each.
class AbilityObjectTest : public veyran::testing::RuntimeTest {
protected:
    // Makes a trigger around a fresh event asset and counts that event through a listener. The
    // listener captures the fixture, so the count lands in the member of the test that is running.
    AbilityObjectTest() {
        GameEventTrigger trigger(engine::Assets::Create<GameEventData>("Done"));
        GameEventManager::AddListener(trigger.gameEventData.Get(),
                                      [this](const GameEventInfo&) { ++triggered; });
        triggers = {trigger};
    }

    // `companionFirst`: the game-events companion is made (and so starts) before the smashable.
    Wall MakeWall(const std::string& id, bool save = true, bool companionFirst = false) {
        // Creation order is the point of the last parameter: it decides whether the companion
        // exists before the smashable or after it. The companion gets its smashable and triggers
        // at the end in both orders, so only the order differs between the two walls.
        Wall w;
        // The batch is a local that lives until the return, so all references, the save flag and
        // the id are set while it is still open.
        engine::CreationBatch batch(world());
        engine::GameObject* root = engine::GameObject::Create("Wall " + id);
        SmashableGameEvents* events = nullptr;
        if (companionFirst)
            events = engine::GameObject::Create("Wall events")->AddComponent<SmashableGameEvents>();
        w.smashable = root->AddComponent<Smashable>();
        w.obstacle = engine::GameObject::Create("Wall " + id + " intact");
        w.obstacle->transform().SetParent(&root->transform(), false);
        w.particles = root->AddComponent<engine::ParticleSystem>();
        w.smashable->SetSmashableObject(w.obstacle);
        w.smashable->SetSmashParticles(w.particles);
        // The id becomes the end of the stored key: "Gate" is kept as "Smashables.Gate".
        w.smashable->SetSave(save, id);
        if (!events) events = engine::GameObject::Create("Wall events")->AddComponent<SmashableGameEvents>();
        events->SetSmashable(w.smashable);
        events->SetSmashEvents(triggers);
        return w;
    }

    Machine MakeMachine(const std::string& id, bool save = true) {
        Machine m;
        engine::CreationBatch batch(world());
        engine::GameObject* root = engine::GameObject::Create("Machine " + id);
        // Neither companion is handed the overloadable. They have to find it on the object they
        // share with it, so all three must be added to the same root.
        root->AddComponent<Overloadable_GameEvents>()->SetGameEventsToTrigger(triggers);
        auto* particles = root->AddComponent<Overloadable_Particles>();
        m.overloadable = root->AddComponent<Overloadable>();
        m.ambient = engine::GameObject::Create("Hum")->AddComponent<engine::ParticleSystem>();
        m.burst = engine::GameObject::Create("Burst")->AddComponent<engine::ParticleSystem>();
        m.overloadable->SetAmbientParticles(m.ambient);
        m.overloadable->SetOverloadParticles(m.burst);
        m.overloadable->SetSave(save, id);
        m.ambientObject = engine::GameObject::Create("Sparks idle");
        m.overloadingObject = engine::GameObject::Create("Sparks overloading");
        m.companionBurst = engine::GameObject::Create("Sparks burst")->AddComponent<engine::ParticleSystem>();
        particles->SetAmbientParticles(m.ambientObject);
        particles->SetOverloadingParticles(m.overloadingObject);
        particles->SetOverloadParticles(m.companionBurst);
        return m;
    }

    // Runs of the "Done" event since the test began, whichever object sent it.
    int triggered = 0;
    Corvo::Common::GameEvents::GameEventTriggerList triggers;
};

// ---- smashable ------------------------------------------------------------------------------------

TEST_F(AbilityObjectTest, ASmashableRaisesEveryChangeAndIsSmashedOnce) {
    Wall w = MakeWall("Gate");
    // Lets the wall start before the recorder is attached, so the list holds only the changes made
    // by the calls below.
    StepFrames(1);
    EventRecorder changes(w.smashable->smashChangeStateEvent());
    w.smashable->BeginSmashing();
    w.smashable->CancelSmashing();
    w.smashable->BeginSmashing();
    // Three changes have been raised by now, two into smashing and one back to idle, and none of
    // them may run the triggers.
    EXPECT_EQ(triggered, 0);
    w.smashable->SMASH();
    w.smashable->SMASH();  // a second smash does nothing
    EXPECT_THAT(changes.all(), ElementsAre(SmashState::Smashing, SmashState::Idle, SmashState::Smashing,
                                           SmashState::Smashed));
    EXPECT_EQ(w.particles->playCount(), 1);
    EXPECT_FALSE(w.obstacle->activeSelf());
    EXPECT_EQ(triggered, 1);  // the designer triggers run on the smash only
    EXPECT_EQ(CustomValues::GetCustomValue("Smashables.Gate"), 1);
    // Tells a smash made in play from one read back at the start; both end in the same state.
    EXPECT_FALSE(w.smashable->restoredFromSave());
}

TEST_F(AbilityObjectTest, WithoutSaveNothingIsRememberedAndAReloadOffersTheObstacleAgain) {
    Wall w = MakeWall("Gate", false);
    StepFrames(1);
    w.smashable->SMASH();
    // A key that was never written reads as 0, so this shows that the smash stored nothing.
    EXPECT_EQ(CustomValues::GetCustomValue("Smashables.Gate"), 0);
    // A second wall with the same id stands in for the reload. The first one stays in the world,
    // already smashed, so the checks look only at the new one.
    Wall again = MakeWall("Gate", false);
    StepFrames(1);
    EXPECT_EQ(again.smashable->currentState(), SmashState::Idle);
    EXPECT_TRUE(again.obstacle->activeSelf());
}

// One row of the restore table: the value stored beforehand, how the wall is set up, and whether
// it should come back smashed.
struct RestoreCase {
    std::string name;
    int savedValue;
    bool save;
    bool companionFirst;
    bool restored;
};

class SmashableRestoreTest : public AbilityObjectTest, public ::testing::WithParamInterface<RestoreCase> {};

// A continued game finds the obstacle gone and what the smash triggered done again, whichever of
// the smashable and its companion starts first; only exactly 1 counts as done.
TEST_P(SmashableRestoreTest, ASavedSmashComesBackAsAGoneObstacleWithItsTriggersRun) {
    const RestoreCase& c = GetParam();
    // Must come before the wall is built, since the wall reads the value when it starts.
    CustomValues::SetCustomValue("Smashables.Gate", c.savedValue);
    Wall w = MakeWall("Gate", c.save, c.companionFirst);
    StepFrames(1);
    EXPECT_EQ(w.smashable->currentState(), c.restored ? SmashState::Smashed : SmashState::Idle);
    EXPECT_EQ(w.smashable->restoredFromSave(), c.restored);
    EXPECT_EQ(w.obstacle->activeSelf(), !c.restored);
    EXPECT_EQ(triggered, c.restored ? 1 : 0);
    EXPECT_EQ(w.particles->playCount(), 0);  // the smash itself does not play again
    // Both outcomes meet at 1 here. A restored wall has already run its triggers and ignores the
    // smash, so 1 stays 1; a wall that was not restored is smashed for the first time and goes
    // from 0 to 1.
    w.smashable->SMASH();
    EXPECT_EQ(triggered, 1);
}

// The first two rows differ only in creation order and must agree. The next two bracket the value
// 1 from below and above, and the last has the right value but saving switched off.
INSTANTIATE_TEST_SUITE_P(Cases, SmashableRestoreTest,
                         ::testing::Values(RestoreCase{"SmashableFirst", 1, true, false, true},
                                           RestoreCase{"CompanionFirst", 1, true, true, true},
                                           RestoreCase{"NeverSmashed", 0, true, false, false},
                                           RestoreCase{"TwoIsNotDone", 2, true, false, false},
                                           RestoreCase{"NotSaved", 1, false, false, false}),
                         veyran::testing::CaseName());

TEST_F(AbilityObjectTest, ASavedSmashableWithoutAnIdIsReportedAndNeitherReadsNorWrites) {
    // The key is the bare prefix, which is what an empty id would produce. Holding 1, it would
    // bring the wall back smashed if it were read.
    CustomValues::SetCustomValue("Smashables.", 1);
    Wall w = MakeWall("", true);
    StepFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no unique id"), 1);
    EXPECT_EQ(w.smashable->currentState(), SmashState::Idle);
    // Back to 0 before the smash, so that a write of 1 would show in the last check. Left at 1, a
    // write could not be told from the value set above.
    CustomValues::SetCustomValue("Smashables.", 0);
    w.smashable->SMASH();
    EXPECT_EQ(w.smashable->currentState(), SmashState::Smashed);  // the smash itself still works
    EXPECT_EQ(CustomValues::GetCustomValue("Smashables."), 0);
}

TEST_F(AbilityObjectTest, TheTextureSwapGivesEveryRendererTheFirstTexture) {
    Wall w = MakeWall("Gate");
    // Two plain materials serve as the textures too, because the test compares only which object
    // was assigned, not what it looks like.
    auto* shared = engine::Assets::Create<engine::Material>("Stone");
    auto* cracked = engine::Assets::Create<engine::Material>("Cracked");
    auto* renderer = w.obstacle->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(shared);
    auto* swap = w.obstacle->AddComponent<SmashableTextureSwap>();
    swap->SetSmashable(w.smashable);
    swap->AddRenderer(renderer);
    // The expected texture goes in first and another one after it, so a swap that took the last
    // entry would fail.
    swap->AddTexture(cracked);
    swap->AddTexture(shared);
    StepFrames(1);
    // Already swapped after the first frame, while the wall is still intact: the swap belongs to
    // the start, not to the smash.
    EXPECT_EQ(renderer->material()->GetTexture(engine::Material::kMainTexture), cracked);
    w.smashable->SMASH();  // the swap does nothing on a change
    EXPECT_EQ(renderer->material()->GetTexture(engine::Material::kMainTexture), cracked);
}

// ---- overloadable ---------------------------------------------------------------------------------

TEST_F(AbilityObjectTest, AnOverloadableHumsUntilOverloadedOnceAndItsCompanionsFollow) {
    // Walks the machine from idle to overloading, back to idle and on to overloaded. The idle
    // object shows only in the first state and the overloading object only in the second, so both
    // are hidden at the end.
    Machine m = MakeMachine("Pump");
    StepFrames(1);
    EventRecorder changes(m.overloadable->overloadStateEvent());
    EXPECT_TRUE(m.ambient->isPlaying());
    EXPECT_TRUE(m.ambientObject->activeSelf());
    EXPECT_FALSE(m.overloadingObject->activeSelf());

    m.overloadable->BeginOverloading();
    // Gives the particles companion a frame to follow the change before its objects are read.
    StepFrames(1);
    EXPECT_TRUE(m.ambient->isPlaying());  // still humming while it is being overloaded
    EXPECT_FALSE(m.ambientObject->activeSelf());
    EXPECT_TRUE(m.overloadingObject->activeSelf());
    m.overloadable->CancelOverloading();
    StepFrames(1);
    EXPECT_TRUE(m.ambientObject->activeSelf());
    EXPECT_FALSE(m.overloadingObject->activeSelf());

    m.overloadable->BeginOverloading();
    m.overloadable->Overload();
    // The repeat must leave no trace: four changes in the list, one play of each burst and one
    // trigger run.
    m.overloadable->Overload();
    StepFrames(1);
    EXPECT_THAT(changes.all(), ElementsAre(OverloadState::Overloading, OverloadState::Idle,
                                           OverloadState::Overloading, OverloadState::Overloaded));
    EXPECT_FALSE(m.ambient->isPlaying());
    EXPECT_EQ(m.burst->playCount(), 1);
    EXPECT_EQ(m.companionBurst->playCount(), 1);
    EXPECT_FALSE(m.ambientObject->activeSelf());
    EXPECT_FALSE(m.overloadingObject->activeSelf());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(CustomValues::GetCustomValue("Overloadables.Pump"), 1);
}

TEST_F(AbilityObjectTest, ASavedOverloadComesBackOverloadedWithoutItsBurst) {
    CustomValues::SetCustomValue("Overloadables.Pump", 1);
    Machine m = MakeMachine("Pump");
    StepFrames(1);
    EXPECT_EQ(m.overloadable->currentState(), OverloadState::Overloaded);
    EXPECT_TRUE(m.overloadable->restoredFromSave());
    EXPECT_FALSE(m.ambient->isPlaying());
    EXPECT_FALSE(m.ambientObject->activeSelf());
    EXPECT_EQ(m.burst->playCount(), 0);
    EXPECT_EQ(m.companionBurst->playCount(), 0);
    EXPECT_EQ(triggered, 1);  // what the overload switched on is on again

    // Any value other than exactly 1 leaves the machine idle. The counter is shared, so it stays
    // at the 1 that the pump's restore added.
    CustomValues::SetCustomValue("Overloadables.Drill", 2);
    Machine other = MakeMachine("Drill");
    StepFrames(1);
    EXPECT_EQ(other.overloadable->currentState(), OverloadState::Idle);
    EXPECT_EQ(triggered, 1);
}

TEST_F(AbilityObjectTest, TheSingleTriggerAdapterSendsEachTimeItsMachineBecomesOverloaded) {
    veyran::testing::GameEventRecorder sparked("Sparked");
    Corvo::Common::GameEvents::GameEventTrigger send = sparked.Send();
    // A value carried by the trigger, checked on the received event to show that the adapter sends
    // the whole trigger and not just its name.
    send.ints.push_back({"Count", 4});
    Machine m = MakeMachine("Pump");
    m.overloadable->gameObject().AddComponent<Overloadable_GameEvent>()->SetGameEventTrigger(send);
    StepFrames(1);

    m.overloadable->BeginOverloading();
    m.overloadable->CancelOverloading();
    EXPECT_TRUE(sparked.empty());
    m.overloadable->BeginOverloading();
    m.overloadable->Overload();
    m.overloadable->Overload();  // already overloaded: no change, no send
    // Stops the test here if nothing was sent, since the next line reads the last recorded event.
    ASSERT_EQ(sparked.count(), 1u);
    EXPECT_EQ(sparked.last().GetInt("Count"), 4);

    // An overload read back from the save came before the adapter listened.
    Machine restored = MakeMachine("Pump");
    // No value is set by hand: the first machine has the same id, and its overload above stored
    // the 1 that this one restores from.
    restored.overloadable->gameObject().AddComponent<Overloadable_GameEvent>()->SetGameEventTrigger(send);
    StepFrames(1);
    EXPECT_EQ(restored.overloadable->currentState(), OverloadState::Overloaded);
    // Still the one send from the first machine. The list companion differs here: it does run its
    // triggers for a restored overload.
    EXPECT_EQ(sparked.count(), 1u);
}

// Each companion is set up in full, with working triggers and an object to switch, so the missing
// overloadable is the only reason for them to stay idle.
TEST_F(AbilityObjectTest, OverloadableCompanionsWithoutAnOverloadableDoNothing) {
    engine::GameObject* object = engine::GameObject::Create("Loose");
    object->AddComponent<Overloadable_GameEvents>()->SetGameEventsToTrigger(triggers);
    // The same "Done" trigger as the list above, so a send from either companion would raise the
    // one counter.
    object->AddComponent<Overloadable_GameEvent>()->SetGameEventTrigger(triggers.front());
    auto* particles = object->AddComponent<Overloadable_Particles>();
    engine::GameObject* ambient = engine::GameObject::Create("Sparks");
    particles->SetAmbientParticles(ambient);
    StepFrames(2);
    EXPECT_TRUE(ambient->activeSelf());
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

}  // namespace
