/*
 * Turns the player's stick and buttons into two requests that the mover's groups read: a lateral
 * velocity and a yaw angle. Each frame the stick is eased into a velocity in the rotator's space,
 * turned into world space, tilted to the ground and blended into the movement request, and then
 * jump, yaw and dodge follow. InitializeBehaviour registers the requests through the cached mover,
 * so AssignActorReferences has to have found one by then. A static velocity links one control to
 * its successor: TerminateBehaviour writes it and InitializeBehaviour takes it.
 */
#include "player/movement/actor_player_movement_control_old.h"

#include <cmath>

#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/actor_targeting.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extra_math.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement_old.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::Vector2;
using engine::Vector3;
using SpeedType = Actor_MovementOld::MovementSpeedType;

// Shared by every control of this class, because the control that ends and the one that follows
// are different objects. It holds one velocity, so the last control to terminate wins.
engine::ManagerState<Actor_PlayerMovementControlOld::State> Actor_PlayerMovementControlOld::state;

namespace {
constexpr float kGroundFollowRate = 116;  // per second: on the ground the velocity follows at once
constexpr float kAirFollowRate = 5;       // per second
constexpr float kStunStart = 0.1f;        // seconds after a hard landing: no stick movement yet
constexpr float kStunEnd = 0.4f;          // ... full stick movement again
constexpr float kSlideSteering = 0.25f;   // the stick's share while the mover slides
constexpr float kSpeedClassMargin = 1;    // m/s below each speed where its class begins
}  // namespace

// ---- authoring -----------------------------------------------------------------------------------

void Actor_PlayerMovementControlOld::AssignCameraYawRotator(engine::Transform* rotator) {
    // Keeps the game object rather than the transform; cameraYawRotator() fetches the transform
    // again on each call and gives null when there is none.
    _cameraYawRotator = rotator ? &rotator->gameObject() : nullptr;
}

engine::Transform* Actor_PlayerMovementControlOld::cameraYawRotator() const {
    engine::GameObject* rotator = _cameraYawRotator.Get();
    return rotator ? &rotator->transform() : nullptr;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_PlayerMovementControlOld::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Read before the shared value is cleared below; the same velocity is handed to the new
    // request.
    _currentLocalMovement = state->_previousTransformVelocity;
    _userInputMovement =
        std::make_unique<MovementSource>(_currentLocalMovement, nullptr, MovementPriorityLevel::UserInput,
                                         MovementSource::MotionType::Override, "User Input");
    // Cleared once taken, so a later control that starts without a predecessor's
    // TerminateBehaviour does not inherit an old run.
    state->_previousTransformVelocity = Vector3(0, 0, 0);
    _userInputRotation = std::make_unique<RotationSource>(0.0f, RotationPriorityLevel::UserInput,
                                                          "User Input", kTurnSmoothing);
    // The groups get raw pointers, while the unique_ptr members keep ownership of both requests.
    if (Actor_MovementOld* movement = mover()) {
        movement->lateralMovementGroup().AddMovementSource(_userInputMovement.get());
        movement->yawRotationGroup().AddRotationSource(_userInputRotation.get());
    }
    if (auto* event = _teleportEvent.Get())
        GameEventManager::AddListener(event, this, &Actor_PlayerMovementControlOld::ReceiveTeleport);
}

void Actor_PlayerMovementControlOld::AssignActorReferences(Actor* newActor) {
    // Unsubscribes from the old mover before _movement is replaced. Repeated calls thus leave one
    // subscription, and a mover that was swapped out no longer turns this control.
    if (Actor_MovementOld* previous = _movement.Get())
        previous->alignInputYawEvent().RemoveListener(this,
                                                      &Actor_PlayerMovementControlOld::ForceYawRotation);
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_MovementOld>();
    _targeting = GetBehaviour<Actor_Targeting>();
    _dodge = GetBehaviour<Actor_Dodge>();
    if (Actor_MovementOld* movement = _movement.Get())
        movement->alignInputYawEvent().AddListener(this, &Actor_PlayerMovementControlOld::ForceYawRotation);
}

void Actor_PlayerMovementControlOld::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // Has to come before the reset, since the velocity lives in the request. With no request left,
    // as on a second call, the stored velocity stays as it is.
    if (_userInputMovement) state->_previousTransformVelocity = _userInputMovement->movement();
    _userInputMovement.reset();
    _userInputRotation.reset();
    if (Actor_MovementOld* movement = _movement.Get())
        movement->alignInputYawEvent().RemoveListener(this,
                                                      &Actor_PlayerMovementControlOld::ForceYawRotation);
    if (auto* event = _teleportEvent.Get())
        GameEventManager::RemoveListener(
            event, GameEventManager::Handler(this, &Actor_PlayerMovementControlOld::ReceiveTeleport));
}

void Actor_PlayerMovementControlOld::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Runs before the jump, so on the frame of a jump press the velocity is still blended by the
    // grounded state from before TryJump.
    LateralMovement();
    Jumping();
    YawRotation();
    Dodging();
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_PlayerMovementControlOld::ForceYawRotation(float angle) {
    // Also the listener for the mover's yaw alignments. Before initialisation and after
    // termination there is no request, and the angle is dropped.
    if (_userInputRotation) _userInputRotation->SetRotation(angle);
}

void Actor_PlayerMovementControlOld::ReceiveTeleport(const GameEventInfo& payload) {
    // A payload without "Position", or with an object of another type there, gives null and the
    // teleport is ignored.
    const auto* position = dynamic_cast<const PositionData*>(payload.GetObject("Position"));
    Actor_MovementOld* movement = mover();
    if (position == nullptr || movement == nullptr) return;
    // Goes through the mover instead of setting the yaw request here; this control listens to the
    // mover's alignments with ForceYawRotation.
    movement->AlignInputYaw(position->angle);
}

// ---- helpers -------------------------------------------------------------------------------------

Actor_MovementOld* Actor_PlayerMovementControlOld::mover() const {
    return _movement.Get();
}

const Actor_Input* Actor_PlayerMovementControlOld::input() const {
    return _input.Get();
}

// constinit has the gate initialised at compile time, so other static initialisers cannot find it
// unfilled.
constinit const Gate Actor_PlayerMovementControlOld::kStickGate{
    {GateState::GameplayStopped, GateState::SelectionWheelOpen}};

bool Actor_PlayerMovementControlOld::GameplayHeld() const {
    return !GateAllows(kStickGate);
}

Vector2 Actor_PlayerMovementControlOld::Stick() const {
    const InputSystem_Character* character = CharacterActions(input());
    Vector2 stick = character ? character->moveAxis.axis() : Vector2(0, 0);
    const float length = glm::length(stick);
    // Cuts only the excess: (1, 1) becomes about (0.71, 0.71), while a half push keeps its length,
    // which the walk and sprint thresholds depend on.
    if (length > 1) stick /= length;
    return stick;
}

bool Actor_PlayerMovementControlOld::StickPushed() const {
    // The same strict comparison as in LateralMovement, so turning and moving start at the same
    // push; exactly 0.15 does neither.
    return CharacterActions(input()) && glm::length(Stick()) > kDeadZone;
}

Vector3 Actor_PlayerMovementControlOld::OnGround(const Vector3& world) const {
    const Actor_MovementOld* movement = mover();
    if (movement == nullptr || !movement->grounded()) return world;
    const Vector3& normal = movement->groundNormal();
    const float squared = glm::dot(normal, normal);
    // A zero normal would divide by zero below. Dividing by the squared length also means the
    // normal need not be a unit vector.
    if (squared < engine::math::kEpsilon) return world;
    const Vector3 projected = world - normal * (glm::dot(world, normal) / squared);
    // x and z are kept, so a slope does not take away horizontal speed. With normal (0, 1, 1) and
    // world (0, 0, 4) the projection is (0, -2, 2) and the result (0, -2, 4).
    return Vector3(world.x, projected.y, world.z);
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_PlayerMovementControlOld::LateralMovement() {
    Actor_MovementOld* movement = mover();
    if (movement == nullptr || !_userInputMovement) return;
    // _currentLocalMovement is left alone here, so easing resumes from its earlier value once the
    // gate opens.
    if (GameplayHeld()) {
        _userInputMovement->SetMovement(Vector3(0, 0, 0));
        movement->SetMovementSpeedType(SpeedType::Idle);
        return;
    }
    const float dt = engine::Time::deltaTime();
    const Vector2 stick = Stick();
    const float length = glm::length(stick);
    const bool walkHeld = [&] {
        const InputSystem_Character* character = CharacterActions(input());
        return character && character->walk.down();
    }();

    Vector3 target(0, 0, 0);
    // Speed goes in steps, not in proportion to the push. With the default speeds a push of 0.3
    // targets 3 m/s, 0.6 targets 5 and 0.75 or more targets 8; the walk button holds any push at
    // 3. The dead zone also keeps the division by length away from zero.
    if (length > kDeadZone) {
        const Vector3 direction = Vector3(stick.x, 0, stick.y) / length;
        if (length < kWalkStick || walkHeld)
            target = direction * (_walkSpeed * kWalkFactor);
        else
            target = direction * (length < kSprintStick ? _runSpeed : _sprintSpeed);
    }
    // Blends from _deceleration at rest to _acceleration at full push: with the defaults 10, 9 at
    // half push, and 8 per second. At 9 and a 0.02 s frame, 18% of the gap closes; the clamp keeps
    // a long frame from overshooting the target.
    const float rate = engine::math::Clamp01((_deceleration + length * (_acceleration - _deceleration)) * dt);
    const float share = movement->sliding() ? kSlideSteering : 1.0f;
    _currentLocalMovement += (target * share - _currentLocalMovement) * rate;

    Vector3 world = _currentLocalMovement;
    if (const engine::Transform* rotator = cameraYawRotator()) world = rotator->TransformDirection(world);
    // Needs the velocity in world space, as the ground normal is, so it comes after the rotator's
    // turn.
    world = OnGround(world);

    // Rises from 0 to 1 between the two times: 0.25 s after landing it is 0.5.
    const float stun = _landStun ? engine::math::Clamp01(Corvo::Common::Utility::ExtraMath::Map(
                                       movement->timeSinceLand(), kStunStart, kStunEnd, 0, 1))
                                 : 1.0f;
    // Starts from what the request holds now, so a velocity set from outside, or the zero of a
    // held frame, is the base for this blend.
    Vector3 velocity = _userInputMovement->movement();
    // At 60 frames per second the ground factor is 116 / 60, clamped to 1, so the target is
    // reached in one frame; frames shorter than about 8.6 ms leave a remainder. In the air a 0.02
    // s frame closes 10% of the gap, and the stun does not apply.
    if (movement->grounded())
        velocity = (velocity + (world - velocity) * engine::math::Clamp01(dt * kGroundFollowRate)) * stun;
    else
        velocity += (world - velocity) * engine::math::Clamp01(dt * kAirFollowRate);
    _userInputMovement->SetMovement(velocity);

    const float speed = glm::length(velocity);
    // Classed by the resulting velocity, not by the stick. With the default speeds the limits are
    // 1, 4 and 7 m/s, so the walking target of 3 counts as Walk.
    movement->SetMovementSpeedType(speed < _walkSpeed - kSpeedClassMargin     ? SpeedType::Idle
                                   : speed < _runSpeed - kSpeedClassMargin    ? SpeedType::Walk
                                   : speed < _sprintSpeed - kSpeedClassMargin ? SpeedType::Run
                                                                              : SpeedType::Sprint);
}

void Actor_PlayerMovementControlOld::Jumping() {
    const InputSystem_Character* character = CharacterActions(input());
    Actor_MovementOld* movement = mover();
    // Asks once per press, and tests neither the ground nor kStickGate here; the mover gets the
    // request either way.
    if (character && movement && character->jump.onDown()) movement->TryJump(_jumpPower);
}

void Actor_PlayerMovementControlOld::Dodging() {
    const InputSystem_Character* character = CharacterActions(input());
    Actor_Dodge* dodge = _dodge.Get();
    if (character && dodge && character->dodge.onDown()) dodge->TryDodge();
}

void Actor_PlayerMovementControlOld::YawRotation() {
    // Without a push the request keeps its last angle, so the character goes on facing that way
    // and a forced yaw lasts until the stick is next pushed.
    if (!_userInputRotation || GameplayHeld() || !StickPushed()) return;
    const Vector2 stick = Stick();
    Vector3 direction(stick.x, 0, stick.y);
    if (const engine::Transform* rotator = cameraYawRotator())
        direction = rotator->TransformDirection(direction);
    _userInputRotation->SetRotation(engine::math::YawOf(direction));
}
