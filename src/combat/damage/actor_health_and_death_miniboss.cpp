/*
 * Plays a miniboss's death as a timed routine laid over the base class's death. Die runs the base
 * death and then starts DeathRoutine, which plays the particles and triggers once and then, frame
 * by frame, writes dissolve and rim values into the renderers' materials. The two curves are pure
 * functions of the elapsed time, so the routine carries nothing between frames but its clock.
 * HoldAtCentre is repeated on each of those frames to keep the body pinned.
 */
#include "combat/damage/actor_health_and_death_miniboss.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"

using Corvo::Common::Utility::ExtraMath;

float Actor_HealthAndDeath_Miniboss::DissolveAt(float seconds) {
    // Halfway, at 2.5 s, this gives 0.5; the clamp keeps times outside the ramp at exactly 0 or 1.
    return std::clamp(ExtraMath::Map(seconds, 1.5f, 3.5f, 0, 1), 0.0f, 1.0f);
}

float Actor_HealthAndDeath_Miniboss::RimPowerAt(float seconds) {
    return std::clamp(ExtraMath::Map(seconds, 1, 2.5f, 0, 1), 0.0f, 1.0f) * kRimPowerMax;
}

void Actor_HealthAndDeath_Miniboss::Die(const DamageInfo& damageInfo) {
    Actor_HealthAndDeath::Die(damageInfo);
    StartRoutine(DeathRoutine());
}

void Actor_HealthAndDeath_Miniboss::HoldAtCentre() {
    // Only the centre's position is taken; the body's rotation is reset to identity. Without an
    // owning actor this component's own transform is moved.
    const engine::GameObject* centre = _centerPoint.Get();
    if (!centre) return;
    Actor* owner = actor();
    engine::Transform& body = owner ? owner->transform() : transform();
    body.SetPositionAndRotation(centre->transform().position(), engine::math::Identity());
}

engine::Routine Actor_HealthAndDeath_Miniboss::DeathRoutine() {
    if (engine::ParticleSystem* particles = _preDeathParticles.Get()) particles->Play();
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_triggersOnDeath);
    HoldAtCentre();
    const engine::Color magenta{1, 0, 1, 1};
    for (float t = 0; !engine::TimeReached(t, kDissolveSeconds); t += engine::Time::deltaTime()) {
        const float dissolve = DissolveAt(t);
        const float rimPower = RimPowerAt(t);
        for (const engine::Ref<engine::Renderer>& entry : _renderers) {
            engine::Renderer* renderer = entry.Get();
            engine::Material* material = renderer ? renderer->material() : nullptr;
            if (!material) continue;
            material->SetFloat(kDissolveProperty, dissolve);
            material->SetColor(kRimColorProperty, magenta);
            material->SetFloat(kRimPowerProperty, rimPower);
        }
        _shakeTrigger.Trigger(true);
        // Pinning again each frame undoes movement since the last one.
        HoldAtCentre();
        co_await engine::NextFrame{};
    }
}
