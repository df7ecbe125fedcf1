/*
 * Runs a repeating cycle of break, pre-wind and wind on one timer, and pushes the actors inside
 * while the wind blows. Entering adds an actor to a map with no push; Push fills that slot during
 * wind, and ClearAllMovementSources empties it again without forgetting the actor. In each frame
 * of wind a ray per pushed actor decides between full push and none, and the result is passed to
 * his Actor_Wind, where this volume is registered on entry and removed on leaving or destruction.
 */
#include "world/props/wind_trigger.h"

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "world/props/actor_wind.h"

void WindTrigger::SetTimes(float breakTime, float preWindTime, float windTime) {
    _breakTime = breakTime;
    _preWindTime = preWindTime;
    _windTime = windTime;
}

void WindTrigger::SetBaseCollider(engine::Collider* collider) {
    _baseCollider = collider;
}

void WindTrigger::SetParticles(engine::ParticleSystem* particles, float emissionRate) {
    _particles = particles;
    _emissionRate = emissionRate;
}

// Null means either that the actor is not inside or that he is inside but has no push at present.
MovementSource* WindTrigger::PushOf(const Actor* actor) const {
    for (const auto& [owner, push] : _actorsBeingPushed)
        if (owner.Get() == actor) return push.get();
    return nullptr;
}

void WindTrigger::SetEmission(float multiplier) {
    if (engine::ParticleSystem* particles = _particles.Get())
        particles->SetEmissionRateMultiplier(multiplier);
}

// ---- The cycle ------------------------------------------------------------------------------------

void WindTrigger::Update() {
    // The frame that uses up the time only subtracts; the state changes on the next Update. With
    // 0.01 seconds left and a frame of 0.02, the timer ends at -0.01 and the switch comes one
    // frame later.
    if (_timer > 0) {
        _timer -= engine::Time::deltaTime();
    } else {
        switch (_windState) {
            case WindState::Break:
                _windState = WindState::PreWind;
                _timer = _preWindTime;
                ClearAllMovementSources();
                SetEmission(_emissionRate * kPreWindEmission);
                break;
            case WindState::PreWind:
                _windState = WindState::Wind;
                _timer = _windTime;
                SetEmission(_emissionRate);
                // Actors who came in before the wind have an empty slot until now. Push fills
                // existing entries and never inserts, so this loop over the map stays valid.
                for (auto& [owner, push] : _actorsBeingPushed)
                    if (!push) Push(owner.Get());
                break;
            case WindState::Wind:
                _windState = WindState::Break;
                _timer = _breakTime;
                ClearAllMovementSources();
                SetEmission(0);
                break;
        }
    }
    if (_windState == WindState::Wind) RaycastCheckAllPlayers();
}

void WindTrigger::Push(Actor* actor) {
    if (!actor) return;
    auto found = _actorsBeingPushed.find(engine::Ref<Actor>(actor));
    // Only an actor already in the map and not yet pushed gets a source, so a repeated call does
    // not add a second one.
    if (found == _actorsBeingPushed.end() || found->second) return;
    Actor_Movement* mover = actor->GetBehaviour<Actor_Movement>();
    if (!mover) return;
    // The map owns the source; the mover's group is handed a raw pointer to it.
    found->second = std::make_unique<MovementSource>(transform().forward() * _windPower, nullptr,
                                                     MovementPriorityLevel::Wind,
                                                     MovementSource::MotionType::Additive, kTag);
    mover->movementGroup().AddMovementSource(found->second.get());
}

void WindTrigger::RaycastCheckAllPlayers() {
    const int ground = engine::LayerMask::GetMask("Ground");
    for (auto& [owner, push] : _actorsBeingPushed) {
        Actor* actor = owner.Get();
        // Actors who are gone or have no push, such as those without an Actor_Movement, are
        // skipped, so their blocked flag is not touched here.
        if (!actor || !push) continue;
        engine::RaycastHit hit;
        const engine::Vector3 from = actor->transform().position() + engine::Vector3(0, kShelterRayHeight, 0);
        // The ray runs upwind, against the push. He is exposed only if what it hits is the base
        // collider: other ground in the way shelters him, and so does hitting nothing within the
        // ray's length or having no base collider set.
        const bool exposed =
            engine::Physics::Raycast(from, -transform().forward(), hit, kShelterRayLength, ground) &&
            _baseCollider && hit.collider == _baseCollider.Get();
        Actor_Wind* wind = actor->GetBehaviour<Actor_Wind>();
        if (exposed) {
            // Set anew each frame, so the push returns after shelter and follows the volume if it
            // turns.
            push->SetMovement(transform().forward() * _windPower);
            if (wind) wind->UnblockWindTrigger(this);
        } else {
            // In shelter the source is kept at zero rather than destroyed, ready for the next
            // exposed frame.
            push->SetMovement({0, 0, 0});
            if (wind) wind->BlockWindTrigger(this);
        }
    }
}

void WindTrigger::ClearAllMovementSources() {
    for (auto& [owner, push] : _actorsBeingPushed) push.reset();
}

// ---- Actors entering and leaving ------------------------------------------------------------------

void WindTrigger::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (!actor) return;
    const engine::Ref<Actor> key(actor);
    // Entries are not counted: a repeated one is ignored, which keeps Actor_Wind at one record for
    // this volume, and a single leave removes the actor.
    if (_actorsBeingPushed.contains(key)) return;
    _actorsBeingPushed.emplace(key, nullptr);
    // Someone entering mid-wind is pushed at once; otherwise he waits for the change to wind.
    if (_windState == WindState::Wind) Push(actor);
    if (Actor_Wind* wind = actor->GetBehaviour<Actor_Wind>()) wind->AddWindTrigger(this);
}

void WindTrigger::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (!actor) return;
    auto found = _actorsBeingPushed.find(engine::Ref<Actor>(actor));
    if (found == _actorsBeingPushed.end()) return;
    _actorsBeingPushed.erase(found);
    if (Actor_Wind* wind = actor->GetBehaviour<Actor_Wind>()) wind->RemoveWindTrigger(this);
}

void WindTrigger::OnDestroy() {
    // Actors may outlive the volume, so their records of it are removed before the map is cleared.
    for (auto& [owner, push] : _actorsBeingPushed)
        if (Actor* actor = owner.Get())
            if (Actor_Wind* wind = actor->GetBehaviour<Actor_Wind>()) wind->RemoveWindTrigger(this);
    _actorsBeingPushed.clear();
}
