/*
 * Makes the real owner of a gate state raise it on one character, then asks the character's gate
 * reader whether the state is held. The fixture builds the hero and hands its components to the
 * actor as a behaviour list, which is where the reader finds the owners that live on the
 * character. Each table case waits out the fresh-health stagger, checks that its state is off,
 * raises it and reads it back through both Holds and Held. Pausing and cutscenes are switched
 * through static calls rather than on the hero, so they are undone after each test.
 */
#include "player/actor/gate_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/game_time_freeze.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/cutscenes.h"
#include "story/activities/thrum_puzzle.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/interactable.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/pause_receiver.h"

namespace {

using veyran::testing::PrintTo;

// Sets the amount and leaves the rest of the damage at its defaults. The tests use two sizes: 1 to
// stagger the hero and 1e6 to kill it.
DamageInfo Hit(float amount) {
    DamageInfo hit;
    hit.amount = amount;
    return hit;
}

// A character with the owners of the states read here; the owners that need a scene of their own
// (conversations, lifts, smashes, traversal, the forms) are read in their own suites.
class GateReaderTest : public veyran::testing::RuntimeTest {
public:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Hero");
        // The batch lives until SetUp returns, so the components are added, wired and handed to
        // the actor inside it.
        engine::CreationBatch batch(world());
        actor = object->AddComponent<Actor>();
        health = object->AddComponent<Actor_HealthAndDeath>();
        interaction = object->AddComponent<Actor_Interaction>();
        interaction->SetInteractionPoint(&object->transform());
        dodge = object->AddComponent<Actor_Dodge>();
        attack = object->AddComponent<Actor_Attack>();
        scooter = object->AddComponent<Actor_Scooter>();
        thrum = object->AddComponent<Actor_LordThrum>();
        // Being on the same object is not enough: the reader goes by this list, so a new owner
        // must be added here before its state can be read.
        actor->SetActorBehaviours({health, interaction, dodge, attack, scooter, thrum});
    }
    // Neither flag belongs to the hero. Left on, they would make a later test start with Paused or
    // InCutscene already held.
    void TearDown() override {
        PauseReceiver::Unpause();
        Cutscenes::SetInCutscene(false);
    }

    GateStates Held() const { return actor->gates().Held(); }
    // AddTimeFreeze takes a reference, so the freeze is kept in the fixture and outlives the
    // lambda that asks for it.
    void Freeze() {
        freeze = std::make_unique<GameTimeFreeze>("Test");
        GameTime::AddTimeFreeze(*freeze);
    }

    // Public, like the helpers above, because the lambdas in the case table reach them from
    // outside the class.
    Actor* actor = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Attack* attack = nullptr;
    Actor_Scooter* scooter = nullptr;
    Actor_LordThrum* thrum = nullptr;
    std::unique_ptr<GameTimeFreeze> freeze;
};

TEST_F(GateReaderTest, AFreshCharacterHoldsNothing) {
    StepSeconds(0.6f);  // a fresh health counts as just damaged until its stagger time has passed
    EXPECT_EQ(Held(), GateStates{});
}

struct LineCase {
    const char* name;
    GateState state;
    std::function<void(GateReaderTest&)> raise;  // through the state's real owner
};

class GateReaderLineTest : public GateReaderTest, public ::testing::WithParamInterface<LineCase> {};

// The check before the raise proves that the raise made the difference. No frame is stepped after
// it, so the reader has to see the change at once.
TEST_P(GateReaderLineTest, TheOwnerRaisesItsState) {
    // Without this wait the Staggering case would already hold its state and stop at the assert
    // below.
    StepSeconds(0.6f);
    ASSERT_FALSE(actor->gates().Holds(GetParam().state));
    GetParam().raise(*this);
    EXPECT_TRUE(actor->gates().Holds(GetParam().state));
    EXPECT_TRUE(Held().Has(GetParam().state));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GateReaderLineTest,
    ::testing::Values(
        LineCase{"Dead", GateState::Dead, [](GateReaderTest& t) { t.health->DamageReceived(Hit(1e6f)); }},
        LineCase{"Staggering", GateState::Staggering,
                 [](GateReaderTest& t) { t.health->DamageReceived(Hit(1)); }},
        LineCase{"Interacting", GateState::Interacting,
                 [](GateReaderTest& t) {
                     t.interaction->StartInteraction(
                         engine::GameObject::Create("Lever")->AddComponent<Interactable>());
                 }},
        LineCase{"Dodging", GateState::Dodging, [](GateReaderTest& t) { t.dodge->Dodge(); }},
        LineCase{"Attacking", GateState::Attacking,
                 [](GateReaderTest& t) {
                     // The prefab's build function puts a bare Attack on the root, so the case
                     // needs no real attack asset.
                     t.attack->StartAttack(engine::Assets::Create<engine::Prefab>(
                         "Jab", [](engine::GameObject& root) { root.AddComponent<::Attack>(); }));
                 }},
        LineCase{"OnScooter", GateState::OnScooter, [](GateReaderTest& t) { t.scooter->EnableScooter(); }},
        LineCase{"Paused", GateState::Paused, [](GateReaderTest&) { PauseReceiver::Pause(); }},
        LineCase{"InCutscene", GateState::InCutscene,
                 [](GateReaderTest&) { Cutscenes::SetInCutscene(true); }},
        LineCase{"GameMenuOpen", GateState::GameMenuOpen,
                 [](GateReaderTest&) { engine::GameObject::Create("GameMenu")->AddComponent<GameMenu>(); }},
        LineCase{"TimeFrozen", GateState::TimeFrozen, [](GateReaderTest& t) { t.Freeze(); }},
        LineCase{"InTrance", GateState::InTrance, [](GateReaderTest& t) { t.thrum->StartTrance(); }},
        LineCase{
            "Boogieing", GateState::Boogieing,
            [](GateReaderTest& t) {
                // The tile is given the actor, so the boogie starts on the hero that the test
                // reads.
                engine::GameObject::Create("Dance Tile")->AddComponent<Thrum_BoogieTile>()->Trigger(t.actor);
            }},
        LineCase{"HoldingCart", GateState::HoldingCart,
                 [](GateReaderTest& t) {
                     t.thrum->StartGrab(
                         engine::GameObject::Create("Cart Edge")->AddComponent<Thrum_PushCartEdge>());
                 }},
        LineCase{"InPuzzleRoom", GateState::InPuzzleRoom,
                 [](GateReaderTest&) { veyran::testing::EnterPuzzleRoom(); }}),
    veyran::testing::CaseName());

// The reader follows the behaviour set: an owner added later is read, one removed is not, and a
// destroyed one reads as absent.
TEST_F(GateReaderTest, TheReaderFollowsTheActorsBehaviourSet) {
    StepSeconds(0.6f);
    health->DamageReceived(Hit(1e6f));
    ASSERT_TRUE(actor->gates().Holds(GateState::Dead));

    // This changes the list and not the health, which is still dead. That is why adding it back
    // brings Dead back without a second hit.
    actor->RemoveBehaviour(health);
    EXPECT_FALSE(actor->gates().Holds(GateState::Dead));
    actor->AddBehaviour(health);
    EXPECT_TRUE(actor->gates().Holds(GateState::Dead));

    // The health is destroyed while still in the list, with no RemoveBehaviour first, so the
    // reader has to cope with an owner that has gone.
    engine::DestroyImmediate(health);
    EXPECT_FALSE(actor->gates().Holds(GateState::Dead));
}

// Asking for some states reads only those.
TEST_F(GateReaderTest, HeldAnswersOnlyForTheStatesAsked) {
    StepSeconds(0.6f);
    PauseReceiver::Pause();
    health->DamageReceived(Hit(1e6f));
    EXPECT_EQ(actor->gates().Held({GateState::Paused}), GateStates{GateState::Paused});
    EXPECT_EQ(actor->gates().Held({GateState::Dodging}), GateStates{});
    // Dead was held all along; the narrower questions above left it out because they did not ask
    // for it.
    EXPECT_TRUE(actor->gates().Held().Has(GateState::Dead));
}

}  // namespace
