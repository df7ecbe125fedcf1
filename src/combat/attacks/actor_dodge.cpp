/*
 * Runs a timed dash: a press that passes the gate, at once or after the running attack ends,
 * becomes one movement request and one turn request on the mover. UpdateBehaviour then counts the
 * dash down, refreshes its speed, hands turning back near the end and withdraws what is left when
 * the time is up. This behaviour owns both requests and gives the mover's groups plain pointers,
 * so each is told to Destroy before it is freed.
 */
#include "combat/attacks/actor_dodge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "combat/attacks/actor_attack.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"

namespace {

constexpr const char* kTag = "Dodge";

}  // namespace

// Nothing is restarted here, and a dash under way reads the new values at once. With 0.3 s left,
// changing the length from 0.4 to 0.6 moves the progress from 0.25 to 0.5.
void Actor_Dodge::SetDodge(float length, float force, engine::AnimationCurve curve, float becomeAdditiveTime,
                           float delay) {
    _dodgeLength = length;
    _dodgeForce = force;
    _dodgeCurve = std::move(curve);
    _becomeAdditiveTime = becomeAdditiveTime;
    _dodgeDelay = delay;
}

// ---- Commands -------------------------------------------------------------------------------------

void Actor_Dodge::TryDodge() {
    if (!CanDodge()) return;
    if (const Actor_Attack* attack = _attack.Get(); attack && attack->attacking()) {
        // A flag, not a count: several presses during one attack still give a single dodge.
        _dodgeQueuedAfterAttack = true;
        return;
    }
    Dodge();
}

// A running attack is not listed because TryDodge waits behind it instead of refusing. constinit
// makes the compiler build the gate, so it does not depend on the initialisation order of other
// statics.
constinit const Gate Actor_Dodge::kDodgeGate = [] {
    using enum GateState;
    return Gate({Dead,
                 Staggering,
                 Grappling,
                 Interacting,
                 GameplayStopped,
                 Downed,
                 Teleporting,
                 Bridging,
                 RaisingShield,
                 FlameBoosting,
                 DoingAnythingWithHeavy,
                 GrabbingCrate,
                 Smashing,
                 FreeRunning,
                 Roaring,
                 Sniffing,
                 Digging,
                 Overloading,
                 GrindingRail,
                 SuperSpeeding,
                 InCutscene,
                 ShotFireRecently,
                 SelectionWheelOpen});
}();

bool Actor_Dodge::CanDodge() const {
    // The delay counts from the start of the last dash: with a length of 0.4 and a delay of 0.6,
    // the next one is possible 0.2 s after the dash ends. The clock stops at kTimeSinceDodgeCap,
    // so the delay must stay below that.
    if (!engine::TimeReached(_timeSinceDodge, _dodgeDelay)) return false;
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    return GateAllows(kDodgeGate);
}

void Actor_Dodge::Dodge() {
    _dodging = true;
    _dodgeEvent.Invoke();
    _timeSinceDodge = 0;
    _dodgeTimer = _dodgeLength;
    // Dodge is ungated and may be called in the middle of a dash; the old requests have to go
    // before new ones are added.
    DestroySources();

    Actor_Movement* mover = _movement.Get();
    // Without a mover the dodge still counts: the event has been raised and the timer runs, but
    // nothing is moved.
    if (!mover) return;
    engine::Vector3 direction{0, 0, 0};
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const engine::Vector2 stick = character ? character->moveAxis.axis() : engine::Vector2(0, 0);
    const engine::Transform& body = ActorOrOwnTransform(actor(), *this);
    if (glm::length(stick) > kStickThreshold) {
        // Without a camera rig the stick is read in the actor's own frame.
        const Actor_Camera2* rig = _camera.Get();
        const engine::Transform* rotator = rig ? rig->yawRotator() : nullptr;
        direction = (rotator ? *rotator : body).TransformDirection(engine::Vector3(stick.x, 0, stick.y));
    } else {
        direction = body.forward();
    }
    // Flattened before normalising, so a tilted frame costs no speed. Normalising also drops the
    // stick's deflection: a stick at 0.2 dashes as fast as one at 1.
    direction.y = 0;
    const float length = glm::length(direction);
    _dodgeDirection = length > engine::math::kEpsilon ? direction / length : engine::Vector3(0, 0, 0);

    _movementSource = std::make_unique<MovementSource>(DashMotion(), nullptr, MovementPriorityLevel::Dodge,
                                                       MovementSource::MotionType::Override, kTag);
    mover->movementGroup().AddMovementSource(_movementSource.get());
    const float yaw = engine::math::YawOf(_dodgeDirection);
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Dodge, kTag, kRotationSmoothing);
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    mover->AlignInputYaw(yaw);
}

engine::Vector3 Actor_Dodge::DashMotion() const {
    // A dash of no length is over at once; its progress is the end, not a division by zero.
    const float progress =
        _dodgeLength > 0 ? Corvo::Common::Utility::ExtraMath::Map(_dodgeTimer, _dodgeLength, 0, 0, 1) : 1.0f;
    // With the default values and 0.3 s left of 0.4, the progress is 0.25, the falling curve gives
    // 0.75 and the speed is 9 m/s.
    return _dodgeDirection * _dodgeForce * _dodgeCurve.Evaluate(progress);
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Dodge::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _attack = GetBehaviour<Actor_Attack>();
    _camera = GetBehaviour<Actor_Camera2>();
}

void Actor_Dodge::UpdateBehaviour() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    // The press comes before the countdown, so a dash started here already moves and loses its
    // first frame time in this same update.
    if (character && character->dodge.onDown()) TryDodge();

    const float dt = engine::Time::deltaTime();
    _timeSinceDodge = std::min(_timeSinceDodge + dt, kTimeSinceDodgeCap);

    if (engine::TimeExceeds(_dodgeTimer, 0)) {
        _dodging = true;
        if (_movementSource) _movementSource->SetMovement(DashMotion());
        _dodgeTimer -= dt;
        // With 0.4 s and an additive time of 0.1, the dash overrides for about 0.3 s and adds for
        // the rest. The turn request is dropped at the first such frame; the movement request
        // stays until the timer runs out.
        if (!engine::TimeReached(_dodgeTimer, _becomeAdditiveTime)) {
            if (_movementSource) _movementSource->SetMotionType(MovementSource::MotionType::Additive);
            if (_rotationSource) {
                _rotationSource->Destroy();
                _rotationSource.reset();
            }
        }
    } else {
        _dodging = false;
        DestroySources();
    }

    if (_dodgeQueuedAfterAttack) {
        const Actor_Attack* attack = _attack.Get();
        if (!attack || !attack->attacking()) {
            // Cleared before asking, so a queued dodge gets one try: if the gate refuses it now,
            // it is forgotten rather than retried.
            _dodgeQueuedAfterAttack = false;
            TryDodge();
        }
    }
}

void Actor_Dodge::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    DestroySources();
}

void Actor_Dodge::DestroySources() {
    if (_movementSource) _movementSource->Destroy();
    if (_rotationSource) _rotationSource->Destroy();
    _movementSource.reset();
    _rotationSource.reset();
}
