/*
 * Checks that entering an animator state with the hook attached writes an "Offset" between 0 and
 * 1, while entering another state leaves the parameter alone.
 */
#include "foundation/utility/random_offset.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::RuntimeTest;

class RandomOffsetTest : public RuntimeTest {};

TEST_F(RandomOffsetTest, EachEntryIntoItsStateDrawsANewOffset) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Critter");
    controller->AddState(0, "Idle", "Idle_Base");
    controller->AddState(0, "Walk", "Walk_Base");
    controller->AddStateHook(0, "Idle", std::make_shared<RandomOffset>());
    auto* animator = engine::GameObject::Create("Critter")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // A value outside 0 to 1, so a state that leaves it alone can be told from one that draws.
    animator->SetFloat("Offset", -1);
    animator->Play("Walk");
    EXPECT_EQ(animator->GetFloat("Offset"), -1);  // another state leaves it alone

    float seen[8];
    for (float& offset : seen) {
        // Playing the state that is already current must still count as an entry.
        animator->Play("Idle");
        offset = animator->GetFloat("Offset");
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 1);
    }
    EXPECT_NE(seen[0], seen[1]);
}

}  // namespace
