/*
 * Turns the ability button and the stick into one movement request and one yaw request on the
 * hero's Actor_Movement, with matching lean and pitch for the fighter animation. EnableScooter
 * creates the pair, Ride rewrites it while the scooter is out, and DisableScooter destroys it.
 * UpdateBehaviour runs the frame in a fixed order: button, ride, model scale, published speed,
 * then the gate. Ride carries _currentSpeed, _downhillBoost and _currentTilt from frame to frame,
 * so its rates are multiplied by the frame time. AssignActorReferences has to come first, since
 * the rest works through the siblings it looks up.
 */
#include "player/traversal/actor_scooter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_water.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "story/activities/thrum_puzzle.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"

namespace {

using engine::Vector3;

// The ride's rates, per ground state and stick band.
constexpr float kIdleStick = 0.15f;       // at or below: no push
constexpr float kFullStick = 0.75f;       // at or above: full speed
constexpr float kTurnStick = 0.1f;        // above: the stick sets the aim
constexpr float kPartSpeed = 0.333f;      // of full speed between the two bands
constexpr float kBrake = 25;              // m/s^2 on the ground with the stick let go
constexpr float kGroundAccel = 20;        // m/s^2 pushing on the ground
constexpr float kAirAccel = 10;           // m/s^2
constexpr float kGroundTurn = 180;        // degrees per second pushing on the ground
constexpr float kAirTurn = 90;            // degrees per second
constexpr float kSlopeDeadZone = 3;       // degrees of pitch either way that change nothing
constexpr float kMaxDownhillBoost = 15;   // m/s, reached at 45 degrees down
constexpr float kMaxUphillCost = 5;       // m/s, reached at 22.5 degrees up
constexpr float kBoostDecay = 5;          // m/s per second
constexpr float kTurnPenaltyRange = 200;  // degrees still to turn for the whole (clamped) penalty
constexpr float kMinTurnFactor = 0.5f;
constexpr float kLeanPerSpeedDegree = 0.0333f;
constexpr float kMaxLean = 35;        // degrees
constexpr float kMeshScaleRate = 16;  // per second, of the remaining difference

// Toward `target` by at most `maxDelta` degrees along the shorter arc, landing on it exactly when
// within the step (so the aim's own wrap is kept).
float MoveTowardsAngle(float current, float target, float maxDelta) {
    // From 350 toward 10 with a step of 5 the delta is +20, so the result is 355. The sum is not
    // wrapped and may pass 360 until the last step returns the target itself.
    const float delta = engine::math::DeltaAngle(current, target);
    if (std::abs(delta) <= maxDelta) return target;
    return current + std::copysign(maxDelta, delta);
}

// Degrees the hero's forward points downhill along the ground under him (negative uphill).
float SlopePitch(const Vector3& forward, const Vector3& normal) {
    Vector3 along = forward;
    // Dividing by the squared length removes the normal's share of forward even when the normal is
    // not unit length. A zero normal skips this, and the hero's own forward is measured instead.
    const float normalSq = glm::dot(normal, normal);
    if (normalSq >= std::numeric_limits<float>::epsilon())
        along -= normal * (glm::dot(forward, normal) / normalSq);
    const float length = glm::length(along);
    along = length > 1e-5f ? along / length : Vector3(0, 0, 0);
    // The angle from up is 90 on the level, so a direction sinking 30 degrees gives 120 - 90 = 30,
    // and one climbing 30 degrees gives -30.
    return Corvo::Common::Utility::ExtensionFunctions::Angle(engine::math::Up(), along) - 90;
}

}  // namespace

// ---- gate -------------------------------------------------------------------------------------------

constinit const Gate Actor_Scooter::kScooterGate = [] {
    using enum GateState;
    return Gate({InCutscene, InPuzzleRoom, InWater, GameplayStopped, Dead, Downed, Teleporting, Dodging,
                 SelectionWheelOpen, Interacting});
}();

bool Actor_Scooter::CanEnableScooter() const {
    return GateAllows(kScooterGate);
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_Scooter::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _animation = GetBehaviour<Actor_Animation_Fighter>();
    _conversation = GetBehaviour<Actor_Conversation>();
    if (Actor_Conversation* conversation = _conversation.Get())
        conversation->startConversationEvent().AddListener(this, &Actor_Scooter::StartConversationReceived);
    // Either rig turns the stick's frame; with both, the newer one wins.
    _yawRotator = nullptr;
    if (const Actor_Camera* older = GetBehaviour<Actor_Camera>())
        if (engine::Transform* rotator = older->yawRotator()) _yawRotator = &rotator->gameObject();
    if (const Actor_Camera2* rig = GetBehaviour<Actor_Camera2>())
        if (engine::Transform* rotator = rig->yawRotator()) _yawRotator = &rotator->gameObject();
}

void Actor_Scooter::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (engine::GameObject* mesh = _scooterMesh.Get()) mesh->transform().SetLocalScale(Vector3(0, 0, 0));
    // Also levels the animation's roll and pitch, so the hero starts upright.
    DisableScooter();
}

void Actor_Scooter::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    DisableScooter();
    if (engine::GameObject* mesh = _scooterMesh.Get()) engine::Destroy(mesh);
    _scooterMesh = nullptr;
}

void Actor_Scooter::SetScooterMesh(engine::GameObject* mesh) {
    _scooterMesh = mesh;
    // Before initialisation the scale is left alone, because InitializeBehaviour sets it to zero
    // itself.
    if (mesh && initialized()) {
        const float scale = _scooterEnabled ? 1.0f : 0.0f;
        mesh->transform().SetLocalScale(Vector3(scale, scale, scale));
    }
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_Scooter::EnableScooter() {
    // The event goes out before the new requests exist, so a listener that reads movementSource()
    // here does not see the new pair yet.
    if (!_scooterEnabled) {
        _scooterEnabled = true;
        _enableScooterEvent.Invoke();
    }
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    _movementSource.reset();  // a request leaves every group when it is deleted
    _rotationSource.reset();
    _downhillBoost = 0;
    // Read after the old pair is gone, so that a repeated enable does not take its speed from the
    // scooter's own override.
    _currentSpeed = glm::length(mover->movementGroup().GetFinalMovement());
    _movementSource =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Scooter,
                                         MovementSource::MotionType::Override, "Scooter");
    _rotationSource =
        std::make_unique<RotationSource>(mover->yawRotationGroup().GetFinalRotation(),
                                         RotationPriorityLevel::Scooter, "Scooter", kYawSmoothing);
    // The groups are handed raw pointers while the unique_ptrs keep ownership, so resetting those
    // is what ends the requests.
    mover->movementGroup().AddMovementSource(_movementSource.get());
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

// Can be called when the scooter is already away, as InitializeBehaviour does. The downhill boost
// is left as it is, because EnableScooter zeroes it before the next ride.
void Actor_Scooter::DisableScooter() {
    _scooterEnabled = false;
    _movementSource.reset();
    _rotationSource.reset();
    if (Actor_Animation_Fighter* animation = _animation.Get()) {
        animation->SetRoll(0, true);
        animation->SetPitch(0, true);
    }
    _currentSpeed = 0;
    _currentTilt = 0;
}

void Actor_Scooter::TryEnableScooter() {
    if (CanEnableScooter()) EnableScooter();
}

void Actor_Scooter::StartConversationReceived(Conversation* conversation) {
    // Acts on the event itself instead of waiting for the gate check at the end of the frame. A
    // conversation that lets gameplay go on leaves him riding.
    if (conversation && conversation->stopsGameplay()) DisableScooter();
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_Scooter::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Cleared every frame, so it stays true only while Ride keeps setting it.
    _scooting = false;
    const float dt = engine::Time::deltaTime();
    if (const InputSystem_Character* character = CharacterActions(_input.Get())) {
        if (character->alienAbility1.onDown()) {
            if (_scooterEnabled)
                DisableScooter();
            else
                TryEnableScooter();
        }
        // Comes after the button, so a press that takes the scooter out already rides in the same
        // frame.
        if (_scooterEnabled) Ride(dt);
    }
    if (engine::GameObject* mesh = _scooterMesh.Get()) {
        const float goal = _scooterEnabled ? 1.0f : 0.0f;
        const float scale = mesh->transform().localScale().x;
        // Closes a share of the remaining gap: at 60 frames per second 16 / 60, about 27 percent.
        // The clamp stops a long frame from overshooting the goal.
        const float next = scale + (goal - scale) * engine::math::Clamp01(kMeshScaleRate * dt);
        mesh->transform().SetLocalScale(Vector3(next, next, next));
    }
    // Copied before the gate check, so on the frame the gate puts the scooter away this still
    // shows the last riding speed, and zero follows a frame later.
    _scooterSpeedShown = _currentSpeed;
    // EnableScooter itself asks no gate, so a scooter taken out in a refused state lasts only
    // until this check.
    if (_scooterEnabled && !CanEnableScooter()) DisableScooter();
}

void Actor_Scooter::Ride(float dt) {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    Actor_Movement* mover = _movement.Get();
    const Actor* owner = actor();
    // The requests are missing when EnableScooter found no mover; the scooter then counts as out
    // but does not move him.
    if (!character || !mover || !owner || !_movementSource || !_rotationSource) return;

    // Starts at the yaw already requested, so a released stick leaves nothing to turn, and with it
    // no turn penalty.
    float aim = _rotationSource->rotation();
    const engine::Vector2 stick = character->moveAxis.axis();
    const float m = glm::length(stick);
    float baseSpeed = _scooterSpeed;
    const Vector3 forward = owner->transform().forward();

    const CustomCharacterController* controller = mover->customCharacterController();
    const bool grounded = controller && controller->grounded();
    float pitch = 0;
    if (grounded) {
        pitch = SlopePitch(forward, controller->groundNormal());
        // A 30 degree descent gives 30 * 15 / 45 = 10 m/s. Taking the maximum lets a boost from a
        // steeper stretch fade out instead of dropping at once.
        if (pitch > kSlopeDeadZone)
            _downhillBoost =
                std::max(_downhillBoost, std::clamp(pitch * kMaxDownhillBoost / 45, 0.0f, kMaxDownhillBoost));
        // Ten degrees up costs 10 * 10 / 45, about 2.2 m/s, taking the default 8 down to about
        // 5.8. Unlike the boost this is not stored and ends with the slope.
        if (pitch < -kSlopeDeadZone) baseSpeed -= std::clamp(-pitch * 10 / 45, 0.0f, kMaxUphillCost);
    }
    _downhillBoost = engine::math::MoveTowards(_downhillBoost, 0, kBoostDecay * dt);
    // Kept from going negative when the authored speed is smaller than the uphill cost.
    const float fullSpeed = std::max(0.0f, baseSpeed + _downhillBoost);

    float target;
    float acceleration;
    float turnRate;
    float leanRate = 5;
    // On the ground a released stick brakes and locks the turn. In the air it slows him at the
    // gentler air rate, and turning stays possible.
    if (grounded) {
        if (m <= kIdleStick) {
            target = 0;
            acceleration = kBrake;
            turnRate = 0;
        } else {
            _scooting = true;
            target = m < kFullStick ? fullSpeed * kPartSpeed : fullSpeed;
            acceleration = kGroundAccel;
            turnRate = kGroundTurn;
            leanRate = m < kFullStick ? 10.0f : 15.0f;
        }
    } else {
        target = m <= kIdleStick ? 0 : (m < kFullStick ? fullSpeed * kPartSpeed : fullSpeed);
        acceleration = kAirAccel;
        turnRate = kAirTurn;
    }

    if (m > kTurnStick) {
        // The length is above kTurnStick here, so the division cannot be by zero. Stick up becomes
        // +z in the pivot's space.
        const Vector3 local = Vector3(stick.x, 0, stick.y) / m;
        const engine::GameObject* pivot = _yawRotator.Get();
        aim = engine::math::YawOf(pivot ? pivot->transform().TransformDirection(local) : local);
    }

    const float speedBefore = _currentSpeed;
    // Pushes at the speed reached last frame, along the forward he has now; the speed worked out
    // below is used on the next frame.
    _movementSource->SetMovement(forward * speedBefore);
    const float turned = MoveTowardsAngle(_rotationSource->rotation(), aim, turnRate * dt);
    _rotationSource->SetRotation(turned);

    // Measured after this frame's turn. With 90 degrees left the target is multiplied by 1 - 90 /
    // 200 = 0.55, and from 100 degrees on it stays at half.
    const float remaining = engine::math::DeltaAngle(turned, aim);
    target *= std::clamp(1 - std::abs(remaining) / kTurnPenaltyRange, kMinTurnFactor, 1.0f);
    _currentSpeed = engine::math::MoveTowards(_currentSpeed, target, acceleration * dt);

    // At 8 m/s with 45 degrees left this is 8 * 45 * 0.0333, about 12 degrees, with the sign
    // opposite to the turn. It shrinks to nothing as he lines up with the aim.
    const float lean = grounded && m > kIdleStick
                           ? std::clamp(speedBefore * -remaining * kLeanPerSpeedDegree, -kMaxLean, kMaxLean)
                           : 0;
    // Eases toward the lean by a clamped share of the gap, so he also straightens up gradually
    // when he leaves the ground or lets go.
    _currentTilt += (lean - _currentTilt) * engine::math::Clamp01(leanRate * dt);
    if (Actor_Animation_Fighter* animation = _animation.Get()) {
        animation->SetRoll(_currentTilt, true);
        animation->SetPitch(pitch, true);
    }
}
