/*
 * Checks when the Destroy component removes its object: only after it has started, and after a
 * wait in scaled game time.
 */
#include "foundation/utility/destroy.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class DestroyTest : public veyran::testing::RuntimeTest {
protected:
    // Hands back a Ref, which tests false once the object is destroyed; a plain pointer could not
    // be asked.
    engine::Ref<engine::GameObject> Spark(float seconds) {
        engine::GameObject* object = engine::GameObject::Create("Spark");
        object->AddComponent<Destroy>()->SetTime(seconds);
        return object;
    }
};

TEST_F(DestroyTest, ATimeOfZeroDestroysAtTheEndOfTheFrameItStartsIn) {
    engine::Ref<engine::GameObject> spark = Spark(0);
    EXPECT_TRUE(spark);  // not at creation: it has not started
    StepFrames(1);
    EXPECT_FALSE(spark);
}

TEST_F(DestroyTest, TheWaitIsInGameSecondsAndStandsStillWhileTimeIsStopped) {
    engine::Ref<engine::GameObject> spark = Spark(1);
    StepSeconds(0.5f);
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(spark);
    engine::Time::SetTimeScale(1);
    // Brings the counted time to 0.9 of 1 second, as the two stopped seconds add nothing; the next
    // 0.2 passes the limit.
    StepSeconds(0.4f);
    EXPECT_TRUE(spark);
    StepSeconds(0.2f);
    EXPECT_FALSE(spark);
}

}  // namespace
