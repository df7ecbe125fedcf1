#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class Actor_Movement;

// Plays a critter's take-off and landing: "Jump" when the mover leaves the ground, "Land" when it
// is back. After each take-off the landing is not looked for until `_cooldown` has passed, so the
// first frames of a hop, still touching the ground, do not land it again.
class Actor_FrogAnimation : public ActorBehaviour {
public:
    void SetCooldown(float cooldown) { _cooldown = cooldown; }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

    engine::Animator* animator() const { return _animator.Get(); }
    bool grounded() const { return _grounded; }

private:
    engine::Ref<engine::Animator> _animator;
    float _cooldown = 0.2f;  // seconds
    engine::Ref<Actor_Movement> _movement;
    bool _grounded = false;
    float timer = 0;  // seconds; starts at _cooldown when the references are taken
    bool _timerStarted = false;
};

// Plays the critter's jump sound once at each take-off.
class Actor_FrogSound : public ActorBehaviour {
public:
    void SetJumpEvent(std::string jumpEvent) { _jumpEvent = std::move(jumpEvent); }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

    // Plays `path` once at the actor; an empty path plays nothing.
    void PlayOneShot(const std::string& path) const;

private:
    std::string _jumpEvent;  // audio event path
    engine::Ref<Actor_Movement> _movement;
    bool _grounded = false;
};
