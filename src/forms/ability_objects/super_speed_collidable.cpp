/*
 * Plays out one impact: the particle burst is released to run on its own, the target object is
 * destroyed and the triggers are executed, with an unset burst or object skipped.
 */
#include "forms/ability_objects/super_speed_collidable.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"

void SuperSpeedCollidable::Collide() {
    // Detached first, so the burst outlives the object it bursts from.
    if (engine::ParticleSystem* particles = _destroyParticles.Get()) {
        particles->transform().SetParent(nullptr, true);
        particles->Play();
        engine::Destroy(&particles->gameObject(), kParticlesSeconds);
    }
    if (engine::GameObject* object = _destroyObject.Get()) engine::Destroy(object);
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggersOnImpact);
}
