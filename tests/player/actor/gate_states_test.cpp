/*
 * Pins down the set type that gate states are kept in, and the exact states that make each listed
 * gate refuse. The set operations are checked mostly at compile time. The table then pairs each
 * gate constant from the game code with a handwritten list of refusing states, and tries every
 * state alone against every gate. A deliberate change to a gate therefore has to be made twice, in
 * its class and in its row, while an accidental one fails with the names of the state and the
 * gate.
 */
#include "player/actor/gate_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/actor_player_attack_control.h"
#include "combat/damage/actor_health_and_death_character.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_movement_old.h"
#include "player/movement/actor_player_movement_control.h"
#include "player/movement/actor_player_movement_control_old.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/actor_scooter.h"
#include "progression/saving/actor_saving.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/interaction/actor_interaction.h"
#include "support/printers.h"
#include "ui/menus/actor_game_menu.h"

namespace {

using veyran::testing::PrintTo;
using S = GateState;

// Casts each number from 0 to kCount - 1 to a state, which relies on the enumerators running from
// zero without gaps. A state added in that range joins the loops below with no edit here. A gate
// that refuses the new state then fails until its row lists it too.
std::vector<GateState> EveryState() {
    std::vector<GateState> states;
    for (int i = 0; i < GateStates::kCount; ++i) states.push_back(static_cast<GateState>(i));
    return states;
}

// The static_asserts are settled while compiling, so a broken set operation stops the build
// instead of failing a run. The loop over the states has to wait for the run, since it walks a
// vector.
TEST(GateStatesTest, TheSetAlgebraKeepsEachStateApart) {
    constexpr GateStates some{S::Dead, S::Paused};
    // Downed is the outsider here: without it, a Has that said yes to everything would pass.
    static_assert(some.Has(S::Dead) && some.Has(S::Paused) && !some.Has(S::Downed));
    static_assert(some.Without(S::Dead) == GateStates{S::Paused});
    // With has to return a new set, because a constexpr set cannot be changed in place.
    static_assert(some.With(S::Downed).Has(S::Downed));
    // {Dead, Paused} and {Paused, Dodging} share just Paused, so both Dead and Dodging must drop
    // out.
    static_assert((some & GateStates{S::Paused, S::Dodging}) == GateStates{S::Paused});
    // Read this together with the next line. The union shows that no state is missing from both
    // sides, and the lack of overlap shows that none is on both, so a set and its complement split
    // the states exactly.
    static_assert((some | some.Complement()) == GateStates::All());
    static_assert(!some.Intersects(some.Complement()));
    // The complement of nothing must equal All. One that also held something beyond the real
    // states would differ from All and fail here.
    static_assert(GateStates{}.Empty() && GateStates{}.Complement() == GateStates::All());
    for (GateState state : EveryState()) {
        EXPECT_TRUE(GateStates::All().Has(state)) << GateStateName(state);
        // The bracketed text marks a value without a name. A new state needs a name of its own,
        // because the table test prints these names to say what failed.
        EXPECT_NE(GateStateName(state), "(not a gate state)");
    }
    // Count is an enumerator but not a state, so even the full set must not contain it.
    EXPECT_FALSE(GateStates::All().Has(S::Count));
}

// ---- every gate, over its set and its complement --------------------------------------------------

struct GateCase {
    // Appears in the failure message, next to the name of the state.
    const char* name;
    // Taken from the class that owns the gate, so a change there reaches the test without an edit
    // to the row.
    Gate gate;
    // Must stay handwritten. If it were computed from the gate, the test would compare the gate
    // with itself and could not fail.
    GateStates refusedBy;  // written from the gate's design, state by state
};

// Needs no world and no character, because a gate is a constant that answers from a set of states
// alone.
class GateTableTest : public ::testing::TestWithParam<GateCase> {};

// Each state of the set alone refuses; each state outside it alone lets the gate pass, so a state
// dropped from a gate or added to it fails here by name.
TEST_P(GateTableTest, EachStateOfItsSetRefusesAndEveryOtherLetsItPass) {
    const GateCase& c = GetParam();
    for (GateState state : EveryState()) {
        // In the Smash row, for example, HoldingHeavy is listed, so refuses is true and Allows
        // must be false. DoingAnythingWithHeavy is not listed, so the same gate must let it pass.
        const bool refuses = c.refusedBy.Has(state);
        EXPECT_EQ(c.gate.Allows({state}), !refuses)
            << GateStateName(state) << (refuses ? " should refuse " : " should not refuse ") << c.name;
    }
    // With no state held nothing can refuse, so a gate that demanded some state to be present
    // would fail here.
    EXPECT_TRUE(c.gate.Allows({}));
    // Holds all the harmless states at once. The loop tries them one by one and would miss a gate
    // that refuses a combination of states which pass singly.
    EXPECT_TRUE(c.gate.Allows(c.refusedBy.Complement()));
}

// Each set as the gate's design lists it, one gate to a row.
std::vector<GateCase> EveryGate() {
    using enum GateState;
    // clang-format off
    return {
        {"Attack", Actor_Attack::kAttackGate,
         {Dead, Staggering, Grappling, Interacting, GameplayStopped, Downed, Dodging, Teleporting, Bridging,
          RaisingShield, ShotFireRecently, FlameBoosting, DoingAnythingWithHeavy, GrabbingCrate, Smashing,
          FreeRunning, Roaring, Sniffing, Digging, Overloading, GrindingRail, SuperSpeeding, PhoneRinging,
          SelectionWheelOpen, Paused}},
        {"QueuedAttack", Actor_Attack::kQueuedAttackGate, {Dead, GameplayStopped}},
        {"Dodge", Actor_Dodge::kDodgeGate,
         {Dead, Staggering, Grappling, Interacting, GameplayStopped, Downed, Teleporting, Bridging, RaisingShield,
          FlameBoosting, DoingAnythingWithHeavy, GrabbingCrate, Smashing, FreeRunning, Roaring, Sniffing, Digging,
          Overloading, GrindingRail, SuperSpeeding, InCutscene, ShotFireRecently, SelectionWheelOpen}},
        {"Interaction", Actor_Interaction::kInteractionGate,
         {SelectionWheelOpen, Dead, Staggering, Grappling, GameplayStopped, Downed, Dodging, Teleporting, Bridging,
          RaisingShield, ShotFireRecently, FlameBoosting, DoingAnythingWithHeavy, GrabbingCrate, Smashing,
          FreeRunning, Roaring, Sniffing, Digging, Overloading, GrindingRail, SuperSpeeding, PhoneRinging,
          PhoneQueued, InPhoneCall, OnScooter, Paused, Interacting, InCutscene, GameMenuOpen}},
        {"PickUp", Actor_HeavyPickUp::kPickUpGate,
         {HoveringCrate, GrabbingCrate, Dead, GameplayStopped, SelectionWheelOpen, Paused, Interacting, Dodging,
          Downed, Teleporting, Smashing, Attacking}},
        {"FireShoot", Actor_FireShoot::kShootGate,
         {InCutscene, SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, FlameBoosting,
          Interacting, Attacking}},
        // Carrying a liftable object refuses a smash; the lift's other moments do not.
        {"Smash", Actor_Smashing::kSmashGate,
         {Dodging, Attacking, SelectionWheelOpen, GameplayStopped, Dead, Downed, Teleporting, GrabbingCrate,
          HoldingHeavy, Interacting}},
        {"Overload", Actor_Overload::kOverloadGate,
         {SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Grappling, Interacting,
          Attacking}},
        {"FreeRunning", Actor_FreeRunning::kBeginGate,
         {LedgeGrabbing, SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Roaring, Sniffing,
          Digging, Interacting, Attacking}},
        // The form wheel does not refuse it; water does.
        {"SuperSpeed", Actor_SuperSpeed::kSuperSpeedGate,
         {GameplayStopped, Dead, Downed, Dodging, Teleporting, Interacting, Attacking, InWater}},
        {"LedgeGrab", Actor_LedgeGrab::kGrabGate, {FreeRunning}},
        {"Grapple", Actor_Grapple::kGrappleGate,
         {SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Overloading, Interacting,
          Attacking}},
        // Off the ground and a crate someone holds refuse beside the gate.
        {"PushPull", Actor_PushPull::kGrabGate,
         {SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Smashing, HoldingHeavy,
          Interacting, Attacking}},
        {"RailGrind", Actor_RailGrind::kGrindGate,
         {GameplayStopped, Dead, Downed, Dodging, Teleporting, Interacting, Attacking}},
        {"Transformation", Actor_Transformation::kTransformGate,
         {Dead, GameplayStopped, Interacting, HoldingHeavy, FreeRunning, GrindingRail}},
        {"MovementControl", Actor_PlayerMovementControl::kMoveGate,
         {SelectionWheelOpen, GameplayStopped, Overloading, Smashing}},
        {"Jump", Actor_Movement::kJumpGate,
         {Attacking, Shooting, InTrance, Boogieing, HoldingCart, SelectionWheelOpen, DoingAnythingWithHeavy}},
        {"LateralMovement", Actor_Movement::kMoveGate, {Dead}},
        {"LegacyJump", Actor_MovementOld::kJumpGate, {Dead, Paused, InCutscene, SelectionWheelOpen}},
        {"LegacyMovement", Actor_MovementOld::kMoveGate, {InCutscene}},
        {"LegacyStick", Actor_PlayerMovementControlOld::kStickGate, {GameplayStopped, SelectionWheelOpen}},
        {"GameMenu", Actor_GameMenu::kOpenMenuGate,
         {GameplayStopped, Dead, Downed, PhoneRinging, PhoneQueued, SelectionWheelOpen, Teleporting, TimeFrozen,
          InCutscene}},
        {"AttackButtons", Actor_PlayerAttackControl::kAttackButtonGate,
         {PhoneRinging, ShotFireRecently, FlameBoosting, InCutscene}},
        {"CharacterDamage", Actor_HealthAndDeath_Character::kDamageGate, {Dodging, GameplayStopped}},
        // A conversation of any type, light ones included.
        {"AutoSave", Actor_Saving::kAutoSaveGate, {Conversing}},
        {"MissionReminder", Actor_Player::kPopupGate, {Conversing}},
        {"PhoneCountDown", Actor_CellPhone::kCountDownGate,
         {GameplayStopped, InCutscene, Paused, SelectionWheelOpen, GameMenuOpen}},
        {"PhoneAnswer", Actor_CellPhone::kAnswerGate,
         {Conversing, InCutscene, Paused, GameMenuOpen, SelectionWheelOpen, Interacting, Dead, Staggering, Grappling,
          Downed, Dodging, Teleporting, Bridging, RaisingShield, ShotFireRecently, FlameBoosting, GrabbingCrate,
          Smashing, FreeRunning, Roaring, Sniffing, Digging, Overloading, GrindingRail, SuperSpeeding}},
        {"PhoneAnswerHeavy", Actor_CellPhone::kHeavyGate, {DoingAnythingWithHeavy}},
        {"Scooter", Actor_Scooter::kScooterGate,
         {InCutscene, InPuzzleRoom, InWater, GameplayStopped, Dead, Downed, Teleporting, Dodging,
          SelectionWheelOpen, Interacting}},
        {"CrystalBridge", Actor_CrystalBridge::kBridgeGate,
         {SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, RaisingShield, Interacting,
          Attacking}},
        {"CrystalShield", Actor_CrystalShield::kShieldGate,
         {SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Bridging, Interacting,
          Attacking}},
    };
    // clang-format on
}

// Runs the test once for each row. gtest wants the generated names to be unique and made of
// letters, digits and underscores, which limits what a row may be called. A gate is covered once
// it has a row, so a new gate constant needs one added to the table by hand.
INSTANTIATE_TEST_SUITE_P(Gates, GateTableTest, ::testing::ValuesIn(EveryGate()), veyran::testing::CaseName());

}  // namespace
