#pragma once

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/object.h"

class Actor_EnemyAI_Morvane;

// The final boss's health. In the stages where he only travels or shields himself, and for the
// second after each death (while the fight controllers revive him and move on), hits pass him by
// entirely: no damage, no damage event. When every player has died he is restored to full health,
// whatever his state.
class Actor_HealthAndDeath_Morvane : public Actor_HealthAndDeath {
public:
    static constexpr float kDeathGraceSeconds = 1;  // game seconds of no damage after a death

    void AssignActorReferences(Actor* newActor) override;  // the AI, and the all-players-dead event
    void UpdateBehaviour() override;                       // the base's, then the grace counts down
    bool CanReceiveDamage() const override;
    void Die(const DamageInfo& damageInfo) override;  // the base's death, then the grace second

    float deathTimer() const { return _deathTimer; }  // game seconds; rests at -1

    void AllPlayersDieReceived();

private:
    engine::Ref<Actor_EnemyAI_Morvane> _enemyAI;
    float _deathTimer = -1;  // game seconds; positive for a second after each death
};
