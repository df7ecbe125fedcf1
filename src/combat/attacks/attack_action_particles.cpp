/*
 * Plays one existing particle system at the trigger, rather than making a copy, and stops it on
 * reset. The parenting mode decides when Detach runs: just before Play, on samples after the
 * attack's finish, or not at all. Each method looks the system up again and does nothing when it
 * is gone.
 */
#include "combat/attacks/attack_action_particles.h"

#include "combat/attacks/attack.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void AttackAction_Particles::SetParticleSystem(engine::ParticleSystem* particles) {
    _particleSystem = particles;
}

void AttackAction_Particles::SampleTime(float time) {
    AttackAction_Event::SampleTime(time);
    const Attack* attack = parentAttack();
    // The base call above comes first, so a trigger in this same sample plays before the
    // detaching.
    if (_parentingMode == ParentMode::ParentUntilFinished && attack && attack->attackFinished()) Detach();
}

void AttackAction_Particles::TriggerEvent() {
    AttackAction_Event::TriggerEvent();
    engine::ParticleSystem* particles = _particleSystem.Get();
    if (!particles) return;
    if (_parentingMode == ParentMode::DontParent) Detach();
    particles->Play();
}

void AttackAction_Particles::ResetAction() {
    AttackAction_Event::ResetAction();
    if (engine::ParticleSystem* particles = _particleSystem.Get()) particles->Stop();
}

void AttackAction_Particles::Detach() {
    if (engine::ParticleSystem* particles = _particleSystem.Get())
        particles->transform().SetParent(nullptr, true);
}

// The system's whole game object is destroyed, whether or not it was detached.
void AttackAction_Particles::OnDestroy() {
    // Detached particles would outlive the attack otherwise.
    if (engine::ParticleSystem* particles = _particleSystem.Get()) engine::Destroy(&particles->gameObject());
}
