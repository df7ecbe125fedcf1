/*
 * Adds to an enemy's death a particle burst, an event and a move of the body, each left out if its
 * authored part is missing.
 */
#include "presentation/animation/actor_animation_miniboss.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"

void Actor_Animation_Miniboss::PlayDeath(const DamageInfo& damageInfo) {
    Actor_Animation_Enemy::PlayDeath(damageInfo);
    if (engine::ParticleSystem* particles = _deathParticles.Get()) particles->Play();
    // The trigger is the scene's to fill; a miniboss authored without one simply sends nothing.
    if (_teleportPlayerTrigger.gameEventData) _teleportPlayerTrigger.Trigger(true);
    const engine::GameObject* centre = _centerPoint.Get();
    if (!centre) return;
    Actor* owner = actor();
    // Moves the whole actor, or the driver's own object if there is no actor. Only the centre's
    // position is used; the rotation is reset to identity.
    engine::Transform& body = owner ? owner->transform() : transform();
    body.SetPositionAndRotation(centre->transform().position(), engine::math::Identity());
}
