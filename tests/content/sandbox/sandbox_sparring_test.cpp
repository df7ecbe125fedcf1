/*
 * Lets the partner fight the dummy with no input script and follows the bout through two event
 * recorders and the log. Attacks started and attacks landed are recorded apart, so the test can
 * tell how many blows were needed and also that no new attack begins after the dummy's death.
 */
#include "content/sandbox/sandbox_sparring.h"

#include <gtest/gtest.h>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/scene/game_object.h"
#include "sandbox_fixture.h"
#include "support/event_recorder.h"

namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;

class SandboxSparringTest : public sandbox_test::SandboxTest {};

TEST_F(SandboxSparringTest, ThePartnersJabsStaggerTheDummyUntilItFallsAndThenHeStops) {
    StepFrames(1);
    engine::GameObject* partner = engine::GameObject::Find("Sparring Partner");
    engine::GameObject* dummy = engine::GameObject::Find("Target Dummy");
    ASSERT_NE(partner, nullptr);
    ASSERT_NE(dummy, nullptr);
    Actor_HealthAndDeath* health = dummy->GetComponent<Actor_HealthAndDeath>();
    EventRecorder starts(partner->GetComponent<Actor_Attack>()->attackStartEvent());
    EventRecorder landed(partner->GetComponent<Actor_Attack>()->attackLandedEvent());

    ASSERT_TRUE(StepUntil([health] { return health->dead(); }, 20));
    // Health goes from 30 to 18 to 6, and the third jab finishes it. Only the first two leave it
    // standing to stagger, hence two stagger messages.
    EXPECT_EQ(landed.count(), 3u);  // 30 health, 12 a jab
    EXPECT_EQ(log.Count(LogLevel::Message, "Target Dummy staggers"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Target Dummy is defeated"));
    // Read rather than assumed to be three, because a started attack need not land.
    const size_t jabs = starts.count();
    StepSeconds(3);
    EXPECT_EQ(starts.count(), jabs);  // nothing left to spar with
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
