/*
 * Adds super-speed steering and rail momentum on top of the player movement control. Each
 * MovementControl step picks one of three sources for the velocity request: zero when movement is
 * barred, the steered heading in super speed's first tier, or the base control. The rail's exit
 * velocity is then blended over that result, so this blend has to stay last. GrindEndedReceived
 * starts it by resetting the timer and storing the exit direction.
 */
#include "player/movement/actor_zipwing_movement_control.h"

#include <cmath>
#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_rail_grind.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Vector2;
using engine::Vector3;

constexpr float kTimeSinceGrindingRest = 10;  // seconds: counts up to here after a grind, down from 100

}  // namespace

void Actor_ZipwingMovementControl::InitializeBehaviour(Actor* newActor) {
    Actor_PlayerMovementControl::InitializeBehaviour(newActor);
    // Far beyond the 1.5 s blend, so no rail momentum applies before the first grind.
    _timeSinceGrinding = 100;
}

void Actor_ZipwingMovementControl::AssignActorReferences(Actor* newActor) {
    Actor_PlayerMovementControl::AssignActorReferences(newActor);
    _railGrind = GetBehaviour<Actor_RailGrind>();
    _superSpeed = GetBehaviour<Actor_SuperSpeed>();
    if (Actor_RailGrind* grind = _railGrind.Get())
        grind->grindEndedEvent().AddListener(this, &Actor_ZipwingMovementControl::GrindEndedReceived);
}

bool Actor_ZipwingMovementControl::SuperSpeedFirstTier() const {
    const Actor_SuperSpeed* superSpeed = _superSpeed.Get();
    // Other super-speed states fall through to the base control.
    return superSpeed && superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1;
}

void Actor_ZipwingMovementControl::GrindEndedReceived(GrindRail* /*rail*/) {
    _timeSinceGrinding = 0;
    const Actor* owner = actor();
    _lastGrindForward = owner ? owner->transform().forward() : engine::math::Forward();
    if (!_input) return;
    const Vector2 axis = MoveAxis();
    if (glm::length(axis) <= kExitStickBend) return;
    // Not normalised: a stick pushed half way bends the exit less.
    Vector3 stick(axis.x, 0, axis.y);
    if (const Actor_Camera2* rig = _camera.Get())
        if (const engine::Transform* rotator = rig->yawRotator()) stick = rotator->TransformDirection(stick);
    // Moves half way to the stick: exit (0, 0, 1) with a full push along x gives (0.5, 0, 0.5).
    // The result is not normalised either, so a sideways push also lowers the exit speed.
    _lastGrindForward += (stick - _lastGrindForward) * 0.5f;
}

void Actor_ZipwingMovementControl::MovementControl() {
    MovementSource* request = userInputMovement();
    const float dt = engine::Time::deltaTime();
    if (!CanMove()) {
        if (request) request->SetMovement({0, 0, 0});
        if (Actor_Movement* movement = _movement.Get())
            movement->SetMovementSpeedType(Actor_Movement::MovementSpeedType::Idle);
    } else if (SuperSpeedFirstTier()) {
        const Vector2 axis = MoveAxis();
        if (glm::length(axis) < kWalkThreshold) {
            // Released: the form coasts on along the heading it had.
            _superSpeedSpeed = engine::math::MoveTowards(_superSpeedSpeed, 0, dt);
            _stopped = _superSpeedSpeed < kStoppedBelow;
        } else {
            _superSpeedSpeed = 1;
            const float heading = ExtensionFunctions::AngleInDegrees(axis);
            if (_stopped) {
                _takeOffEvent.Invoke();
                _stopped = false;
                _currentMoveForward = glm::normalize(Vector3(axis.x, 0, axis.y));
                _currentRotation = heading;
            } else {
                // Damps the angle rather than the vector, so a turn from 350 to 10 degrees takes
                // the short way through 0.
                _currentRotation = engine::math::SmoothDampAngle(_currentRotation, heading, _rotationVelocity,
                                                                 kSteerSmoothing,
                                                                 std::numeric_limits<float>::infinity(), dt);
                const float radians = _currentRotation * engine::math::kDeg2Rad;
                // Sine on x and cosine on z match the stick's layout: 90 degrees gives (1, 0, 0).
                _currentMoveForward = Vector3(std::sin(radians), 0, std::cos(radians));
            }
        }
        const Vector3 local = _currentMoveForward * (_superSpeedSpeed * kSuperSpeed);
        Vector3 world = local;
        if (const engine::Transform* rotator = cameraYawRotator())
            world = rotator->TransformDirection(local);
        else if (const Actor* owner = actor())
            world = owner->transform().TransformDirection(local);
        if (request) request->SetMovement(world);
    } else {
        const Vector2 axis = MoveAxis();
        // Keeps the steering state in step with the stick outside the first tier. Entering the
        // tier with the stick pushed therefore steers on from the current heading without a
        // take-off, while entering with it released counts as stopped.
        _superSpeedSpeed = 0;
        _rotationVelocity = 0;
        _currentMoveForward = Vector3(axis.x, 0, axis.y);
        _stopped = glm::length(axis) < kWalkThreshold;
        _currentRotation = ExtensionFunctions::AngleInDegrees(axis);
        Actor_PlayerMovementControl::MovementControl();
    }

    // The rail's momentum fades out over a second and a half after each grind, even while he cannot
    // move.
    _timeSinceGrinding = engine::math::MoveTowards(_timeSinceGrinding, kTimeSinceGrindingRest, dt);
    // The rail's share: 1 as the grind ends, 0.5 after 0.75 s and 0 from 1.5 s on.
    const float k = engine::math::Clamp01(
        Corvo::Common::Utility::ExtraMath::Map(_timeSinceGrinding, 0, kRailMomentumSeconds, 1, 0));
    if (request && k > 0) {
        const Vector3 velocity = request->movement();
        request->SetMovement(velocity + (_lastGrindForward * _runSpeed - velocity) * k);
    }
}
