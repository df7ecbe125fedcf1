/*
 * Turns a jump press in the air into a short push shaped by a curve. Each UpdateBehaviour ages the
 * gap timer, moves a running boost on, then looks at a new or waiting press, and last handles the
 * ground. StartBoost hands the mover three requests (movement, gravity freeze, yaw) that this
 * behaviour owns, and EndBoost destroys them. One flag marks the airborne boost as spent until the
 * controller is grounded again or the flag is refreshed from outside.
 */
#include "forms/abilities/actor_flame_boost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"

using Corvo::Common::Utility::ExtraMath;

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_FlameBoost::kBoostGate = [] {
    using enum GateState;
    return Gate({ShotFireRecently, Attacking, SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging,
                 Teleporting, Interacting});
}();

bool Actor_FlameBoost::CanFlameBoost() const {
    if (_midairBoosted) return false;
    if (!engine::TimeReached(_timeSinceFlameBoost, kBoostGap)) return false;
    // Without a mover the ground and jump-age checks are skipped, and only the spent flag, the gap
    // and the gate decide.
    if (const Actor_Movement* mover = _movement.Get()) {
        if (mover->IsGrounded()) return false;
        // The press that caused the take-off can still read as down just after it, so a jump
        // younger than 0.01 s refuses the boost.
        if (const CustomCharacterController* controller = mover->customCharacterController();
            controller && !engine::TimeReached(controller->timeSinceJump(), kMinJumpAge))
            return false;
    }
    return GateAllows(kBoostGate);
}

// ---- Boosting -------------------------------------------------------------------------------------

void Actor_FlameBoost::StartBoost() {
    _doubleTapQueued = false;
    // A boost may cut into the tail of another, so the old requests and fall speed are cleared
    // before new ones are made.
    EndBoost();
    Actor_Movement* mover = _movement.Get();
    const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;

    const float yaw = mover ? mover->yawRotationGroup().GetFinalRotation() : 0;
    const float sinceGround = controller ? controller->timeSinceGrounded() : 0;
    // With the default powers 10 and 6, a boost 0.25 s after leaving the ground gets 8 m/s, and
    // from 0.5 s on it gets 6. The clamp needs the minimum not above the maximum, which
    // SetBoostPower keeps.
    const float power = std::clamp(ExtraMath::Map(sinceGround, 0, kPowerFade, _boostPowerMax, _boostPowerMin),
                                   _boostPowerMin, _boostPowerMax);
    _upBoostEvent.Invoke(0);

    const InputSystem_Character* character = CharacterActions(_input.Get());
    const bool forward = character && glm::length(character->moveAxis.axis()) > kStickThreshold;
    const float radians = yaw * engine::math::kDeg2Rad;
    // Yaw 0 points along +z. The vector is not normalised, so pushing the stick adds sideways
    // speed without costing height: at yaw 90 and power 8 it becomes (4, 8, 0).
    const engine::Vector3 direction =
        forward ? engine::Vector3(kForwardShare * std::sin(radians), 1, kForwardShare * std::cos(radians))
                : engine::Vector3(0, 1, 0);
    _boostDirection = direction * power;

    if (mover) {
        // Vertical 0 until the next frame's update shapes the whole vector by the curve.
        _lateralMovementSource = std::make_unique<MovementSource>(
            engine::Vector3(_boostDirection.x, 0, _boostDirection.z), nullptr,
            MovementPriorityLevel::FlameBoost, MovementSource::MotionType::Additive, kTag);
        mover->movementGroup().AddMovementSource(_lateralMovementSource.get());
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
        _rotationSource =
            std::make_unique<RotationSource>(yaw, RotationPriorityLevel::FlameBoost, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }

    // A boost that begins grounded does not spend the airborne one.
    _boostedFromGround = controller && controller->grounded();
    if (!_boostedFromGround) _midairBoosted = true;
    _timeSinceFlameBoost = 0;
    _boostTimer = 0;
    _boosting = true;
}

// May be called with no boost running. The fall speed is zeroed only when one was, so an idle call
// does not halt an ordinary fall.
void Actor_FlameBoost::EndBoost() {
    _lateralMovementSource.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
    if (!_boosting) return;
    if (Actor_Movement* mover = _movement.Get())
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->SetFallSpeed(0);
    _boosting = false;
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_FlameBoost::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    _timeSinceFlameBoost = engine::math::MoveTowards(_timeSinceFlameBoost, kTimerCap, dt);

    bool mayStart = true;
    if (_boosting) {
        // The curve is read before the timer advances, so the first update uses its value at time
        // 0. With the default line from 1 to 0, a 10 m/s boost pushes at 5 m/s halfway through.
        if (_lateralMovementSource)
            _lateralMovementSource->SetMovement(_boostDirection *
                                                engine::math::Clamp01(_boostCurve.Evaluate(_boostTimer)));
        // A boost of no length ends at once; dividing would stall it on a paused frame (0 / 0).
        _boostTimer = _boostLength > 0 ? _boostTimer + dt / _boostLength : 1;
        if (_boostTimer >= 1) EndBoost();
        // Up to three quarters of the way a fresh press is ignored, not queued. After that
        // CanFlameBoost still has its say, gap included.
        if (_boosting && _boostTimer <= kCutInFrom) mayStart = false;
    }

    const InputSystem_Character* character = CharacterActions(_input.Get());
    const bool pressed = character && character->jump.onDown();
    // A press 0.12 s after take-off only sets the flag. Later updates come back here without a new
    // press and start the boost once the jump is 0.2 s old.
    if (mayStart && (pressed || _doubleTapQueued) && CanFlameBoost()) {
        const Actor_Movement* mover = _movement.Get();
        const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
        if (controller && !engine::TimeReached(controller->timeSinceJump(), kJumpAge))
            _doubleTapQueued = true;
        else
            StartBoost();
    }

    const Actor_Movement* mover = _movement.Get();
    const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
    if (controller && controller->grounded()) {
        // In the first 0.15 s a boost begun on the ground may still count as grounded, so that
        // contact raises no event. The event only tells listeners; the timer here runs on.
        if (controller->fallSpeed() < kCancelFallSpeed &&
            engine::TimeExceeds(_timeSinceFlameBoost, kCancelAfter) && _boosting)
            _cancelBoostEvent.Invoke();
        // Ten seconds is well past the 1.25 s gap, so the next jump can boost straight away. A
        // boost begun on the ground gets no such waiver.
        if (_midairBoosted) {
            _midairBoosted = false;
            _timeSinceFlameBoost = kLandedTimeSince;
        }
    }
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_FlameBoost::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Starts the timer at its cap so that the gap does not hold back the first boost.
    _timeSinceFlameBoost = kTimerCap;
}

void Actor_FlameBoost::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_FlameBoost::TerminateBehaviour() {
    EndBoost();
    // A press still waiting must not start a boost after the behaviour is set up again.
    _doubleTapQueued = false;
}

void Actor_FlameBoost::SetBoostPower(float minimum, float maximum) {
    // Sorting the pair keeps the clamp in StartBoost valid: (10, 6) is stored as 6 and 10.
    _boostPowerMin = std::min(minimum, maximum);
    _boostPowerMax = std::max(minimum, maximum);
}
