/*
 * Plays a roar that holds the character still and, if it runs to its end, starts a timed rage. A
 * press that passes CanRoar starts RoarRoutine, which pins movement, facing and gravity, adds a
 * rim glow partway through and finally fills _rageLeft. Damage during the roar stops it before
 * that point, so no rage follows. UpdateBehaviour counts the rage down, drives its indicator and
 * particles, and removes the glow once neither roar nor rage is on.
 */
#include "forms/abilities/actor_roar.h"

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "presentation/effects/actor_rim_color.h"

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_Roar::kRoarGate = [] {
    using enum GateState;
    return Gate({Dead, SelectionWheelOpen, GameplayStopped, Downed, Dodging, Teleporting, Sniffing, Digging,
                 FreeRunning, Interacting, Attacking});
}();

bool Actor_Roar::roaring() const {
    // Read from the routine handle, so there is no separate flag to keep in step.
    return engine::Routines::IsRunning(_roarRoutine);
}

bool Actor_Roar::CanRoar() const {
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    // Refusing during the rage as well means a second press cannot refill the timer early.
    if (roaring() || enraged()) return false;
    return GateAllows(kRoarGate);
}

// ---- The roar -------------------------------------------------------------------------------------

void Actor_Roar::Roar() {
    StopRoar();
    _roarRoutine = StartRoutine(RoarRoutine());
}

engine::Routine Actor_Roar::RoarRoutine() {
    _roarEvent.Invoke();
    // StopRoar ends only the routine, so requests left by an interrupted roar are dropped here
    // before new ones are made.
    CleanUp();
    // Without a movement sibling the roar still runs and leads to rage; it just holds nothing
    // still.
    if (Actor_Movement* mover = _movement.Get()) {
        _movementSource =
            std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Roar,
                                             MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        const float yaw = engine::math::YawOf(ActorOrOwnTransform(actor(), *this).forward());
        _rotationSource =
            std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Roar, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    co_await engine::WaitSeconds{kStillLength};

    // The glow is kept out of CleanUp because it must outlast the roar, while the movement,
    // rotation and gravity requests end with it.
    _rimColorChange = std::make_unique<RimColorChange>(kTag, RimColorChangePriorityLevel::Rage, _rageRimColor,
                                                       _rageRimStrength);
    if (Actor_RimColor* rim = _rimColor.Get()) rim->AddRimColorChange(_rimColorChange.get());
    co_await engine::WaitSeconds{kGlowLength};

    CleanUp();
    // Timer and handle change in the same step, with no wait between them. Were a frame to pass
    // with the roar over and the rage not yet begun, UpdateBehaviour would remove the glow.
    _rageLeft = _rageLength;
    _roarRoutine = {};
}

void Actor_Roar::StopRoar() {
    if (engine::Routines::IsRunning(_roarRoutine)) StopRoutine(_roarRoutine);
    _roarRoutine = {};
}

void Actor_Roar::CleanUp() {
    _movementSource.reset();
    _rotationSource.reset();
    _gravityFreeze.reset();
}

void Actor_Roar::DamageReceived(const DamageInfo&) {
    if (roaring()) {
        // Raised before the stop, so listeners still see roaring() as true. A hit during the rage
        // skips this block and leaves the timer untouched.
        _cancelRoarEvent.Invoke();
        StopRoar();
        _rimColorChange.reset();
    }
    CleanUp();
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_Roar::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->alienAbility1.onDown() && CanRoar()) Roar();

    // Set before the countdown below, so when the rage runs out in this update the indicator is
    // hidden in the next one.
    if (engine::GameObject* indicator = _rageIndicator.Get()) indicator->SetActive(enraged());
    if (enraged()) {
        _rageLeft -= dt;
        UpdateIndicator();
        // The isPlaying test starts the effect once instead of calling Play every frame.
        if (engine::ParticleSystem* particles = _rageParticles.Get(); particles && !particles->isPlaying())
            particles->Play();
    } else {
        if (engine::ParticleSystem* particles = _rageParticles.Get(); particles && particles->isPlaying())
            particles->Stop();
        // The glow lasts from the roar's second second to the end of the rage.
        if (!roaring()) _rimColorChange.reset();
    }
}

void Actor_Roar::UpdateIndicator() {
    engine::GameObject* indicator = _rageIndicator.Get();
    if (!indicator) return;
    engine::Transform& shown = indicator->transform();
    // The offset is set outright around the parent's origin, not added to the last one, so the
    // indicator shakes within kJitter on each axis and cannot drift away.
    shown.SetLocalPosition({engine::Random::Range(-kJitter, kJitter),
                            engine::Random::Range(-kJitter, kJitter),
                            engine::Random::Range(-kJitter, kJitter)});
    const Actor_Camera2* rig = _camera.Get();
    const engine::Camera* camera = rig ? rig->camera() : nullptr;
    if (!camera) return;
    const engine::Vector3 along = shown.position() - camera->transform().position();
    // Looking along the line from the camera keeps the indicator square to the view. The length
    // test skips the case where both positions coincide and there is no direction to look in.
    if (glm::length(along) > engine::math::kEpsilon) shown.SetRotation(engine::math::LookRotation(along));
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_Roar::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _camera = GetBehaviour<Actor_Camera2>();
    _rimColor = GetBehaviour<Actor_RimColor>();
    _health = GetBehaviour<Actor_HealthAndDeath>();
    if (Actor_HealthAndDeath* health = _health.Get())
        health->damageEvent().AddListener(this, &Actor_Roar::DamageReceived);
}

void Actor_Roar::TerminateBehaviour() {
    // Ends a roar without raising the cancel event, which is kept for damage.
    StopRoar();
    CleanUp();
    _rimColorChange.reset();
    // Rage belongs to the form: once it is gone nothing may count it down or glow for it.
    _rageLeft = 0;
    if (engine::GameObject* indicator = _rageIndicator.Get()) indicator->SetActive(false);
    if (engine::ParticleSystem* particles = _rageParticles.Get()) particles->Stop();
    if (Actor_HealthAndDeath* health = _health.Get())
        health->damageEvent().RemoveListener(this, &Actor_Roar::DamageReceived);
}
