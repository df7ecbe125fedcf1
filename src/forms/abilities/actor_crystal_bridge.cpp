/*
 * Splits the ability between a routine and the frame update. The routine covers the jump, creates
 * the movement, yaw and gravity requests of the glide and then ends; from there UpdateBehaviour
 * rewrites the movement and yaw requests until a stop drops them. Within a gliding frame the order
 * matters: Steer turns the yaw, Glide sets the velocity and fall speed, AddPiece tilts its piece
 * by that fall speed, and Wind comes last, so its slowdown reaches the velocity on the next frame.
 * Without a movement sibling the states still advance, but no requests are made.
 */
#include "forms/abilities/actor_crystal_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/crystal_bridge.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "story/missions/missions.h"
#include "world/props/actor_wind.h"
#include "world/props/wind_trigger.h"

using Corvo::Common::Utility::ExtraMath;

namespace {

// Turns `current` toward `target` by at most `maxDelta` degrees along the shorter way.
float TurnTowards(float current, float target, float maxDelta) {
    // The difference is taken across the wrap, so 350 toward 10 with a limit of 5 gives 355. The
    // result is not wrapped back: with a limit of 30 it gives 370.
    const float delta = engine::math::DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return current + delta;
    return current + std::copysign(maxDelta, delta);
}

// The horizontal direction of a vector at unit length. A vector that is almost vertical gives zero
// instead of a division by a tiny length, and Wind tests for that zero.
engine::Vector3 Flat(const engine::Vector3& v) {
    const engine::Vector3 flat(v.x, 0, v.z);
    const float length = glm::length(flat);
    return length > 1e-5f ? flat / length : engine::Vector3(0, 0, 0);
}

}  // namespace

engine::Transform& Actor_CrystalBridge::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

CrystalBridge* Actor_CrystalBridge::mostRecentBridge() const {
    return _mostRecentBridge.Get();
}

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_CrystalBridge::kBridgeGate = [] {
    using enum GateState;
    // Being in the air is not among these states; the ground rule is kept by _groundedReset
    // instead. The gate is read at the press only, so a state that begins during the glide does
    // not end it through this gate.
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, RaisingShield,
                 Interacting, Attacking});
}();

bool Actor_CrystalBridge::CanBridge() const {
    return _groundedReset && GateAllows(kBridgeGate);
}

// ---- Starting and stopping ------------------------------------------------------------------------

void Actor_CrystalBridge::StartBridging() {
    // A second call replaces the running routine, so two of them never work on the same requests
    // and state.
    if (engine::Routines::IsRunning(_bridgeRoutine)) StopRoutine(_bridgeRoutine);
    _bridgeRoutine = StartRoutine(BridgeRoutine());
}

engine::Routine Actor_CrystalBridge::BridgeRoutine() {
    _bridgeState = BridgeState::Jumping;
    DestroyRequests();
    Actor_Movement* mover = _movement.Get();
    const float yaw = engine::math::YawOf(ActorTransform().forward());
    if (mover) {
        // Zero movement at Cutscene priority for the length of the jump; the glide replaces it
        // with a moving request below.
        _movementSourceLateral = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                                  MovementPriorityLevel::Cutscene,
                                                                  MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSourceLateral.get());
        _rotationSource =
            std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Cutscene, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        // Already in the air there is neither jump nor wait, and the glide is set up at once.
        if (mover->IsGrounded()) {
            mover->Jump(kJumpPower);
            co_await engine::WaitSeconds{kJumpTime};
        }
    }

    // Listeners run while the state is still Jumping and before the new bridge exists.
    _startedBridgingEvent.Invoke();
    _bridgeState = BridgeState::Bridging;
    // Only the None branch of UpdateBehaviour sets this again, so ground touched during the glide
    // does not count until the glide has stopped.
    _groundedReset = false;
    _mostRecentBridge = nullptr;
    if (_debugBridgePrefab) {
        engine::GameObject* bridge = engine::Instantiate(*_debugBridgePrefab, ActorTransform().position());
        _mostRecentBridge = bridge->GetComponent<CrystalBridge>();
        if (!_mostRecentBridge)
            engine::Log::Error("Actor_CrystalBridge on '" + gameObject().name() +
                               "': its bridge template carries no CrystalBridge; no pieces are laid");
    } else if (!_reportedNoBridge) {
        // Reported once per component, not on every bridge.
        _reportedNoBridge = true;
        engine::Log::Error("Actor_CrystalBridge on '" + gameObject().name() +
                           "' has no bridge template: it glides, but lays no pieces");
    }
    _bridgeTimer = 0;
    _spawnTimer = 0;

    // The jump's requests go first, so that the glide's are not added beside them.
    DestroyRequests();
    // The sibling is read again because it may have gone away during the wait.
    mover = _movement.Get();
    if (mover) {
        // The heading is also read afresh, since the yaw taken before the jump may be out of date.
        const engine::Transform& body = ActorTransform();
        _movementSourceLateral = std::make_unique<MovementSource>(body.forward() * _bridgeSpeed, nullptr,
                                                                  MovementPriorityLevel::Cutscene,
                                                                  MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSourceLateral.get());
        _rotationSource = std::make_unique<RotationSource>(
            engine::math::YawOf(body.forward()), RotationPriorityLevel::Cutscene, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        // Glide writes the vertical velocity itself, so gravity must not add to it.
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    // The routine is finished from here on; the glide runs in UpdateBehaviour.
    _bridgeRoutine = {};
}

// A stop during the jump also ends the routine: left running, it would start the glide and its
// requests after the ability had ended.
void Actor_CrystalBridge::StopBridging() {
    if (engine::Routines::IsRunning(_bridgeRoutine)) StopRoutine(_bridgeRoutine);
    _bridgeRoutine = {};
    // The fall after the glide starts from zero speed instead of whatever the controller held.
    // This happens on every call, even when no bridge was running.
    if (Actor_Movement* mover = _movement.Get())
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->SetFallSpeed(0);
    _bridgeState = BridgeState::None;
    DestroyRequests();
    _mostRecentBridge = nullptr;
}

// Destroys the requests this behaviour owns; the groups were given only raw pointers to them.
// Calling it with none held does nothing.
void Actor_CrystalBridge::DestroyRequests() {
    _movementSourceLateral.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
}

// Handles both the quit and the fail event; which mission ended makes no difference.
void Actor_CrystalBridge::MissionQuitReceived(MissionData*) {
    StopBridging();
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_CrystalBridge::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const Actor_Movement* mover = _movement.Get();
    const bool grounded = mover && mover->IsGrounded();

    if (_bridgeState == BridgeState::None) {
        _turning = 0;
        _timeBridging = 0;
        // The press is tested before the ground flag is renewed, so on the frame he first stands
        // on ground a press is still refused; the next frame accepts it.
        if (character && character->alienAbility1.onDown() && CanBridge()) StartBridging();
        if (grounded) _groundedReset = true;
    }

    if (_bridgeState == BridgeState::Bridging) {
        Steer(dt);
        Glide();
        // With a length of 2 seconds the timer gains 0.5 per second and then stays at 1, so a
        // longer glide keeps sinking at the curve's end value.
        _bridgeTimer = engine::math::MoveTowards(_bridgeTimer, 1, dt / _bridgeLength);
        _spawnTimer += dt;
        if (_spawnTimer > kPieceInterval) {
            AddPiece();
            // Subtracting keeps the remainder: at 0.03 seconds a frame the timer reaches 0.06,
            // lays a piece and goes on from 0.01. At most one piece is laid per frame.
            _spawnTimer -= kPieceInterval;
        }
        Wind(dt);
        _timeBridging = std::min(_timeBridging + dt, kTimerCap);
        const bool held = character && character->alienAbility1.down();
        // The minimum counts from the start of the glide, not from the release: letting go after 1
        // second stops at once, letting go after 0.1 goes on until 0.4 has passed. Landing ends
        // the glide only while the button is held.
        if (!held ? _timeBridging > kMinimumBridge : grounded) StopBridging();
    }

    // Outside both branches, so on the ground the height curve starts over even if the glide goes
    // on.
    if (grounded) _bridgeTimer = 0;
}

void Actor_CrystalBridge::Steer(float dt) {
    RotationSource* request = _rotationSource.get();
    if (!request) return;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    // With the stick at rest the target is the present yaw, so nothing turns and _turning becomes
    // 0.
    float target = request->rotation();
    if (character && glm::length(character->moveAxis.axis()) > kStickThreshold) {
        const engine::Vector2 stick = character->moveAxis.axis();
        engine::Vector3 direction = glm::normalize(engine::Vector3(stick.x, 0, stick.y));
        // The stick is read relative to the camera's yaw; without a camera it stays on the world
        // axes, stick up meaning +z.
        if (const Actor_Camera2* rig = _camera.Get())
            if (const engine::Transform* rotator = rig->yawRotator())
                direction = rotator->rotation() * direction;
        target = engine::math::YawOf(direction);
    }
    request->SetRotation(TurnTowards(request->rotation(), target, _rotateSpeed * dt));
    // Measured after the step, so this is what remains to be turned.
    _turning = engine::math::DeltaAngle(request->rotation(), target);
}

void Actor_CrystalBridge::Glide() {
    // The curve is clamped so the fall speed never exceeds the authored one: a value of 0.5 with
    // -4 gives -2 m/s.
    _fallSpeed = _maxFallSpeed * std::clamp(_heightCurve.Evaluate(_bridgeTimer), 0.0f, 1.0f);
    MovementSource* lateral = _movementSourceLateral.get();
    if (!lateral) return;
    // Wind slows only the forward part; at a ratio of 0.25 a speed of 8 becomes 2 m/s while the
    // sinking is unchanged.
    engine::Vector3 velocity = ActorTransform().forward() * (_bridgeSpeed * _windSlowingRatio);
    velocity.y = _fallSpeed;
    lateral->SetMovement(velocity);
}

void Actor_CrystalBridge::AddPiece() {
    const engine::Transform& body = ActorTransform();
    const float x = engine::Random::Range(-0.2f, 0.2f);
    const float y = engine::Random::Range(-0.1f, 0.1f);
    const float z = engine::Random::Range(-0.2f, 0.2f);
    const engine::Vector3 position =
        body.position() + body.forward() * kPieceAhead + engine::Vector3(x, y, z);
    engine::Vector3 facing = body.forward();
    // About half of the pieces are turned to face backward.
    if (engine::Random::Value() < 0.5f) facing = engine::math::YawRotation(180) * facing;
    // The tilt is two degrees for each m/s of sinking, so -4 m/s gives 8 degrees.
    facing = engine::math::AngleAxis(-2 * _fallSpeed, body.right()) * facing;
    if (CrystalBridge* bridge = _mostRecentBridge.Get())
        bridge->AddSection(position, engine::math::LookRotation(facing, engine::math::Up()));
}

void Actor_CrystalBridge::Wind(float dt) {
    _windSlowingRatio = 1;
    const Actor_Wind* wind = _wind.Get();
    const WindTrigger* volume = wind ? wind->GetActiveWindTrigger() : nullptr;
    // Outside a wind volume, or in one whose state is not Wind, the ratio stays 1 and his heading
    // is left alone.
    if (!volume || volume->windState() != WindTrigger::WindState::Wind) return;
    const engine::Vector3 blowing = Flat(volume->transform().forward());
    const engine::Vector3 flying =
        _movementSourceLateral ? Flat(_movementSourceLateral->movement()) : Flat(ActorTransform().forward());
    // If either direction has no horizontal part the angle stays 0, which means no slowdown.
    float angle = 0;
    if (glm::length(blowing) > 0 && glm::length(flying) > 0)
        angle = std::acos(std::clamp(glm::dot(blowing, flying), -1.0f, 1.0f)) * engine::math::kRad2Deg;
    // Halfway between the limits, at 142.5 degrees, the ratio is 0.625. The outer clamp holds it
    // at 1 below 125 degrees and at 0.25 above 160.
    _windSlowingRatio =
        std::clamp(ExtraMath::Map(angle, kWindAngleFrom, kWindAngleTo, 1, kWindSlowest), kWindSlowest, 1.0f);
    // This turn comes on top of the one Steer made in the same frame. It weakens with the ratio:
    // 90 degrees per second at 1, 22.5 at 0.25.
    if (RotationSource* request = _rotationSource.get())
        request->SetRotation(TurnTowards(request->rotation(), engine::math::YawOf(blowing),
                                         kWindTurnSpeed * _windSlowingRatio * dt));
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_CrystalBridge::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _camera = GetBehaviour<Actor_Camera2>();
    _wind = GetBehaviour<Actor_Wind>();
    Missions::missionQuitEvent().AddListener(this, &Actor_CrystalBridge::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_CrystalBridge::MissionQuitReceived);
}

void Actor_CrystalBridge::TerminateBehaviour() {
    // Ends a routine still waiting in the jump and drops the requests, so neither outlasts the
    // behaviour.
    StopBridging();
}
