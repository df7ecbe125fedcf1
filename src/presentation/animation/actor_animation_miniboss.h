#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "presentation/animation/actor_animation_enemy.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// The human-size miniboss's animation driver: its death plays the enemies' death, bursts its death
// particles, fires the trigger that moves the player away, and puts the body in the arena's middle.
class Actor_Animation_Miniboss : public Actor_Animation_Enemy {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    engine::Ref<engine::ParticleSystem> _deathParticles;  // may be none
    Corvo::Common::GameEvents::GameEventTrigger _teleportPlayerTrigger;
    engine::Ref<engine::GameObject> _centerPoint;  // none: the body stays where it fell

protected:
    void PlayDeath(const DamageInfo& damageInfo) override;
};
