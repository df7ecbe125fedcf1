/*
 * Checks that EnableOnStart activates another object when it starts itself. Both objects begin
 * inactive, so the test can show that nothing happens until the opener is active and a frame has
 * run.
 */
#include "foundation/utility/enable_on_start.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class EnableOnStartTest : public veyran::testing::RuntimeTest {};

TEST_F(EnableOnStartTest, ActivatesItsObjectWhenItStartsAndNotBefore) {
    engine::GameObject* door = engine::GameObject::Create("Door");
    door->SetActive(false);
    engine::GameObject* opener = engine::GameObject::Create("Opener");
    opener->SetActive(false);
    opener->AddComponent<EnableOnStart>()->SetObjectToEnable(door);
    StepFrames(1);
    EXPECT_FALSE(door->activeSelf());  // its own object is inactive: it has not started

    opener->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(door->activeSelf());
}

}  // namespace
