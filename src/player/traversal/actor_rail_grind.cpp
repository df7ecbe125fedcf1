/*
 * Slides a character along rails in the fixed step, which has two halves: without a rail it drops
 * leftover requests and lets CheckAttachToRail search; with one it advances the distance, tests
 * for the end, then refreshes pose, camera, position and yaw in that order. _distanceAlongPath and
 * the signed _currentGrindSpeed carry the ride, and UpdateRailPose turns the distance into the
 * rotation and direction that the later steps read. AttachTo begins a ride and Dismount ends it;
 * _riding tells a rail that vanished mid-ride from having had none. The movement, yaw, gravity,
 * camera and prompt requests are held here and created when first needed.
 */
#include "player/traversal/actor_rail_grind.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/damage/actor_health_and_death.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "foundation/utility/ease_curve.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"

namespace {

using engine::Vector3;

constexpr const char* kCameraTag = "Grind";
constexpr const char* kPromptTag = "Grind Rail";
constexpr const char* kJumpButton = "Character.Jump";
constexpr float kGroundedTimeSinceGrinding = 10;  // seconds: standing on the ground counts as long ago
constexpr float kTimeSinceGrindingCap = 100;      // seconds
constexpr float kTimeSpentGrindingCap = 1000;     // seconds
constexpr float kHoverSmoothing = 6;              // per second: the hover point's approach
constexpr float kYawSmoothing = 5;                // hundredths of a second
constexpr float kCameraFov = 60;                  // degrees
constexpr float kCameraPitch = 15;                // degrees, looking down
constexpr float kCameraBack = 5;                  // metres behind the actor
constexpr float kCameraHeight = 3;                // metres above the actor
constexpr float kCameraRate = 8;                  // per second
constexpr float kMinimumScale = 1e-6f;            // a rail scaled flatter than this does not advance

// Vectors turned from `a` toward `b` through the angle between them, their lengths blended linearly;
// `t` clamped to [0, 1]. Trap: positions are turned about the world origin, not moved in a line. A
// zero vector blends linearly.
Vector3 SlerpVectors(const Vector3& a, const Vector3& b, float t) {
    using namespace engine::math;
    // Halfway from (10, 0, 0) to (0, 0, 20) the direction has turned 45 degrees and the length is
    // 15, giving about (10.6, 0, 10.6), where a straight line would give (5, 0, 10).
    t = Clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    if (lengthA < kEpsilon || lengthB < kEpsilon) return a + (b - a) * t;
    const Vector3 from = a / lengthA;
    const Vector3 to = b / lengthB;
    // Rounding can push the dot product of two unit vectors just past 1, for which acos returns
    // NaN; hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    Vector3 direction;
    // Near 0 and near pi the sine of the angle goes to zero, so the general formula below would
    // divide by almost nothing; both ends get their own branch.
    if (angle < kEpsilon) {
        direction = from;
    } else if (angle > kPi - kEpsilon) {
        // Opposite: any axis at right angles turns one onto the other.
        Vector3 axis = glm::cross(from, Up());
        // A vertical vector is parallel to Up and their cross product vanishes, so Right supplies
        // the axis instead.
        if (glm::length(axis) < kEpsilon) axis = glm::cross(from, Right());
        direction = AngleAxis(t * angle * kRad2Deg, axis) * from;
    } else {
        direction = (std::sin((1 - t) * angle) * from + std::sin(t * angle) * to) / std::sin(angle);
    }
    return direction * (lengthA + (lengthB - lengthA) * t);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own; deleting those needs the full types included above.
Actor_RailGrind::Actor_RailGrind() = default;

Actor_RailGrind::~Actor_RailGrind() = default;

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_RailGrind::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // A first ride therefore starts at no less than the minimum. A minimum set later reaches the
    // speed at the next fixed step spent on the ground without a rail.
    _currentGrindSpeed = _minGrindSpeed;
}

// Each sibling is optional and is subscribed to only when found. The controller's jump event leads
// straight to Dismount, so a jump raised there ends the ride without regard to kJumpOffDelay or a
// forced rail; those two hold back only the button read in UpdateBehaviour.
void Actor_RailGrind::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _cameraRig = GetBehaviour<Actor_Camera2>();
    _superSpeed = GetBehaviour<Actor_SuperSpeed>();
    _buttonPrompts = GetBehaviour<Actor_ButtonPrompt>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();
    _fighterAnimation = GetBehaviour<Actor_Animation_Fighter>();

    // Typed events ignore a repeat subscription, so running this again after a form change adds nothing.
    if (Actor_Movement* mover = _movement.Get())
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->jumpEvent().AddListener(this, &Actor_RailGrind::JumpEventReceived);
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &Actor_RailGrind::TetherReceived);
    // Both the start and the end of a teleport cancel the ride, through the same handler as a
    // tether move.
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &Actor_RailGrind::TetherReceived);
        teleport->teleportEndEvent().AddListener(this, &Actor_RailGrind::TetherReceived);
    }
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->dieEvent().AddListener(this, &Actor_RailGrind::DieReceived);
    // The mission events are static, not a sibling's, so they are subscribed to in any case;
    // quitting and failing share one handler.
    Missions::missionQuitEvent().AddListener(this, &Actor_RailGrind::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_RailGrind::MissionQuitReceived);
}

void Actor_RailGrind::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const GrindRail* rail = currentRail();
    // The comparison is strict: at exactly 0.4 s the button is still ignored. The time advances in
    // fixed steps, while the button is read here once per update.
    if (rail == nullptr || _timeSpentGrinding <= kJumpOffDelay || rail->forcedRail()) return;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character == nullptr || !character->jump.onDown()) return;
    // Leaving comes first so that the gravity freeze is gone and the ride is closed before the
    // jump sets in. A jump event arriving afterwards finds _riding false and raises no second
    // grindEndedEvent.
    Dismount();
    if (Actor_Movement* mover = _movement.Get()) mover->Jump(kJumpOffPower);
}

void Actor_RailGrind::LateUpdateBehaviour() {
    ActorBehaviour::LateUpdateBehaviour();
    if (!grinding()) return;
    if (Actor_Animation_Fighter* animation = _fighterAnimation.Get()) animation->SnapMesh();
}

void Actor_RailGrind::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    // A rail destroyed (or disabled away) under him: he leaves it as at its end, without the launch.
    if (_riding && !grinding()) Dismount();

    // Read after the Dismount above, so a step that loses its rail goes on as a railless one: it
    // drops the requests at once and may already attach to another rail.
    const float dt = engine::Time::fixedDeltaTime();
    Actor_Movement* mover = _movement.Get();
    const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
    const bool grounded = controller && controller->grounded();
    GrindRail* rail = currentRail();

    // Timers.
    if (rail == nullptr) {
        // The value of 10 exceeds kRemountDelay, so touching the ground lifts the block on the
        // last two rails at once instead of after 0.75 s.
        if (grounded) _timeSinceGrinding = kGroundedTimeSinceGrinding;
        _timeSinceGrinding = engine::math::MoveTowards(_timeSinceGrinding, kTimeSinceGrindingCap, dt);
        _timeSpentGrinding = 0;
    } else {
        _timeSinceGrinding = 0;
        _timeSpentGrinding = engine::math::MoveTowards(_timeSpentGrinding, kTimeSpentGrindingCap, dt);
    }

    // Advance.
    if (rail == nullptr) {
        // The speed falls back only on the ground. In the air it is kept, so hopping from rail to
        // rail carries it over.
        if (grounded) _currentGrindSpeed = _minGrindSpeed;
        // Recorded on every step without a rail, in the air as well as on the ground. It runs
        // before the search, so after an attachment it holds the spot where the blend onto the
        // rail has to start.
        if (const Actor* owner = actor()) _lastPositionOnGround = owner->transform().position();
        CleanUpMovementSources();
        CheckAttachToRail();
        return;
    }
    // Only ever faster: a speed already past the maximum is its own target.
    const float target = _grindingInReverse ? std::min(_currentGrindSpeed, -_maxGrindSpeed)
                                            : std::max(_currentGrindSpeed, _maxGrindSpeed);
    // From 10 to 20 m/s takes about 1.33 s at 7.5 m/s per second. In reverse, -10 heads for -20,
    // while -25 is its own target and stays.
    _currentGrindSpeed = engine::math::MoveTowards(_currentGrindSpeed, target, kAcceleration * dt);
    const Actor_SuperSpeed* superSpeed = _superSpeed.Get();
    // The factor stretches only the distance covered, never the stored speed: at 20 m/s he
    // advances at 29 m/s, yet Dismount hands on a velocity of 20.
    const float factor =
        superSpeed && superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1
            ? kSuperSpeedFactor
            : 1.0f;
    // Path lengths ignore the rail's scale: a rail scaled by 2 is crossed at half the rate in path
    // units, so the speed in the world stays the grind speed.
    const Vector3 scale = rail->transform().localScale();
    // With a step of 0.02 s, 10 m/s and a scale of 2 on each axis, the distance grows by 0.2 / 2 =
    // 0.1 path units. A mean near zero skips the advance rather than dividing by it.
    const float meanScale = (scale.x + scale.y + scale.z) / 3;
    if (std::fabs(meanScale) > kMinimumScale)
        _distanceAlongPath += dt * _currentGrindSpeed * factor / meanScale;

    _railButtonPrompt.reset();
    // The rest must not run after the end is reached: Dismount has given up the camera request,
    // and AlignCamera would make a new one for a ride that is over.
    if (CheckReachEndOfRail()) return;
    // The pose comes before the camera and the yaw, since both take TravelYaw from the rotation
    // refreshed here.
    UpdateRailPose();
    AlignCamera();
    UpdateCharacterMovement();
    AlignPlayer();
    if (Actor_Animation_Fighter* animation = _fighterAnimation.Get()) animation->SnapMesh();
}

void Actor_RailGrind::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    EndEverything();
}

// ---- attaching --------------------------------------------------------------------------------------

constinit const Gate Actor_RailGrind::kGrindGate = [] {
    using enum GateState;
    // Being on the ground is not among these states; CanGrind asks the movement sibling for that
    // separately.
    return Gate({GameplayStopped, Dead, Downed, Dodging, Teleporting, Interacting, Attacking});
}();

bool Actor_RailGrind::CanGrind() const {
    const Actor_Movement* mover = _movement.Get();
    // Without a movement sibling the ground test drops out and the gate alone decides.
    if (mover && mover->IsGrounded()) return false;
    return GateAllows(kGrindGate);
}

void Actor_RailGrind::CheckAttachToRail() {
    // Resets the pose to its off-rail values before the search; AttachTo fills it again if a rail
    // takes him. Dismount needs the old direction for the parting velocity, so it has to run
    // before this.
    _railRotation = engine::math::Identity();
    _railDirection = engine::math::Up();
    const Actor* owner = actor();
    GrindRail* bestRail = nullptr;
    int bestVertex = 0;
    Vector3 bestPoint(0, 0, 0);
    if (owner) {
        const Vector3 position = owner->transform().position();
        const bool canGrind = CanGrind();
        const bool remountAllowed = _timeSinceGrinding > kRemountDelay;
        float best = std::numeric_limits<float>::infinity();
        for (GrindRail* rail : GrindRail::grindRails()) {
            // The two most recent rails are skipped for hovering as well as attaching. Otherwise
            // the rail he has just jumped off, still within reach, would take him straight back.
            const bool recent = rail == _lastGrindRail.Get() || rail == _lastLastGrindRail.Get();
            if (recent && !remountAllowed) continue;
            const engine::PathComponent* path = rail->path();
            if (path == nullptr) continue;
            for (const GrindRailChunk& chunk : rail->chunks()) {
                if (!chunk.bounds.Contains(position)) continue;
                // The index i names the segment from vertex i to i + 1, so the last pass reads the
                // vertex at endIndex, which must exist on the path.
                for (int i = chunk.startIndex; i < chunk.endIndex; ++i) {
                    const Vector3 nearest = Corvo::Common::Utility::ExtensionFunctions::NearestPointOnLine(
                        position, path->GetPoint(i), path->GetPoint(i + 1));
                    const Vector3 offset = position - nearest;
                    const float distanceSquared = glm::dot(offset, offset);
                    // Squares are compared to spare a root: 2.9 m gives 8.41 and passes, exactly 3
                    // m gives 9 and does not. On a tie the segment found first stays.
                    if (distanceSquared >= kReach * kReach || distanceSquared >= best) continue;
                    best = distanceSquared;
                    bestRail = rail;
                    bestVertex = i;
                    bestPoint = nearest;
                }
                // Once this rail would take him, its remaining chunks are not searched.
                if (canGrind && bestRail == rail) break;
            }
        }
        // One hover point and one attachment per step, to the nearest segment of them all: the
        // rails passed over on the way to it are never ridden, so nothing is told about them.
        if (bestRail) {
            const float dt = engine::Time::fixedDeltaTime();
            // With a step of 0.02 s the point closes 12 % of the gap each time. Without a previous
            // hover rail there is nothing to glide from, so it starts on the nearest point itself.
            _hoverPoint = _hoverRail ? _hoverPoint + (bestPoint - _hoverPoint) *
                                                         engine::math::Clamp01(dt * kHoverSmoothing)
                                     : bestPoint;
            _hoverRail = bestRail;
            // Attaches at the raw nearest point; the smoothed one serves the prompt and would put
            // him at the wrong distance along the rail.
            if (canGrind) AttachTo(*bestRail, bestVertex, bestPoint);
        }
    }

    // The prompt invites a jump onto a rail he is not on.
    if (!bestRail || grinding()) {
        _railButtonPrompt.reset();
        if (!bestRail) _hoverRail = nullptr;
        return;
    }
    Actor_ButtonPrompt* prompts = _buttonPrompts.Get();
    // Without the prompt sibling no prompt is made, but the hover rail and point above stay up to
    // date.
    if (prompts == nullptr) return;
    if (_railButtonPrompt) {
        _railButtonPrompt->UpdatePosition(_hoverPoint);
        return;
    }
    // Created once and then only moved. The member keeps ownership and the sibling receives a
    // plain pointer, so resetting the member is how this class ends the prompt.
    _railButtonPrompt = std::make_unique<ButtonPrompt>(kPromptTag, ButtonPromptPriorityLevel::GrindRail,
                                                       kJumpButton, _hoverPoint, false, false);
    prompts->AddButtonPrompt(_railButtonPrompt.get());
}

void Actor_RailGrind::AttachTo(GrindRail& rail, int vertex, const Vector3& nearest) {
    // Both events go out before any state changes: their listeners still see grinding() false.
    // Whatever they may alter, the path and the actor, is therefore read only afterwards.
    _grindStartedEvent.Invoke(&rail);
    rail.grindEvent().Invoke();
    const engine::PathComponent* path = rail.path();
    const Actor* owner = actor();
    if (path == nullptr || owner == nullptr) return;  // gone inside a listener
    _currentRail = &rail;
    _riding = true;

    const Vector3 start = path->GetPoint(vertex);
    const float span = glm::distance(start, path->GetPoint(vertex + 1));
    const float startLength = path->GetCumulativeLength(vertex);
    // Two vertices on one spot make a segment of no length: it is attached at its start, where the
    // remapping below would divide by zero.
    _distanceAlongPath =
        span > 0 ? Corvo::Common::Utility::ExtraMath::Map(glm::distance(start, nearest), 0, span, startLength,
                                                          path->GetCumulativeLength(vertex + 1))
                 : startLength;
    // Has to precede the facing test. CheckAttachToRail left the direction pointing straight up,
    // whose x and z are 0, and every attachment would count as reverse.
    UpdateRailPose();

    const Vector3 forward = owner->transform().forward();
    // Only the horizontal parts count, so a slope does not affect the choice. A facing exactly
    // across the rail gives 0 and goes in reverse.
    const float facing = forward.x * _railDirection.x + forward.z * _railDirection.z;
    Actor_Movement* mover = _movement.Get();
    const Vector3 carried = mover ? mover->movementGroup().GetFinalMovement() : Vector3(0, 0, 0);
    const float along = std::fabs(glm::dot(carried, _railDirection));
    _grindingInReverse = facing <= 0;
    // Both speeds are compared without sign, because the new ride may run the other way: 6 m/s
    // carried along the rail against a former -14 gives 14, and the sign then follows the facing.
    const float speed = std::max(along, std::fabs(_currentGrindSpeed));
    _currentGrindSpeed = _grindingInReverse ? -speed : speed;
}

// ---- on a rail ---------------------------------------------------------------------------------------

void Actor_RailGrind::UpdateRailPose() {
    const GrindRail* rail = currentRail();
    const engine::PathComponent* path = rail ? rail->path() : nullptr;
    // With no path the last pose stays, so Dismount can still use the direction when the rail has
    // vanished.
    if (path == nullptr) return;
    _railRotation = path->GetRotationAtDistance(_distanceAlongPath, engine::EndOfPath::Stop);
    _railDirection = path->GetDirectionAtDistance(_distanceAlongPath, engine::EndOfPath::Stop);
}

float Actor_RailGrind::TravelYaw() const {
    const float railYaw = engine::math::EulerAngles(_railRotation).y;
    // The sum is not wrapped into one turn: a rail yaw of 190 gives 370 in reverse.
    return _grindingInReverse ? railYaw + 180 : railYaw;
}

bool Actor_RailGrind::CheckReachEndOfRail() {
    const GrindRail* rail = currentRail();
    const engine::PathComponent* path = rail ? rail->path() : nullptr;
    if (path == nullptr) return false;
    const float length = path->length();
    if (path->isClosedLoop()) {
        // On a loop of length 50, -0.2 becomes 49.8 in reverse and 50.3 becomes 0.3 forward. One
        // lap at most is corrected per call, which relies on a step being shorter than the loop.
        if (_grindingInReverse && _distanceAlongPath < 0) _distanceAlongPath += length;
        if (!_grindingInReverse && _distanceAlongPath > length) _distanceAlongPath -= length;
        return false;
    }
    // A forced rail ends here like any other open rail; its flag blocks only the jump button.
    // Someone who attaches at distance 0 in reverse leaves on the next step.
    const bool atEnd = _grindingInReverse ? _distanceAlongPath <= 0 : _distanceAlongPath >= length;
    if (!atEnd) return false;
    // The launch follows Dismount, so gravity is free again by then, and the parting velocity uses
    // the rail direction of the previous step, the last one computed.
    Dismount();
    if (Actor_Movement* mover = _movement.Get()) mover->Jump(kEndOfRailPower);
    return true;
}

void Actor_RailGrind::AlignCamera() {
    const Actor* owner = actor();
    if (owner == nullptr) return;
    const float dt = engine::Time::fixedDeltaTime();
    if (!_cameraSource) {
        // The request starts at the live camera's pose, so the view glides into the grind from
        // where it is. Without a rig it starts at the origin and is registered nowhere.
        Vector3 position(0, 0, 0);
        engine::Quaternion rotation = engine::math::Identity();
        Actor_Camera2* rig = _cameraRig.Get();
        if (const engine::Camera* camera = rig ? rig->camera() : nullptr) {
            position = camera->transform().position();
            rotation = camera->transform().rotation();
        }
        _cameraSource = CameraSource::Create(CameraPriorityLevel::Grinding, position, rotation, kCameraFov, 0,
                                             false, kCameraTag);
        if (rig) {
            rig->AddCameraSource(_cameraSource);
            _cameraSource->TransitionIn(kCameraFadeSeconds, Corvo::Common::Utility::EaseInOut());
        }
    }
    CameraSource& camera = *_cameraSource;
    // With a step of 0.02 s the camera covers 16 % of the remaining turn and way each time.
    camera.rotation = engine::math::Slerp(camera.rotation, engine::math::Euler(kCameraPitch, TravelYaw(), 0),
                                          dt * kCameraRate);
    const engine::Transform& body = owner->transform();
    // Measured from the body before UpdateCharacterMovement places it for this step.
    const Vector3 aim = body.position() - body.forward() * kCameraBack + Vector3(0, kCameraHeight, 0);
    camera.position = SlerpVectors(camera.position, aim, dt * kCameraRate);
}

void Actor_RailGrind::UpdateCharacterMovement() {
    Actor_Movement* mover = _movement.Get();
    Actor* owner = actor();
    const GrindRail* rail = currentRail();
    const engine::PathComponent* path = rail ? rail->path() : nullptr;
    if (mover == nullptr || owner == nullptr || path == nullptr) return;
    // Cleared on every step of the ride, so no fall speed from before it is left when he leaves
    // the rail.
    if (CustomCharacterController* controller = mover->customCharacterController())
        controller->SetFallSpeed(0);
    // The override carries no velocity while he rides, since his position is set directly below.
    // Dismount later writes the rail's velocity into this same request.
    if (!_movementSource) {
        _movementSource =
            std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::RailGrind,
                                             MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
    }
    if (!_gravityFreeze) {
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    // Placed, not moved: he blends onto the rail over the first quarter second, then rides its point.
    const Vector3 onRail = path->GetPointAtDistance(_distanceAlongPath, engine::EndOfPath::Stop);
    // At 0.1 s the blend is 0.4, at 0.25 s it reaches 1 and the clamp holds it there. The start
    // point stays fixed during the ride, while the rail point keeps moving.
    const float blend = engine::math::Clamp01(_timeSpentGrinding * kBlendOnRate);
    owner->transform().SetPosition(_lastPositionOnGround + (onRail - _lastPositionOnGround) * blend);
}

void Actor_RailGrind::AlignPlayer() {
    Actor_Movement* mover = _movement.Get();
    if (mover == nullptr) return;
    const float yaw = TravelYaw();
    // Later steps update the existing request and turn the input yaw with it; the step that
    // creates the request leaves the input yaw alone.
    if (_rotationSource) {
        _rotationSource->SetRotation(yaw);
        mover->AlignInputYaw(yaw);
        return;
    }
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::RailGrind, kTag, kYawSmoothing);
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

// ---- leaving ------------------------------------------------------------------------------------------

void Actor_RailGrind::Dismount() {
    // Guards the ride's bookkeeping, so repeated calls raise grindEndedEvent once per ride. The
    // rail may be null here if it was destroyed, and the listeners then receive null.
    if (_riding) {
        GrindRail* rail = currentRail();
        _lastLastGrindRail = _lastGrindRail;
        _lastGrindRail = rail;
        // The sign of the speed turns the direction for a reverse ride: (1, 0, 0) at -12 gives
        // (-12, 0, 0).
        if (_movementSource) _movementSource->SetMovement(_railDirection * _currentGrindSpeed);
        _distanceAlongPath = 0;
        _timeSinceGrinding = 0;
        // Cleared before the event, so a listener that calls Dismount again does not start a
        // second round. The current rail is cleared only after it, so listeners can still query
        // it.
        _riding = false;
        _grindEndedEvent.Invoke(rail);
        _currentRail = nullptr;
    }
    _gravityFreeze.reset();
    // Moving the pointer out empties the member: a new ride makes its own camera request while
    // this one fades, and a second call finds nothing to fade.
    if (std::shared_ptr<CameraSource> camera = std::move(_cameraSource))
        camera->TransitionOut(kCameraFadeSeconds, Corvo::Common::Utility::EaseInOut());
}

// Runs on every railless step, where resetting empty pointers does nothing. The movement and yaw
// requests outlive Dismount and end here.
void Actor_RailGrind::CleanUpMovementSources() {
    _rotationSource.reset();
    _movementSource.reset();
    _gravityFreeze.reset();
}

// Dismount goes first to close the ride and raise its event. The clean-up then takes the movement
// request away at once, so a cancelled ride passes on no rail velocity and gets no launch.
void Actor_RailGrind::EndEverything() {
    Dismount();
    CleanUpMovementSources();
    _railButtonPrompt.reset();
}

void Actor_RailGrind::DieReceived(DamageInfo /*damageInfo*/) {
    EndEverything();
}

void Actor_RailGrind::MissionQuitReceived(MissionData* /*mission*/) {
    EndEverything();
}
