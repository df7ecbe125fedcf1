/*
 * Turns simulated light and heavy button presses into attacks and checks which swings the hero's
 * runner starts. SetUp builds a landed hero whose prefabs carry distinct names, Press feeds one
 * button, and an EventRecorder on the runner's start event gathers what played, while
 * attackIndex() tells where the combo stands. The recorder has to exist before the first press.
 * Waits go by the runner's idle time, so they count from the end of the last attack and not from
 * the last press. The gate cases block presses and expect the combo position to survive.
 */
#include "combat/attacks/actor_player_attack_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_cell_phone.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using Corvo::Common::Input::InputButton;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr float kDelayBetweenCombos = 1.0f;  // seconds: longer than the light chain's gap

// A grounded hero with two light and three heavy attacks, his runner and the siblings the press
// gate reads.
class PlayerAttackControlTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override {
        Floor();
        hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            input = sets.input;
            health = object.AddComponent<Actor_HealthAndDeath>();
            runner = object.AddComponent<Actor_Attack>();
            control = object.AddComponent<Actor_PlayerAttackControl>();
            phone = object.AddComponent<Actor_CellPhone>();
            fire = object.AddComponent<Actor_FireShoot>();
            boost = object.AddComponent<Actor_FlameBoost>();
            // The list lengths matter to the tests: with one heavy more than there are lights, a
            // heavy press still finds a finisher after both lights have played.
            control->SetLightAttacks({Swing("Light 1"), Swing("Light 2")});
            control->SetHeavyAttacks({Swing("Heavy 1"), Swing("Heavy 2"), Swing("Heavy 3")});
            control->SetDelayBetweenCombos(kDelayBetweenCombos);
            list.insert(list.end(), {input, health, runner, control, phone, fire, boost});
        });
        StepSeconds(0.6f);  // landed, and past the fresh health's stagger time
    }

    // 0.3 s long; a follow-up may start after 0.1 s.
    static const engine::Prefab* Swing(const char* name) {
        // The prefab's name is also what Played() reads back from the started attack, so each
        // swing needs a name of its own.
        return engine::Assets::Create<engine::Prefab>(name, [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(0.3f);
            attack->SetComboStartTime(0.1f);
        });
    }

    // Down for one frame, up the next.
    void Press(InputButton& button) {
        // The frame between the two updates is what lets the control see the button down. Without
        // it the release would overwrite the press before any update had run.
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
        StepFrames(1);
    }
    void Light() { Press(character->attackLight); }
    void Heavy() { Press(character->attackHeavy); }

    // Steps until the runner has been idle for `seconds`.
    void IdleFor(float seconds) {
        // The cap of 500 frames keeps a runner that does not come to rest from hanging the test.
        // The loop then ends silently, and the expectations after it have to catch the failure.
        for (int frame = 0; frame < 500 && runner->timeSinceAttackEnded() < seconds; ++frame) StepFrames(1);
    }

    std::vector<std::string> Played(const EventRecorder<Attack*>& starts) const {
        std::vector<std::string> names;
        // Names are read now and not when the attack started, so an attack whose object no longer
        // exists shows up as "gone" instead of being dereferenced.
        for (const engine::Ref<Attack>& attack : starts.all())
            names.push_back(attack ? attack->gameObject().name() : "gone");
        return names;
    }

    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_Input* input = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Attack* runner = nullptr;
    Actor_PlayerAttackControl* control = nullptr;
    Actor_CellPhone* phone = nullptr;
    Actor_FireShoot* fire = nullptr;
    Actor_FlameBoost* boost = nullptr;
};

// ---- combos ---------------------------------------------------------------------------------------

TEST_F(PlayerAttackControlTest, LightLightHeavyPlaysTheHeavyAtThePositionAndEndsTheCombo) {
    // The two lights move the position to 2, and the heavy list is read at that same position:
    // index 2 is "Heavy 3", not "Heavy 1".
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    Light();
    Light();
    Heavy();
    IdleFor(0.01f);
    EXPECT_EQ(Played(starts), (std::vector<std::string>{"Light 1", "Light 2", "Heavy 3"}));

    // The finisher closed the combo: presses go nowhere until the runner has rested long enough.
    Light();
    Heavy();
    IdleFor(kDelayBetweenCombos - 0.1f);
    Light();
    EXPECT_EQ(starts.count(), 3u);

    // The refused press started no attack, so the idle time still runs from the end of "Heavy 3".
    // Of the 1.05 s asked for here, about 0.9 s have already passed.
    IdleFor(kDelayBetweenCombos + 0.05f);
    Light();
    // An assertion rather than an expectation, because back() on an empty list would be undefined.
    ASSERT_EQ(starts.count(), 4u);
    EXPECT_EQ(Played(starts).back(), "Light 1");
}

TEST_F(PlayerAttackControlTest, AHeavyAsTheFirstPressPlaysTheFirstHeavy) {
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    Heavy();
    EXPECT_EQ(Played(starts), std::vector<std::string>{"Heavy 1"});
    // The numbers are the lengths of the two lists from SetUp. An index above their sum lies
    // beyond the end of either one.
    EXPECT_GT(control->attackIndex(), 2 + 3) << "past both lists, so nothing follows it";
}

TEST_F(PlayerAttackControlTest, TheLightListRunsOutWithoutAFinisher) {
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    Light();
    Light();
    Light();
    IdleFor(0.01f);
    EXPECT_EQ(starts.count(), 2u);
    // The index counts the two lights that played. The third press neither starts an attack nor
    // moves the index.
    EXPECT_EQ(control->attackIndex(), 2);
    // At the end of the light list the combo waits out the longer delay, not the chain's gap.
    IdleFor(Actor_PlayerAttackControl::kLightChainGap + 0.1f);
    // This check needs the chain gap plus 0.1 s to stay below the 1 s combo delay. Otherwise the
    // reset to 0 would already have happened.
    EXPECT_EQ(control->attackIndex(), 2);
    IdleFor(kDelayBetweenCombos + 0.05f);
    EXPECT_EQ(control->attackIndex(), 0);
}

TEST_F(PlayerAttackControlTest, AMissingTemplateIsLoggedAndTheComboStaysWhereItWas) {
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    // Just the light list is replaced. The heavies from SetUp remain, so the heavy press below can
    // show that the position is still 0 by playing "Heavy 1".
    control->SetLightAttacks({nullptr, Swing("Light 2")});
    Light();
    EXPECT_EQ(starts.count(), 0u);
    EXPECT_EQ(control->attackIndex(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a template"));
    Heavy();
    EXPECT_EQ(Played(starts), std::vector<std::string>{"Heavy 1"});
}

struct GapCase {
    const char* name;
    // The two cases lie on either side of kLightChainGap. Even the longer rest, 0.5 s, is below
    // the 1 s combo delay, so the restart must come from the chain gap.
    float idleSeconds;  // of the runner between the two light presses
    const char* second;
};

class LightChainGapTest : public PlayerAttackControlTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LightChainGapTest, ALongEnoughRestStartsTheChainOver) {
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    Light();
    IdleFor(GetParam().idleSeconds);
    Light();
    EXPECT_EQ(Played(starts), (std::vector<std::string>{"Light 1", GetParam().second}));
}

INSTANTIATE_TEST_SUITE_P(Gaps, LightChainGapTest,
                         ::testing::Values(GapCase{"ShortRestChains", 0.3f, "Light 2"},
                                           GapCase{"RestPastTheGapRestarts", 0.5f, "Light 1"}),
                         veyran::testing::CaseName());

// ---- the press gate -------------------------------------------------------------------------------

// The siblings a gate case switches.
struct Gates {
    Actor_CellPhone* phone;
    Actor_FireShoot* fire;
    Actor_FlameBoost* boost;
    Actor_HealthAndDeath* health;
    Actor_Input* input;
};

struct GateCase {
    const char* name;
    std::function<void(const Gates&, bool)> block;  // true: rule the attack out; false: undo it
};

class PressGateTest : public PlayerAttackControlTest, public ::testing::WithParamInterface<GateCase> {
protected:
    void Block(bool on) { GetParam().block(Gates{phone, fire, boost, health, input}, on); }
};

TEST_P(PressGateTest, ARefusedPressKeepsThePositionAndTheNextFreePressPlays) {
    EventRecorder<Attack*> starts(runner->attackStartEvent());
    Block(true);
    Light();
    Heavy();
    EXPECT_EQ(starts.count(), 0u);
    EXPECT_EQ(control->attackIndex(), 0);

    Block(false);
    StepFrames(1);  // an input window ends after the frame's updates
    // Had a refused press moved the combo on, this one would play "Light 2" or nothing at all.
    Light();
    EXPECT_EQ(Played(starts), std::vector<std::string>{"Light 1"});
}

INSTANTIATE_TEST_SUITE_P(
    Gates, PressGateTest,
    ::testing::Values(GateCase{"InCutscene", [](const Gates&, bool on) { Cutscenes::SetInCutscene(on); }},
                      GateCase{"RunnerRefusesTheDead",
                               [](const Gates& g, bool on) { veyran::testing::SetDead(*g.health, on); }},
                      GateCase{"CharacterInputBlocked",
                               [](const Gates& g, bool on) {
                                   // The two refused presses take four frames, so a window of 100
                                   // frames outlasts them. Passing 0 closes the window early.
                                   g.input->DisableCharacterInputForFrames(on ? 100 : 0);
                               }}),
    veyran::testing::CaseName());

}  // namespace
