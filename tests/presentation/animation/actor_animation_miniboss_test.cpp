/*
 * Kills a small boss body and checks what its animation driver does about it: a trigger, a
 * particle burst, a raised event and a move to the arena's centre. The first test hands the driver
 * all its optional parts, the second hands it none. Both step one frame before Die and none after
 * it, so each effect has to happen within that call.
 */
#include "presentation/animation/actor_animation_miniboss.h"

#include <gtest/gtest.h>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using veyran::testing::PrintTo;

// The human-size miniboss's body: its health, its animator and the driver, and the arena's centre.
class MinibossAnimationTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        centre = engine::GameObject::Create("ArenaCentre");
        centre->transform().SetPosition({4, 1, -6});
        teleport = engine::Assets::Create<GameEventData>("TeleportPlayer");
        // Counts how often the event is raised, so a driver that raised it twice would show as 2.
        GameEventManager::AddListener(teleport, [this](const GameEventInfo&) { ++teleports; });
        // The batch lasts to the end of this method, so the body has its parts, its animator and
        // its behaviour list before it closes.
        engine::CreationBatch batch(world());
        body = engine::GameObject::Create("Miniboss");
        body->transform().SetPosition({0, 1, 0});
        // Turned by 70 degrees and placed away from the centre, so that the later checks for yaw 0
        // and the centre's position need a real move.
        body->transform().SetRotation(engine::math::YawRotation(70));
        animator = body->AddComponent<engine::Animator>();
        health = body->AddComponent<Actor_HealthAndDeath>();
        driver = body->AddComponent<Actor_Animation_Miniboss>();
        driver->SetAnimator(animator);
        burst = body->AddComponent<engine::ParticleSystem>();
        body->AddComponent<Actor>()->SetActorBehaviours({health, driver});
    }

    engine::GameObject* centre = nullptr;
    engine::GameObject* body = nullptr;
    engine::Animator* animator = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Animation_Miniboss* driver = nullptr;
    engine::ParticleSystem* burst = nullptr;
    GameEventData* teleport = nullptr;
    int teleports = 0;
};

TEST_F(MinibossAnimationTest, DeathPlaysTheDieTriggerBurstsMovesThePlayerAwayAndPutsTheBodyInTheMiddle) {
    driver->_deathParticles = burst;
    driver->_teleportPlayerTrigger = GameEventTrigger(teleport);
    driver->_centerPoint = centre;
    StepFrames(1);
    health->Die(DamageInfo{});
    EXPECT_TRUE(animator->GetTrigger("Die"));
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(teleports, 1);
    // The whole position is taken over, height included, and the rotation is levelled to the
    // centre's own.
    EXPECT_EQ(body->transform().position(), engine::Vector3(4, 1, -6));
    EXPECT_NEAR(engine::math::EulerAngles(body->transform().rotation()).y, 0, 1e-3f);
}

TEST_F(MinibossAnimationTest, WithoutItsPartsTheDeathStillPlaysAndTheBodyStaysWhereItFell) {
    StepFrames(1);
    health->Die(DamageInfo{});
    EXPECT_TRUE(animator->GetTrigger("Die"));
    // The particle system sits on the same body but wasn't handed to the driver, which must not
    // pick it up by itself.
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(teleports, 0);
    EXPECT_EQ(body->transform().position(), engine::Vector3(0, 1, 0));
    // Unset parts are allowed, so a death without them must not log an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
