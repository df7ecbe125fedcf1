/*
 * Two behaviours poll the mover's ground contact and act when it differs from their own _grounded
 * flag. The flags are separate, so the sound does not wait for the animation's cooldown.
 */
#include "world/critters/actor_frog_animation.h"

#include "engine/audio/audio.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/movement/actor_movement.h"

void Actor_FrogAnimation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    // The references are taken again whenever the behaviour set changes; the cooldown starts once.
    if (!_timerStarted) {
        timer = _cooldown;
        _timerStarted = true;
    }
}

void Actor_FrogAnimation::UpdateBehaviour() {
    engine::Animator* animator = _animator.Get();
    const Actor_Movement* movement = _movement.Get();
    if (!animator || !movement) return;
    // Neither change is looked for while the timer runs, and the update that brings it to 0 still
    // returns. A landing during the cooldown is not lost: _grounded still differs afterwards, so
    // "Land" follows then.
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        return;
    }
    const bool moverGrounded = movement->IsGrounded();
    // _grounded starts false, so a critter that begins on the ground triggers "Land" once the
    // first cooldown is over.
    if (!_grounded && moverGrounded) {
        _grounded = true;
        animator->SetTrigger("Land");
    } else if (_grounded && !moverGrounded) {
        _grounded = false;
        animator->SetTrigger("Jump");
        timer = _cooldown;
    }
}

void Actor_FrogSound::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_FrogSound::UpdateBehaviour() {
    const Actor_Movement* movement = _movement.Get();
    if (!movement) return;
    const bool moverGrounded = movement->IsGrounded();
    if (_grounded && !moverGrounded) {
        _grounded = false;
        PlayOneShot(_jumpEvent);
    } else if (!_grounded && moverGrounded) {
        // Landing is silent; it only arms the next jump sound.
        _grounded = true;
    }
}

void Actor_FrogSound::PlayOneShot(const std::string& path) const {
    if (path.empty()) return;
    engine::Audio::PlayOneShot(path, transform().position());
}
