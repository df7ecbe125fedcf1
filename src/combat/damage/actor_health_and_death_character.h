#pragma once

#include <memory>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_team.h"
#include "engine/core/object.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Debug;
class Actor_Input;
class Actor_Movement;

// The health of a walking character (a player or a townsperson): the base health, plus knock-back
// through a movement request that decays until the character's own input takes over again, a death
// pose facing the blow, no damage while dodging or while a conversation stops gameplay, and the
// revive button.
class Actor_HealthAndDeath_Character : public Actor_HealthAndDeath {
public:
    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;  // mover, input, dodge, conversation
    void UpdateBehaviour() override;  // knock-back decay, the revive button, the debug line
    void DebugBehaviour() override;   // "Health: current / maximum"

    // ---- Damage, death, revival -------------------------------------------------------------------
    bool CanReceiveDamage() const override;  // also false while a state of kDamageGate holds
    static const Gate kDamageGate;           // the states in which hits pass through him
    void DamageReceived(const DamageInfo& damageInfo) override;  // then the knock-back
    void Die(const DamageInfo& damageInfo) override;  // then lies still, facing where the blow came from
    using Actor_HealthAndDeath::Revive;
    void Revive(float fraction) override;  // and gets up: the death pose ends

    // Puts the main hit receiver and every listed one on `team`.
    void AssignDamageTeam(DamageTeam team);

    // ---- Queries (the held requests; none when not held) ------------------------------------------
    const MovementSource* damageMovementSource() const { return _damageMovementSource.get(); }
    const MovementSource* deadMovementSource() const { return _deadMovementSource.get(); }
    const RotationSource* deadRotationSource() const { return _deadRotationSource.get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetKnockBack(float recoverySpeed, float additiveMaximum) {
        _movementRecoverySpeed = recoverySpeed;
        _additiveMovementMaximum = additiveMaximum;
    }

private:
    void DestroyDamageSources();
    void DestroyDeadSources();

    float _movementRecoverySpeed = 10;   // units per second the knock-back velocity loses
    float _additiveMovementMaximum = 2;  // below this speed the knock-back adds to the own movement
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Debug> _debug;
    std::unique_ptr<MovementSource> _damageMovementSource;
    std::unique_ptr<MovementSource> _deadMovementSource;
    std::unique_ptr<RotationSource> _damageRotationSource;
    std::unique_ptr<RotationSource> _deadRotationSource;
    float _timeSinceHit = 1000;  // seconds since the last knock-back began
};
