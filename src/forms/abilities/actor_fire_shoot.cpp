/*
 * Drives a held stream of fire with its stance, camera, target choice and button prompt.
 * UpdateBehaviour switches between shooting and idle on two timers, calling Aim while shooting and
 * Burn once the prewarm is over. Pitch is set in _targetPitchRotation by the first target and the
 * stick, then smoothed into _currentPitchRotation, which the pivots, the backbone and the camera's
 * position follow. The searches share two scratch lists: a loop over _hits may call Visible, which
 * fills _rayHits, but must not start another overlap.
 */
#include "forms/abilities/actor_fire_shoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/flammable_enemy.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/utility/ease_curve.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/stats.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "ui/options/settings.h"

using Corvo::Common::Utility::ExtraMath;

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
constexpr float kCameraFadeIn = 0.5f;    // seconds
constexpr float kCameraFadeOut = 0.25f;  // seconds
constexpr float kPitchSmoothing = 0.1f;  // seconds
constexpr float kTurningSmoothing = 0.1f;
constexpr float kCameraFollow = 10;  // per second, of the remaining way
constexpr float kCameraUp = 2;       // metres above the actor
constexpr float kCameraBack = 4;     // metres behind him
constexpr float kTargetPitchScale = 0.9f;
constexpr float kScoreNear = 1, kScoreFar = 5;  // metres from the point ahead
constexpr int kTypicalHits = 32;

// Searches the parents too, so a collider on a child object still leads to its actor.
Actor* ActorOf(const engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<Actor>();
}

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------------

engine::Transform& Actor_FireShoot::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

engine::Vector3 Actor_FireShoot::HeadPoint() const {
    return ActorTransform().position() + engine::Vector3(0, kHeadHeight, 0);
}

float Actor_FireShoot::ActorYaw() const {
    return engine::math::YawOf(ActorTransform().forward());
}

// Swings the offset, 2 m up and 4 m back, about the actor's right axis by half the pitch: a pitch
// of 40 moves the camera through 20 degrees.
engine::Vector3 Actor_FireShoot::CameraOffsetPosition(float pitch) const {
    const engine::Transform& body = ActorTransform();
    const engine::Vector3 offset = engine::Vector3(0, kCameraUp, 0) - body.forward() * kCameraBack;
    return body.position() + engine::math::AngleAxis(pitch * 0.5f, body.right()) * offset;
}

// Casts from the target to the head and passes when each "Ground" hit is the target's own
// collider; no hits pass too. The exception for its own collider matters because the target may
// itself be on that layer and the ray can start inside it.
bool Actor_FireShoot::Visible(const engine::Vector3& from, const engine::Collider* own, bool ignoreTriggers) {
    const engine::Vector3 to = HeadPoint();
    const float distance = glm::distance(from, to);
    // Coinciding points would give the ray no direction, and nothing can stand between them.
    if (distance <= 0) return true;
    engine::Physics::RaycastAll(from, to - from, _rayHits, distance, _groundMask,
                                ignoreTriggers ? engine::QueryTriggerInteraction::Ignore
                                               : engine::QueryTriggerInteraction::UseGlobal);
    return std::all_of(_rayHits.begin(), _rayHits.end(),
                       [own](const engine::RaycastHit& hit) { return hit.collider == own; });
}

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_FireShoot::kShootGate = [] {
    using enum GateState;
    return Gate({InCutscene, SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting,
                 FlameBoosting, Interacting, Attacking});
}();

bool Actor_FireShoot::CanShoot() const {
    // An actor without a mover skips the ground check and is judged by the gate alone.
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    return GateAllows(kShootGate);
}

// ---- Starting and stopping ------------------------------------------------------------------------

void Actor_FireShoot::StartShooting() {
    // When the button is held through the cooldown, this runs before UpdateBehaviour gets to drop
    // the last stance, so the old requests can still be there.
    DestroyStance();
    if (Actor_Movement* mover = _movement.Get()) {
        _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                           MovementPriorityLevel::FireShoot,
                                                           MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        // The stance starts on the camera's yaw, or on the actor's own without a rotator. A target
        // found below replaces it.
        float yaw = ActorYaw();
        if (const Actor_Camera2* rig = _camera.Get())
            if (const engine::Transform* rotator = rig->yawRotator()) yaw = rotator->eulerAngles().y;
        _rotationSource =
            std::make_unique<RotationSource>(yaw, RotationPriorityLevel::FireShoot, kTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        _currentTarget = FindTarget();
        if (const Flammable* target = _currentTarget.Get()) {
            const engine::Vector3 delta = target->GetTargetPosition() - ActorTransform().position();
            _rotationSource->SetRotation(engine::math::YawOf(delta));
            const float horizontal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
            // Angle from the vertical: level is 90, straight up 0.
            const float fromVertical = std::atan2(horizontal, delta.y) * engine::math::kRad2Deg;
            // Negative pitch points up. A target 4 m away and 3 m above the actor's position is
            // 53.1 degrees from the vertical, which gives (53.1 - 90) * 0.9, about -33.2.
            _targetPitchRotation = (fromVertical - 90) * kTargetPitchScale;
        }
    }

    // StopShooting normally has let go of the old source already; this fades it out when a start
    // comes on top of a running stream.
    if (_cameraSource) _cameraSource->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
    const engine::Quaternion rotation = engine::math::Euler(_targetPitchRotation, ActorYaw(), 0);
    _cameraSource =
        CameraSource::Create(CameraPriorityLevel::FireShoot, CameraOffsetPosition(_currentPitchRotation),
                             rotation, kCameraFov, 0, true, kCameraTag);
    if (Actor_Camera2* rig = _camera.Get()) rig->AddCameraSource(_cameraSource);
    _cameraSource->TransitionIn(kCameraFadeIn, Corvo::Common::Utility::EaseInOut());

    _timeShooting = 0;
    _shooting = true;
    _prewarming = true;
    // Invoked last, so listeners find the flags, timer and camera already set for the new stream.
    _startPrewarmEvent.Invoke();
}

// Leaves the movement and yaw requests in place: UpdateBehaviour drops them after the cooldown, so
// he keeps his stance a little longer than the fire. Calling it while idle is allowed and restarts
// the cooldown.
void Actor_FireShoot::StopShooting() {
    if (_cameraSource) {
        _cameraSource->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
        _cameraSource.reset();  // the fade holds it until it ends
    }
    _shooting = false;
    _prewarming = false;
    _timeSinceShooting = 0;
}

void Actor_FireShoot::DestroyStance() {
    _movementSource.reset();
    _rotationSource.reset();
}

void Actor_FireShoot::CleanButtonPrompt() {
    _fireShootButtonPrompt.reset();
}

// Handles a failed mission as well as a quit one; both events are bound to it.
void Actor_FireShoot::MissionQuitReceived(MissionData*) {
    StopShooting();
}

// ---- Targets --------------------------------------------------------------------------------------

Flammable* Actor_FireShoot::FindTarget() {
    // A locked-on flammable enemy wins outright, without the range, sight and IsValidTarget checks
    // of the search below. A lock on anything else falls through to that search.
    if (const Actor_Targeting* lockOn = _targeting.Get(); lockOn && lockOn->targeting()) {
        const AttackTarget* target = lockOn->currentTarget();
        const Actor* owner = target->actor();
        const engine::GameObject& object = owner ? owner->gameObject() : target->gameObject();
        if (Flammable_Enemy* enemy = object.GetComponent<Flammable_Enemy>()) return enemy;
    }
    const engine::Vector3 head = HeadPoint();
    const engine::Transform& body = ActorTransform();
    // Distances are measured from a point 1 m in front of him, which favours what lies ahead over
    // what lies equally near behind.
    const engine::Vector3 ahead = body.position() + body.forward();
    const float yaw = ActorYaw();
    engine::Physics::OverlapSphere(head, kSearchRadius, _hits, _searchMask);
    Flammable* best = nullptr;
    float bestScore = 0;  // a score of 0 or less never wins
    for (engine::Collider* collider : _hits) {
        Flammable* flammable = collider->gameObject().GetComponent<Flammable>();
        if (!flammable || !flammable->IsValidTarget()) continue;
        if (!Visible(collider->bounds().center, collider, false)) continue;
        const engine::Vector3 position = flammable->transform().position();
        const float angle =
            std::fabs(engine::math::DeltaAngle(yaw, engine::math::YawOf(position - body.position())));
        // Nearness gives 1 down to 0.1 and facing gives 1 down to 0. A target 3 m from the point
        // and 90 degrees off scores 0.55 + 0.5 = 1.05, and loses to one 5 m off but dead ahead at
        // 0.1 + 1 = 1.1.
        const float score = ExtraMath::Map(glm::distance(position, ahead), kScoreNear, kScoreFar, 1, 0.1f) +
                            ExtraMath::Map(angle, 0, 180, 1, 0);
        if (score > bestScore) {  // an equal later score keeps the earlier one
            bestScore = score;
            best = flammable;
        }
    }
    return best;
}

// Takes the first visible match in the order the overlap returns, not the best one. Enemies are
// passed over, so the prompt marks other flammable things, while FindTarget accepts both.
Flammable* Actor_FireShoot::FindPromptTarget() {
    engine::Physics::OverlapSphere(HeadPoint(), kSearchRadius, _hits, _searchMask);
    for (engine::Collider* collider : _hits) {
        Flammable* flammable = collider->gameObject().GetComponent<Flammable>();
        if (!flammable || !flammable->IsValidTarget() || dynamic_cast<Flammable_Enemy*>(flammable)) continue;
        if (Visible(flammable->transform().position(), collider, false)) return flammable;
    }
    return nullptr;
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_FireShoot::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const bool held = character && character->alienAbility2.down();

    if (_shooting) {
        _timeSinceShooting = 0;
        _timeShooting = std::min(_timeShooting + dt, kTimerCap);
        // The start event fires once per stream, on the first frame past kPrewarmTime, because the
        // flag that guards it falls in the same step.
        if (_timeShooting > kPrewarmTime) {
            if (_prewarming) {
                _prewarming = false;
                _startFireShootEvent.Invoke();
            }
        } else {
            _prewarming = true;
        }
        // Letting go early does not cut the stream short: it runs on until kMinimumShot has
        // passed. Losing CanShoot, by leaving the ground for instance, ends it at once.
        if ((_timeShooting > kMinimumShot && !held) || !CanShoot()) StopShooting();
    } else {
        _prewarming = false;
        _timeShooting = 0;
        _timeSinceShooting = std::min(_timeSinceShooting + dt, kTimerCap);
        // Tests the held state, not a fresh press, so holding the button through the cooldown
        // starts the next stream by itself.
        if (held && CanShoot() && _timeSinceShooting > kCooldown) {
            // The prompt has to hear of the press now, since CleanButtonPrompt deletes it further
            // down in this same frame.
            if (_fireShootButtonPrompt) _fireShootButtonPrompt->ButtonPressed();
            StartShooting();
        }
    }

    // Tested afresh because the block above may have changed it. A stream begun this frame already
    // aims, though it is still prewarming and does not burn; one that just ended goes straight to
    // the idle branch.
    if (_shooting) {
        Aim(dt);
        if (!_prewarming) Burn(dt);
        CleanButtonPrompt();
    } else {
        _targetPitchRotation = 0;
        _turning = engine::math::SmoothDamp(_turning, 0, _turningVelocity, kTurningSmoothing, kUnlimited, dt);
        // Ends the stance StopShooting left behind. He cannot walk off before this, even with the
        // button released.
        if (_timeSinceShooting > kCooldown) DestroyStance();
        UpdatePrompt();
    }

    // Runs in both states, so after a stream the pitch eases back to the 0 set above instead of
    // snapping.
    _currentPitchRotation = engine::math::SmoothDampAngle(
        _currentPitchRotation, _targetPitchRotation, _pitchRotationVelocity, kPitchSmoothing, kUnlimited, dt);
    // The camera's rotator sits 10 degrees beyond the pivot: at a pitch of -20 it is turned to
    // -10.
    if (engine::GameObject* rotator = _cameraPitchRotator.Get())
        rotator->transform().SetLocalRotation(engine::math::Euler(_currentPitchRotation + 10, 0, 0));
    if (engine::GameObject* pivot = _pivot.Get())
        pivot->transform().SetLocalRotation(engine::math::Euler(_currentPitchRotation, 0, 0));
}

void Actor_FireShoot::Aim(float dt) {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    engine::Vector2 stick(0, 0);
    engine::Vector2 mouse(0, 0);
    if (character) {
        // He stands still while shooting, so the move stick is free to aim. It takes precedence
        // past kStickThreshold, and the camera stick serves otherwise; the mouse is added on top
        // of either.
        stick = glm::length(character->moveAxis.axis()) > kStickThreshold
                    ? character->moveAxis.axis()
                    : character->joystickCameraAxis.axis();
        mouse = character->mouseCameraAxis;
    }
    // Sensitivity 0 to 4 becomes a factor of 0.2 to 1, so the middle setting of 2 gives 0.6 and
    // the lowest still turns.
    const float k = ExtraMath::Map(static_cast<float>(Settings::cameraSensitivity()), 0, 4, 0.2f, 1);
    // Pitch input waits for kAimDelay, so the pitch StartShooting took from its target is not
    // disturbed straight away.
    if (_timeShooting > kAimDelay) {
        // Subtracted because negative pitch is up, as in StartShooting: a positive stick y raises
        // the stream.
        _targetPitchRotation -= k * stick.y * _pitchSpeed * dt;
        _targetPitchRotation -= kMouseFactor * k * mouse.y * _pitchSpeed * dt;
    }
    // Applied during the prewarm too, so a steep pitch taken from the first target is brought into
    // range in the frame the stream starts.
    _targetPitchRotation = std::clamp(_targetPitchRotation, kMinPitch, kMaxPitch);
    // Yaw stays on the target or camera heading until the fire comes out.
    if (_prewarming) return;
    if (RotationSource* yaw = _rotationSource.get()) {
        // Adds to the requested yaw, not to the actor's present one, so the smoothed turn lagging
        // behind does not swallow input.
        yaw->SetRotation(yaw->rotation() + k * stick.x * _yawSpeed * dt +
                         kMouseFactor * k * mouse.x * _yawSpeed * dt);
        if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(yaw->rotation());
    }
    _turning = engine::math::SmoothDamp(_turning, stick.x + kMouseFactor * mouse.x, _turningVelocity,
                                        kTurningSmoothing, kUnlimited, dt);
}

void Actor_FireShoot::Burn(float dt) {
    const engine::BoxCollider* box = _overlapBox.Get();
    if (!box) return;
    const engine::Transform& volume = box->transform();
    // The overlap takes half extents: a box of size (2, 2, 6) is passed as (1, 1, 3).
    engine::Physics::OverlapBox(volume.position(), box->size() * 0.5f, _hits, volume.rotation(), _searchMask);
    const Actor* self = actor();
    const bool friendlyFire = Multiplayer::canAttackEachOther();
    for (engine::Collider* collider : _hits) {
        // Triggers are ignored in this sight test, unlike in the two target searches, so a trigger
        // volume on the "Ground" layer does not keep the fire off.
        if (Flammable* flammable = collider->gameObject().GetComponent<Flammable>();
            flammable && flammable->IsValidTarget() && Visible(collider->bounds().center, collider, true))
            flammable->SetOnFire();
        if (!friendlyFire) continue;
        const Actor* other = ActorOf(*collider);
        // Spares the shooter himself and any actor that is not a player.
        if (!other || other == self || !other->GetBehaviour<Actor_Player>()) continue;
        if (Actor_HealthAndDeath* health = other->GetBehaviour<Actor_HealthAndDeath>()) {
            const float maxPower = static_cast<float>(Stats::GetMaxStatValue(StatType::Power));
            // Damage runs from 1 per second at no power to 3 at full power. Half power costs 2 per
            // second, or 0.04 in a frame of 0.02 s.
            health->ChangeHealth(-ExtraMath::Map(static_cast<float>(Stats::power()), 0, maxPower, 1, 3) * dt);
        }
    }
}

void Actor_FireShoot::UpdatePrompt() {
    Actor_ButtonPrompt* prompts = _buttonPrompt.Get();
    // No target is sought without a prompt behaviour, so a target found here also proves that
    // prompts is not null below.
    const Flammable* target = prompts && CanShoot() ? FindPromptTarget() : nullptr;
    if (!target) {
        CleanButtonPrompt();
        return;
    }
    const engine::Vector3 position = target->transform().TransformPoint(target->buttonPromptOffset());
    // An existing prompt is moved, not rebuilt, even when the target has changed to another
    // object.
    if (_fireShootButtonPrompt) {
        _fireShootButtonPrompt->UpdatePosition(position);
        return;
    }
    _fireShootButtonPrompt = std::make_unique<ButtonPrompt>(kPromptTag, ButtonPromptPriorityLevel::FireShoot,
                                                            kButton, position, false, false);
    // The prompt stays owned here and is lent to the behaviour, so resetting
    // _fireShootButtonPrompt is how it is taken away.
    prompts->AddButtonPrompt(_fireShootButtonPrompt.get());
}

void Actor_FireShoot::LateUpdateBehaviour() {
    engine::GameObject* backbone = _backbone.Get();
    if (!backbone) return;
    // The pitch as a world-space turn about the actor's own right axis, on top of the animated pose.
    const engine::Vector3 euler = ActorTransform().TransformDirection({_currentPitchRotation, 0, 0});
    // Multiplies onto whatever rotation the bone has now, so it relies on the animation writing
    // the pose anew each frame; otherwise the turn would pile up.
    backbone->transform().SetRotation(engine::math::Euler(euler) * backbone->transform().rotation());
}

void Actor_FireShoot::FixedUpdateBehaviour() {
    // StopShooting lets go of the source, so a camera that is fading out is no longer moved from
    // here.
    if (!_shooting || !_cameraSource) return;
    const float step = engine::Time::fixedDeltaTime();
    // Each step covers a share of the remaining way: 10 * 0.02 = 0.2 at a step of 0.02 s. The
    // clamp keeps steps longer than 0.1 s from overshooting.
    _cameraSource->position = glm::mix(_cameraSource->position, CameraOffsetPosition(_currentPitchRotation),
                                       engine::math::Clamp01(kCameraFollow * step));
    _cameraSource->rotation = engine::math::Slerp(
        _cameraSource->rotation, engine::math::Euler(_targetPitchRotation * 0.5f, ActorYaw(), 0),
        kCameraFollow * step);
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_FireShoot::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _searchMask = engine::LayerMask::GetMask("Ground", "Actor");
    // Sight is tested against "Ground" alone, so actors do not block it, while the searches also
    // take in "Actor".
    _groundMask = engine::LayerMask::GetMask("Ground");
    _hits.reserve(kTypicalHits);
    _rayHits.reserve(kTypicalHits);
    _prewarming = false;
    _timeShooting = 0;
    _timeSinceShooting = 10;
    StopShooting();  // so the first stream waits its cooldown too
}

void Actor_FireShoot::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _camera = GetBehaviour<Actor_Camera2>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
    _targeting = GetBehaviour<Actor_Targeting>();
    Missions::missionQuitEvent().AddListener(this, &Actor_FireShoot::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_FireShoot::MissionQuitReceived);
}

// The stance is dropped here directly, since no later UpdateBehaviour can be counted on to do it
// after the cooldown.
void Actor_FireShoot::TerminateBehaviour() {
    StopShooting();
    DestroyStance();
    CleanButtonPrompt();
}

void Actor_FireShoot::SetOverlapBox(engine::BoxCollider* box) {
    _overlapBox = box;
}
