#include "player/actor/gate_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "story/interaction/actor_interaction.h"
#include "support/printers.h"

namespace {

using veyran::testing::PrintTo;
using S = GateState;

std::vector<GateState> EveryState() {
    std::vector<GateState> states;
    for (int i = 0; i < GateStates::kCount; ++i) states.push_back(static_cast<GateState>(i));
    return states;
}

TEST(GateStatesTest, TheSetAlgebraKeepsEachStateApart) {
    constexpr GateStates some{S::Dead, S::Paused};
    static_assert(some.Has(S::Dead) && some.Has(S::Paused) && !some.Has(S::Downed));
    static_assert(some.Without(S::Dead) == GateStates{S::Paused});
    static_assert(some.With(S::Downed).Has(S::Downed));
    static_assert((some & GateStates{S::Paused, S::Dodging}) == GateStates{S::Paused});
    static_assert((some | some.Complement()) == GateStates::All());
    static_assert(!some.Intersects(some.Complement()));
    static_assert(GateStates{}.Empty() && GateStates{}.Complement() == GateStates::All());
    for (GateState state : EveryState()) {
        EXPECT_TRUE(GateStates::All().Has(state)) << GateStateName(state);
        EXPECT_NE(GateStateName(state), "(not a gate state)");
    }
    EXPECT_FALSE(GateStates::All().Has(S::Count));
}

// ---- every gate, over its set and its complement --------------------------------------------------

struct GateCase {
    const char* name;
    Gate gate;
    GateStates refusedBy;  // written from the gate's design, state by state
};

class GateTableTest : public ::testing::TestWithParam<GateCase> {};

// Each state of the set alone refuses; each state outside it alone lets the gate pass, so a state
// dropped from a gate or added to it fails here by name.
TEST_P(GateTableTest, EachStateOfItsSetRefusesAndEveryOtherLetsItPass) {
    const GateCase& c = GetParam();
    for (GateState state : EveryState()) {
        const bool refuses = c.refusedBy.Has(state);
        EXPECT_EQ(c.gate.Allows({state}), !refuses)
            << GateStateName(state) << (refuses ? " should refuse " : " should not refuse ") << c.name;
    }
    EXPECT_TRUE(c.gate.Allows({}));
    EXPECT_TRUE(c.gate.Allows(c.refusedBy.Complement()));
}

INSTANTIATE_TEST_SUITE_P(Gates, GateTableTest,
                         ::testing::Values(GateCase{"Attack",
                                                    Actor_Attack::kAttackGate,
                                                    {S::Dead,
                                                     S::Staggering,
                                                     S::Grappling,
                                                     S::Interacting,
                                                     S::GameplayStopped,
                                                     S::Downed,
                                                     S::Dodging,
                                                     S::Teleporting,
                                                     S::Bridging,
                                                     S::RaisingShield,
                                                     S::ShotFireRecently,
                                                     S::FlameBoosting,
                                                     S::DoingAnythingWithHeavy,
                                                     S::GrabbingCrate,
                                                     S::Smashing,
                                                     S::FreeRunning,
                                                     S::Roaring,
                                                     S::Sniffing,
                                                     S::Digging,
                                                     S::Overloading,
                                                     S::GrindingRail,
                                                     S::SuperSpeeding,
                                                     S::PhoneRinging,
                                                     S::SelectionWheelOpen,
                                                     S::Paused}},
                                           GateCase{"QueuedAttack",
                                                    Actor_Attack::kQueuedAttackGate,
                                                    {S::Dead, S::GameplayStopped}},
                                           GateCase{"Dodge",
                                                    Actor_Dodge::kDodgeGate,
                                                    {S::Dead,
                                                     S::Staggering,
                                                     S::Grappling,
                                                     S::Interacting,
                                                     S::GameplayStopped,
                                                     S::Downed,
                                                     S::Teleporting,
                                                     S::Bridging,
                                                     S::RaisingShield,
                                                     S::FlameBoosting,
                                                     S::DoingAnythingWithHeavy,
                                                     S::GrabbingCrate,
                                                     S::Smashing,
                                                     S::FreeRunning,
                                                     S::Roaring,
                                                     S::Sniffing,
                                                     S::Digging,
                                                     S::Overloading,
                                                     S::GrindingRail,
                                                     S::SuperSpeeding,
                                                     S::InCutscene,
                                                     S::ShotFireRecently,
                                                     S::SelectionWheelOpen}},
                                           GateCase{"Interaction",
                                                    Actor_Interaction::kInteractionGate,
                                                    {S::SelectionWheelOpen,
                                                     S::Dead,
                                                     S::Staggering,
                                                     S::Grappling,
                                                     S::GameplayStopped,
                                                     S::Downed,
                                                     S::Dodging,
                                                     S::Teleporting,
                                                     S::Bridging,
                                                     S::RaisingShield,
                                                     S::ShotFireRecently,
                                                     S::FlameBoosting,
                                                     S::DoingAnythingWithHeavy,
                                                     S::GrabbingCrate,
                                                     S::Smashing,
                                                     S::FreeRunning,
                                                     S::Roaring,
                                                     S::Sniffing,
                                                     S::Digging,
                                                     S::Overloading,
                                                     S::GrindingRail,
                                                     S::SuperSpeeding,
                                                     S::PhoneRinging,
                                                     S::PhoneQueued,
                                                     S::InPhoneCall,
                                                     S::OnScooter,
                                                     S::Paused,
                                                     S::Interacting,
                                                     S::InCutscene,
                                                     S::GameMenuOpen}}),
                         veyran::testing::CaseName());

}  // namespace
