/*
 * Swaps clips in the named slots of a base controller through an override controller and checks
 * what a lookup or a playing Animator then gets. A lookup tries the controller's own override
 * first and falls back to its base, which may itself be an override controller. The tests share
 * one base and one template from the fixture, and cover unknown slots, copies, the moment a
 * playing state picks up a change, and bases that would form a loop.
 */
#include "engine/animation/animator_override_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorOverrideController;
using engine::LogLevel;

// A base with an "Attack" layer whose states play the slots "Attack_Base0" to "Attack_Base2", each
// holding an authored clip, and a template override controller over it.
class AnimatorOverrideControllerTest : public veyran::testing::RuntimeTest {
protected:
    AnimatorOverrideControllerTest() {
        // The new layer joins the base layer the controller already has, which is why an animator
        // on it reports two layers.
        const int layer = base->AddLayer("Attack", 0);
        for (int i = 0; i < 3; ++i) {
            const std::string slot = "Attack_Base" + std::to_string(i);
            authored[i] = Clip(("Authored" + std::to_string(i)).c_str());
            // State and slot names differ on purpose: state "Attack1" plays slot "Attack_Base1",
            // which holds "Authored1". Play takes the state name, SetClip the slot name.
            base->AddState(layer, "Attack" + std::to_string(i), slot);
            base->SetClip(slot, authored[i]);
        }
    }
    static AnimationClip* Clip(const char* name) { return engine::Assets::Create<AnimationClip>(name, 1.0f); }
    Animator* MakeAnimator(engine::RuntimeAnimatorController* controller) {
        auto* animator = engine::GameObject::Create("Model")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        return animator;
    }

    // Must stay declared above shared, whose initializer reads this pointer; both exist before the
    // constructor body fills in the slots.
    AnimatorController* base = engine::Assets::Create<AnimatorController>("Fighter");
    AnimatorOverrideController* shared =
        engine::Assets::Create<AnimatorOverrideController>("FighterAoc", base);
    AnimationClip* authored[3] = {};
};

TEST_F(AnimatorOverrideControllerTest, ASlotPlaysItsOverrideUntilTheOverrideIsCleared) {
    AnimationClip* punch = Clip("Punch");
    AnimationClip* kick = Clip("Kick");
    EXPECT_EQ(shared->GetClip("Attack_Base1"), authored[1]);
    shared->SetClip("Attack_Base1", punch);
    EXPECT_EQ(shared->GetClip("Attack_Base1"), punch);
    EXPECT_EQ(shared->GetClip("Attack_Base0"), authored[0]) << "other slots keep the base's clips";
    shared->SetClip("Attack_Base1", kick);
    EXPECT_EQ(shared->GetClip("Attack_Base1"), kick);
    // A second clip for the same slot replaces the first, so there is one override and not two.
    EXPECT_EQ(shared->overrides().size(), 1u);
    shared->SetClip("Attack_Base1", nullptr);
    EXPECT_EQ(shared->GetClip("Attack_Base1"), authored[1]);
    EXPECT_EQ(shared->GetOverride("Attack_Base1"), nullptr);
    EXPECT_EQ(base->GetClip("Attack_Base1"), authored[1]) << "the base is never written";
}

TEST_F(AnimatorOverrideControllerTest, ASlotTheBaseLacksIsLoggedAndNothingChanges) {
    AnimationClip* punch = Clip("Punch");
    // The braces are taken literally, with no number filled in, so this names no slot.
    // "Attack_Base3" below is one past the last slot, "Attack_Base2".
    shared->SetClip("Attack_Base{0}", punch);
    shared->SetClip("Attack_Base{0}", punch);
    shared->SetClip("Attack_Base3", punch);
    EXPECT_FALSE(shared->HasSlot("Attack_Base{0}"));
    EXPECT_EQ(shared->GetClip("Attack_Base{0}"), nullptr);
    EXPECT_TRUE(shared->overrides().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "has no clip slot \"Attack_Base{0}\""), 1)
        << "once per slot in a row";
    EXPECT_EQ(log.Count(LogLevel::Error, "has no clip slot \"Attack_Base3\""), 1);

    // With no base there are no slots at all, so even a name valid on the template is refused.
    auto* orphan = engine::Assets::Create<AnimatorOverrideController>("Orphan");
    orphan->SetClip("Attack_Base0", punch);
    EXPECT_EQ(orphan->GetClip("Attack_Base0"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "its base (none) has no clip slot"));
}

TEST_F(AnimatorOverrideControllerTest, ACopyKeepsItsSlotsApartFromTheTemplate) {
    AnimationClip* punch = Clip("Punch");
    AnimationClip* kick = Clip("Kick");
    shared->SetClip("Attack_Base0", punch);
    AnimatorOverrideController* copy = AnimatorOverrideController::CreateCopy(*shared);
    EXPECT_EQ(copy->name(), "FighterAoc");
    EXPECT_EQ(copy->runtimeAnimatorController(), base);
    EXPECT_EQ(copy->GetClip("Attack_Base0"), punch);

    // From here each side changes after the copy was made: the copy gains a clip in slot 2 and the
    // template loses the one in slot 0. Neither change may show on the other.
    copy->SetClip("Attack_Base2", kick);
    shared->SetClip("Attack_Base0", nullptr);
    EXPECT_EQ(shared->GetClip("Attack_Base2"), authored[2]);
    EXPECT_EQ(copy->GetClip("Attack_Base0"), punch);
    // Both controllers now bear the same name, and the lookup by name must still give the
    // template.
    EXPECT_EQ(engine::Assets::Find<AnimatorOverrideController>("FighterAoc"), shared);
}

TEST_F(AnimatorOverrideControllerTest, AnAnimatorPlaysTheClipInTheSlotWhenTheStateStarts) {
    Animator* animator = MakeAnimator(shared);
    // Copied before the punch is set, so this animator keeps the authored clip in slot 1.
    Animator* other = MakeAnimator(AnimatorOverrideController::CreateCopy(*shared));
    EXPECT_EQ(animator->layerCount(), 2) << "the base's layers";
    const int attack = animator->GetLayerIndex("Attack");
    AnimationClip* punch = Clip("Punch");
    shared->SetClip("Attack_Base1", punch);

    animator->Play("Attack1", attack);
    other->Play("Attack1", attack);
    EXPECT_EQ(animator->GetCurrentClip(attack), punch);
    EXPECT_EQ(other->GetCurrentClip(attack), authored[1]) << "its own copy was made before";

    // A slot changed while its state plays takes effect when the state is played again.
    AnimationClip* kick = Clip("Kick");
    shared->SetClip("Attack_Base1", kick);
    EXPECT_EQ(animator->GetCurrentClip(attack), punch);
    animator->Play("Attack1", attack);
    EXPECT_EQ(animator->GetCurrentClip(attack), kick);
    EXPECT_EQ(animator->GetCurrentStateName(attack), "Attack1");
}

TEST_F(AnimatorOverrideControllerTest, ABaseThatWouldMakeALoopIsRefused) {
    auto* outer = engine::Assets::Create<AnimatorOverrideController>("Outer", shared);
    // The chain is already outer, shared, base; accepting outer here would send a lookup from
    // shared to outer and back without end. The next line tries the shortest loop, a controller
    // over itself. Each attempt logs one error and leaves the base as it was.
    shared->SetRuntimeAnimatorController(outer);
    shared->SetRuntimeAnimatorController(shared);
    EXPECT_EQ(shared->runtimeAnimatorController(), base);
    EXPECT_EQ(log.Count(LogLevel::Error, "would make it its own base"), 2);
    EXPECT_EQ(outer->GetClip("Attack_Base0"), authored[0]) << "an override of an override reads through";
}

}  // namespace
