/*
 * Raises a crystal wall on a press of ability 2 and holds the actor still while it rises.
 * UpdateBehaviour polls the input and starts a routine that breaks the old wall, takes out
 * movement, yaw and gravity requests, spawns the new wall, waits kRaiseTime and lets the requests
 * go. The requests are owned here and lent to the mover's groups as raw pointers, so resetting
 * them is how the hold ends. The wall is held by reference and outlives the routine.
 * AssignActorReferences must run before a press can count, because it finds the input.
 */
#include "forms/abilities/actor_crystal_shield.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/crystal_shield.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_CrystalShield::kShieldGate = [] {
    using enum GateState;
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Bridging,
                 Interacting, Attacking});
}();

bool Actor_CrystalShield::activatingShield() const {
    return engine::Routines::IsRunning(_activateShieldRoutine);
}

CrystalShield* Actor_CrystalShield::currentShield() const {
    return _currentShield.Get();
}

bool Actor_CrystalShield::shieldActive() const {
    return static_cast<bool>(_currentShield);
}

// Matches the collider under the controller against the wall's own colliders by pointer. With no
// wall, mover, controller or ground the answer is false, so a missing piece does not block a
// raise.
bool Actor_CrystalShield::StandingOnCurrentShield() const {
    const CrystalShield* shield = _currentShield.Get();
    const Actor_Movement* mover = _movement.Get();
    const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
    const engine::Collider* underfoot = controller ? controller->groundedObject() : nullptr;
    if (!shield || !underfoot) return false;
    return std::any_of(shield->colliders().begin(), shield->colliders().end(),
                       [underfoot](const engine::Ref<engine::Collider>& c) { return c.Get() == underfoot; });
}

bool Actor_CrystalShield::CanActivateShield() const {
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    if (StandingOnCurrentShield()) return false;
    // The timer starts when a raise begins, not when it ends: with 1.5 s of cooldown and 0.75 s of
    // raising, about 0.75 s remain once he can move again.
    if (activatingShield() || _timeSinceActivateShield < kCooldown) return false;
    return GateAllows(kShieldGate);
}

// ---- Raising --------------------------------------------------------------------------------------

void Actor_CrystalShield::ActivateShield() {
    if (!CanActivateShield()) return;
    _activateShieldRoutine = StartRoutine(ActivateShieldRoutine());
}

engine::Routine Actor_CrystalShield::ActivateShieldRoutine() {
    DestroyRequests();
    _timeSinceActivateShield = 0;
    // The old wall goes before the new one is spawned, which keeps it to one wall. It is gone even
    // if the template below turns out to be missing.
    BreakCurrentShield();
    _activateShieldEvent.Invoke();

    const engine::Transform& body = ActorOrOwnTransform(actor(), *this);
    if (Actor_Movement* mover = _movement.Get()) {
        _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                           MovementPriorityLevel::CrystalShield,
                                                           MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        // The yaw is read once, here, so he keeps the facing he had at the press for the whole
        // raise.
        _rotationSource = std::make_unique<RotationSource>(
            engine::math::YawOf(body.forward()), RotationPriorityLevel::CrystalShield, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }

    if (!_shieldPrefab) {
        engine::Log::Error("Actor_CrystalShield on '" + gameObject().name() +
                           "' has no wall template: he stands, but no wall rises");
    } else {
        // Without a spawn point the wall takes the actor's own position and rotation.
        const engine::Transform& spawn = _spawnPosition ? _spawnPosition->transform() : body;
        engine::GameObject* wall = engine::Instantiate(*_shieldPrefab, spawn.position(), spawn.rotation());
        _currentShield = wall->GetComponent<CrystalShield>();
        if (!_currentShield)
            engine::Log::Error("Actor_CrystalShield on '" + gameObject().name() +
                               "': its wall template carries no CrystalShield");
    }

    co_await engine::WaitSeconds{kRaiseTime};

    // Must come before DestroyRequests, which deletes the request this yaw is read from. The mover
    // is fetched again because it may have gone during the wait.
    if (Actor_Movement* mover = _movement.Get(); mover && _rotationSource)
        mover->AlignInputYaw(_rotationSource->rotation());
    DestroyRequests();
    _activateShieldRoutine = {};
}

void Actor_CrystalShield::BreakCurrentShield() {
    if (CrystalShield* shield = _currentShield.Get()) shield->BreakShield();
    // Cleared at once, so shieldActive turns false here however long the wall takes to break up.
    _currentShield = nullptr;
}

void Actor_CrystalShield::DestroyRequests() {
    _movementSource.reset();
    _rotationSource.reset();
    _gravityFreeze.reset();
}

void Actor_CrystalShield::TransformReceived(Transformation*) {
    BreakCurrentShield();
}

// ---- Frame and lifecycle --------------------------------------------------------------------------

void Actor_CrystalShield::UpdateBehaviour() {
    // The cap of 10 lies above kCooldown, so it stops the timer growing without ever making a
    // finished cooldown look unfinished.
    _timeSinceActivateShield = std::min(_timeSinceActivateShield + engine::Time::deltaTime(), kTimerCap);
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->alienAbility2.onDown() && CanActivateShield()) ActivateShield();
}

void Actor_CrystalShield::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Starting at the cap lets the first wall rise without a wait.
    _timeSinceActivateShield = kTimerCap;
}

void Actor_CrystalShield::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _transformation = GetBehaviour<Actor_Transformation>();
    if (Actor_Transformation* transformation = _transformation.Get())
        transformation->transformationEvent().AddListener(this, &Actor_CrystalShield::TransformReceived);
}

void Actor_CrystalShield::TerminateBehaviour() {
    BreakCurrentShield();
    // A routine stopped during its wait never reaches its own clean-up, so the handle and the
    // requests are cleared here as well.
    if (engine::Routines::IsRunning(_activateShieldRoutine)) StopRoutine(_activateShieldRoutine);
    _activateShieldRoutine = {};
    DestroyRequests();
}
