/*
 * Steers the camera rig behind the glider with smoothed angles and a smoothed pivot. Gaining
 * priority seeds the smoothing from the rig's current pose; each fixed step then works out a
 * target, moves the kept rotation and pivot toward it and hands the rig a complete new state. The
 * velocities carry over between steps, so they have to be reset together with the pose they belong
 * to.
 */
#include "forms/abilities/cam_behav_crystal_bridge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"

using Corvo::Common::Utility::ExtraMath;

namespace {
// Passed as the maximum speed of the damping calls, so the smoothing times alone limit how fast
// the camera catches up.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Wraps an angle into 0 to 360, so -30 becomes 330.
float Positive(float degrees) {
    return engine::math::Repeat(degrees, 360);
}
}  // namespace

void CamBehav_CrystalBridge::Initialize(Actor* parentActor) {
    CameraBehaviour::Initialize(parentActor);
    if (!parentActor) return;
    _input = parentActor->GetBehaviour<Actor_Input>();
    _movement = parentActor->GetBehaviour<Actor_Movement>();
    _transformation = parentActor->GetBehaviour<Actor_Transformation>();
    _bridge = parentActor->GetBehaviour<Actor_CrystalBridge>();
}

void CamBehav_CrystalBridge::OnGainPriority(CameraBehaviour* previousBehaviour) {
    if (const Actor_Camera* rig = camera()) {
        const Actor_Camera::CameraState& state = rig->currentCameraState();
        _pivotPosition = state.pivotPosition;
        _currentRotation = {Positive(engine::math::EulerAngles(state.pitchRotation).x),
                            Positive(engine::math::EulerAngles(state.yawRotation).y), 0};
    }
    _pivotVelocity = {0, 0, 0};
    // With the target equal to the current rotation and all velocities at zero, the view starts at
    // rest and does not swing on from an earlier use.
    _targetRotation = _currentRotation;
    _yawVelocity = 0;
    _pitchVelocity = 0;
    CameraBehaviour::OnGainPriority(previousBehaviour);
}

void CamBehav_CrystalBridge::FixedUpdateBehaviour() {
    Actor* owner = parentActor();
    Actor_Camera* rig = camera();
    if (!owner || !rig) return;
    const float step = engine::Time::fixedDeltaTime();
    const engine::Transform& body = owner->transform();
    const Actor_CrystalBridge* bridge = _bridge.Get();
    // The heading leads the body by one step of its turn; without a bridge it is the plain
    // heading.
    _targetRotation.y = engine::math::YawOf(body.forward()) + (bridge ? bridge->turning() * step : 0);
    // A fall speed of 0 gives 20 degrees of pitch and -10 gives 50, so -5 gives 35.
    if (bridge) _targetRotation.x = ExtraMath::Map(bridge->fallSpeed(), 0, -10, 20, 50);
    _targetRotation.x = std::clamp(_targetRotation.x, -85.0f, 85.0f);

    _currentRotation.x = engine::math::SmoothDampAngle(_currentRotation.x, _targetRotation.x, _pitchVelocity,
                                                       kAngleSmoothing, kUnlimited, step);
    _currentRotation.y = engine::math::SmoothDampAngle(_currentRotation.y, _targetRotation.y, _yawVelocity,
                                                       kAngleSmoothing, kUnlimited, step);
    _pivotPosition = engine::math::SmoothDamp(_pivotPosition, body.position(), _pivotVelocity,
                                              kPivotSmoothing, kUnlimited, step);

    Actor_Camera::CameraState state;
    state.pivotPosition = _pivotPosition;
    state.yawPosition = {0, 1.5f, 0};
    // The yaw is eased a second time, from the rig's present yaw toward the damped one: a step of
    // 0.02 seconds covers 10 * 0.02 = 0.2 of the gap.
    state.yawRotation = engine::math::Slerp(rig->currentCameraState().yawRotation,
                                            engine::math::Euler(0, _currentRotation.y, 0), kYawFollow * step);
    state.pitchPosition = {0, 0.5f, 0};
    state.pitchRotation = engine::math::Euler(_currentRotation.x, 0, 0);
    state.rollPosition = {0, 0, -5};
    state.fieldOfView = kFieldOfView;
    state.raycastBlocking = true;
    state.raycastBlockingSmoothing = true;
    rig->SetCameraState(state);
}
