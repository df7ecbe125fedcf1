/*
 * Checks that lifting a rock sets the form's pick-up trigger, and that dropping and throwing it
 * both set the same throw trigger, also on the new model after a switch away and back. Animator()
 * looks the driver up at each call, so it follows the current form's model.
 */
#include "presentation/animation/actor_animation_brawnox.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "forms/abilities/ability_world.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "support/gameplay_states.h"

namespace {

class BrawnoxAnimationTest : public ability_test::AbilityWorld {
protected:
    BrawnoxAnimationTest() { Become("Brawnox"); }

    engine::Animator& Animator() const { return *Ability<Actor_Animation_Brawnox>()->animator(); }
    bool Fired(const char* trigger) const {
        // Reads and clears the trigger, so the next call sees only what was set since.
        const bool set = Animator().GetTrigger(trigger);
        Animator().ResetTrigger(trigger);
        return set;
    }
    // Lifts a rock and lets it go as `throwIt` says; whether the lift and the release each played.
    void LiftAndRelease(bool throwIt) {
        Actor_HeavyPickUp* lift = Ability<Actor_HeavyPickUp>();
        veyran::testing::StartLift(*lift);
        EXPECT_TRUE(Fired("Brawnox/PickUp"));
        // The cap of 500 frames makes a lift that does not end fail at the assertion below instead
        // of hanging the test.
        for (int frame = 0; frame < 500 && lift->pickingUp(); ++frame) StepFrames(1);
        ASSERT_TRUE(lift->holding());
        EXPECT_FALSE(Fired("Brawnox/Throw"));
        if (throwIt) {
            ASSERT_TRUE(lift->CanThrow());
            lift->Throw();
        } else {
            lift->Drop();
        }
        for (int frame = 0; frame < 500 && lift->doingAnything(); ++frame) StepFrames(1);
        EXPECT_TRUE(Fired("Brawnox/Throw"));
        EXPECT_FALSE(Fired("Brawnox/PickUp"));
    }
};

class BrawnoxReleaseTest : public BrawnoxAnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrawnoxReleaseTest, PuttingTheRockDownPlaysTheSameThrowAsThrowingItAgainAfterAFormSwitch) {
    LiftAndRelease(GetParam());
    // The reference reads false once its animator is destroyed, so it can still be tested after
    // the switch, where a plain pointer would dangle.
    engine::Ref<engine::Animator> first(&Animator());
    Become("Jory");
    Become("Brawnox");
    EXPECT_FALSE(first) << "the first form's model went with it";
    StepSeconds(0.6f);  // past the half second after a release in which no lift starts
    LiftAndRelease(GetParam());
}

INSTANTIATE_TEST_SUITE_P(DropOrThrow, BrawnoxReleaseTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Thrown" : "PutDown"; });

}  // namespace
