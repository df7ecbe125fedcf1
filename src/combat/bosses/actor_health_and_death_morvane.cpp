/*
 * Decides when the final boss can be hurt, by putting two conditions of its own in front of the
 * base health's check. One is the AI's current stage, the other a timer that a death starts and
 * the update runs down. Without an AI the stage condition is passed over.
 */
#include "combat/bosses/actor_health_and_death_morvane.h"

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/damage/death.h"
#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void Actor_HealthAndDeath_Morvane::AssignActorReferences(Actor* newActor) {
    Actor_HealthAndDeath::AssignActorReferences(newActor);
    _enemyAI = GetBehaviour<Actor_EnemyAI_Morvane>();
    Death::allPlayersDieEvent().AddListener(this, &Actor_HealthAndDeath_Morvane::AllPlayersDieReceived);
}

void Actor_HealthAndDeath_Morvane::AllPlayersDieReceived() {
    Revive(1);
}

bool Actor_HealthAndDeath_Morvane::CanReceiveDamage() const {
    if (const Actor_EnemyAI_Morvane* ai = _enemyAI.Get();
        ai && Actor_EnemyAI_Morvane::IsIdleStage(ai->stage()))
        return false;
    if (engine::TimeExceeds(_deathTimer, 0)) return false;
    return Actor_HealthAndDeath::CanReceiveDamage();
}

void Actor_HealthAndDeath_Morvane::Die(const DamageInfo& damageInfo) {
    Actor_HealthAndDeath::Die(damageInfo);
    // Set after the base's death. With updates of 0.02 seconds it falls from 1 to 0.98 and on,
    // reaching 0 after one second and its resting value of -1 after two.
    _deathTimer = kDeathGraceSeconds;
}

void Actor_HealthAndDeath_Morvane::UpdateBehaviour() {
    Actor_HealthAndDeath::UpdateBehaviour();
    _deathTimer = engine::math::MoveTowards(_deathTimer, -1, engine::Time::deltaTime());
}
