/*
 * Carries an actor along a grapple line to a point, or pulls the enemy that bears the point over
 * to him. While idle, each update picks a point, places its prompt and tests the button; a press
 * starts a coroutine that shoots the line, latches, then flies or pulls until arrival or timeout.
 * The movement, gravity and yaw requests are owned here and lent to the movers as raw pointers;
 * Finish and CancelGrapple both release them through CleanUp. _grappleNumber ties the coroutine to
 * its grapple: a cancel moves it on, and the coroutine stops once its own copy no longer matches.
 * A further group of methods handles held aiming at a point.
 */
#include "player/traversal/actor_grapple.h"

#include <cmath>
#include <limits>
#include <utility>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_ai_warper.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_movement_hover.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "player/traversal/grapple_zone.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "ui/options/settings.h"

using Corvo::Common::Utility::ExtraMath;
using engine::Vector3;

namespace {

// Used for choosing and switching points only; the length of the flight itself is measured from
// ActorPosition without this lift.
constexpr float kAimHeight = 1;              // metres above the feet from which a point's range is measured
constexpr float kMaxCentreOffset = 1;        // viewport units from the centre beyond which a point is skipped
constexpr float kShortestDirection = 1e-5f;  // metres: a shorter way has no direction
// Metres: a grapple from nearer than this has nowhere to go and ends at once (its progress would
// divide by the zero distance).
constexpr float kNoDistance = 1e-4f;

// Gives a unit vector, or zero when the two places all but coincide. The zero keeps a division by
// nothing out of the velocities: a mover on top of its goal gets no push instead of an invalid
// one.
Vector3 DirectionTo(const Vector3& from, const Vector3& to) {
    const Vector3 way = to - from;
    const float length = glm::length(way);
    return length < kShortestDirection ? Vector3(0, 0, 0) : way / length;
}

// A pulled enemy of the warper kind that is in the middle of a warp.
bool Warping(const Actor* pulled) {
    const Actor_Enemy* enemy = pulled ? pulled->GetBehaviour<Actor_Enemy>() : nullptr;
    if (enemy == nullptr || enemy->enemyType() != EnemyType::Warper) return false;
    const Actor_EnemyAI_Warper* warper = pulled->GetBehaviour<Actor_EnemyAI_Warper>();
    return warper && warper->warping();
}

}  // namespace

Actor_Grapple::Actor_Grapple() = default;
Actor_Grapple::~Actor_Grapple() = default;

// ---- authoring -------------------------------------------------------------------------------------

void Actor_Grapple::SetDistances(float minDistance, float maxDistance) {
    // Both bounds are exclusive in ViewportIfInReach, so equal bounds leave no point in reach, and
    // the range term of the score is never mapped over a span of zero.
    _minDistance = minDistance;
    _maxDistance = maxDistance;
}

// Keeps the game object, not the transform. With none set, HandPosition falls back to the actor's
// own position.
void Actor_Grapple::SetHand(engine::Transform* hand) {
    _hand = hand ? &hand->gameObject() : nullptr;
}

void Actor_Grapple::SetAimPitchPivot(engine::Transform* pivot) {
    _aimPitchPivot = pivot ? &pivot->gameObject() : nullptr;
}

// The line has two positions, the hand at 0 and the far end at 1, which SetLinePoints relies on.
// It stays hidden until a grapple shoots.
void Actor_Grapple::SetLine(engine::LineRenderer* line) {
    _line = line;
    if (line) {
        line->SetPositionCount(2);
        line->SetEnabled(false);
    }
}

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_Grapple::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _attack = GetBehaviour<Actor_Attack>();
    _camera = GetBehaviour<Actor_Camera2>();
    _triggerObjects = GetBehaviour<Actor_TriggerObjects>();
    _buttonPrompts = GetBehaviour<Actor_ButtonPrompt>();
    _health = GetBehaviour<Actor_HealthAndDeath>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();

    // Typed events ignore a repeat subscription, so running this again after a form change adds nothing.
    Missions::missionQuitEvent().AddListener(this, &Actor_Grapple::MissionQuitReceived);
    // Failing a mission and quitting one share a single handler.
    Missions::missionFailEvent().AddListener(this, &Actor_Grapple::MissionQuitReceived);
    if (Actor_HealthAndDeath* health = _health.Get())
        health->dieEvent().AddListener(this, &Actor_Grapple::DieReceived);
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &Actor_Grapple::TetherReceived);
    // A flight or pull carried on across a teleport would drag him back toward the point, or the
    // enemy to where he was.
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &Actor_Grapple::TeleportReceived);
        teleport->teleportEndEvent().AddListener(this, &Actor_Grapple::TeleportReceived);
    }
}

void Actor_Grapple::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    if (_currentState != GrappleState::Chilling) return;
    // The return above stops this clock during a grapple. GrappleRoutine zeroes it at the start,
    // so the repeat lock is counted from when he is idle again, not from the button press.
    _timeSinceGrapple =
        engine::math::MoveTowards(_timeSinceGrapple, kTimeSinceGrappleCap, engine::Time::deltaTime());
    GrapplingPoint* best = GetBestGrapplingPoint();
    // Raised before the field below is set, so _currentGrapplingPoint still holds the former point
    // while the listeners run. Losing the target raises nothing.
    if (best && best != _currentGrapplingPoint.Get()) _newGrappleTargetEvent.Invoke(best);
    _currentGrapplingPoint = best;
    // The prompt has to be placed before the button is tested: a grapple that starts in
    // CheckGrapple removes it in its clean-up. In the opposite order the prompt would be put back
    // over a running grapple.
    UpdateButtonPrompt();
    CheckGrapple();
    // Follows the camera while idle, so that an aim begins from the pitch he is already looking
    // at.
    if (const engine::Camera* camera = GameCamera()) _targetPitch = camera->transform().localEulerAngles().x;
}

void Actor_Grapple::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    CancelGrapple();
}

void Actor_Grapple::DieReceived(DamageInfo /*damageInfo*/) {
    CancelGrapple();
}

// ---- choosing a point --------------------------------------------------------------------------------

GrapplingPoint* Actor_Grapple::GetBestGrapplingPoint() const {
    // The lock concerns only the point last finished with; other points can be grappled straight
    // away.
    const bool repeatLocked = _timeSinceGrapple <= kRepeatLockSeconds;
    const GrapplingPoint* mostRecent = _mostRecentGrapplingPoint.Get();
    const Actor* owner = actor();

    // A zone the actor stands in decides, even when it hands out none; one that hands out the point
    // just grappled, inside the repeat lock, lets the next zone decide.
    if (const Actor_TriggerObjects* volumes = _triggerObjects.Get())
        for (const engine::Ref<TriggerObject>& volume : volumes->currentObjects())
            if (const auto* zone = dynamic_cast<const GrappleZone*>(volume.Get())) {
                GrapplingPoint* point = zone->GetGrapplingPoint(owner);
                if (point != mostRecent || !repeatLocked) return point;
            }

    const engine::Camera* camera = GameCamera();
    if (camera == nullptr) return nullptr;
    const Vector3 from = ActorPosition() + Vector3(0, kAimHeight, 0);
    GrapplingPoint* best = nullptr;
    float bestScore = -1;
    for (GrapplingPoint* point : GrapplingPoint::grapplingPoints()) {
        const std::optional<Vector3> viewport = ViewportIfInReach(*point, *camera, from);
        if (!viewport) continue;
        if (point == mostRecent && repeatLocked) continue;
        const float range = glm::distance(from, point->transform().position());
        const float centreOffset =
            glm::distance(engine::Vector2(viewport->x, viewport->y), engine::Vector2(0.5f, 0.5f));
        // The mean of two terms, each 1 at its best: nearness to the middle of the view and
        // nearness to the actor. A point dead centre and halfway between the two distances scores
        // (1 + 0.5) / 2 = 0.75, and beats one at the same range further off centre.
        const float score = (ExtraMath::Map(centreOffset, 0, kCentreTermReach, 1, 0) +
                             ExtraMath::Map(range, _minDistance, _maxDistance, 1, 0)) /
                            2;
        // The strict comparison keeps the earlier point in the list when two score the same.
        if (score > bestScore) {
            bestScore = score;
            best = point;
        }
    }
    return best;
}

// The one test of reach, shared by the choice of the best point and by the switch with the stick,
// so both agree on which points count. The viewport position is returned to spare the caller a
// second projection.
std::optional<Vector3> Actor_Grapple::ViewportIfInReach(const GrapplingPoint& point,
                                                        const engine::Camera& camera,
                                                        const Vector3& from) const {
    const Vector3 position = point.transform().position();
    const Vector3 viewport = camera.WorldToViewportPoint(position);
    // A z of zero or less means the point lies in or behind the camera plane, where x and y would
    // still give a plausible but mirrored place on the screen.
    if (!(viewport.z > 0)) return std::nullopt;
    const float range = glm::distance(from, position);
    if (!(_minDistance < range && range < _maxDistance)) return std::nullopt;
    // The middle of the view is (0.5, 0.5) and its edges are at 0 and 1, so points somewhat off
    // screen still pass: one at (1.4, 0.5) is 0.9 from the centre and is kept, one at (1.6, 0.5)
    // is 1.1 away and is skipped.
    if (glm::distance(engine::Vector2(viewport.x, viewport.y), engine::Vector2(0.5f, 0.5f)) >
        kMaxCentreOffset)
        return std::nullopt;
    return viewport;
}

const engine::Camera* Actor_Grapple::GameCamera() const {
    const Actor_Camera2* rig = _camera.Get();
    return rig ? rig->camera() : nullptr;
}

// One prompt serves successive points: it is created for the first and then only moved. It is
// dropped when no point is left.
void Actor_Grapple::UpdateButtonPrompt() {
    Actor_ButtonPrompt* prompts = _buttonPrompts.Get();
    if (prompts == nullptr) return;
    const GrapplingPoint* point = _currentGrapplingPoint.Get();
    if (point == nullptr) {
        CleanButtonPrompt();
        return;
    }
    const Vector3 position = point->transform().position();
    if (_grappleButtonPrompt) {
        _grappleButtonPrompt->UpdatePosition(position);
        return;
    }
    _grappleButtonPrompt = std::make_unique<ButtonPrompt>(kTag, ButtonPromptPriorityLevel::Grapple, kButton,
                                                          position, false, true);
    prompts->AddButtonPrompt(_grappleButtonPrompt.get());
}

// ---- the grapple -------------------------------------------------------------------------------------

constinit const Gate Actor_Grapple::kGrappleGate = [] {
    using enum GateState;
    // constinit makes the gate a compile-time constant, so it is ready before any static
    // initialiser could read it.
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Overloading,
                 Interacting, Attacking});
}();

void Actor_Grapple::CheckGrapple() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character == nullptr || !character->alienAbility1.onDown() || !CanGrapple()) return;
    GrapplingPoint* point = _currentGrapplingPoint.Get();
    // A press without a point starts nothing, but still frees whatever requests are held and
    // returns the state to idle.
    if (point == nullptr) {
        _currentState = GrappleState::Chilling;
        CleanUp();
        return;
    }
    _currentState = GrappleState::Grappling;
    _timeHolding = 0;
    _holdBreak = false;
    _grappling = true;
    // Raised before the routine starts, because the routine copies the number in its first step,
    // which runs inside StartRoutine.
    const uint32_t number = ++_grappleNumber;
    const engine::RoutineHandle started = StartRoutine(GrappleRoutine(point));
    // A grapple that ended inside its first step (no mover, nowhere to go, a listener's cancel)
    // leaves nothing to hold.
    if (number == _grappleNumber && _grappling) _grappleRoutine = started;
}

engine::Routine Actor_Grapple::GrappleRoutine(engine::Ref<GrapplingPoint> point) {
    // The copy is compared after each event and each wait, since either can let a cancel in. From
    // then on the shared fields may belong to a newer grapple, so the routine leaves without
    // touching them.
    const uint32_t number = _grappleNumber;
    const auto cancelled = [this, number] { return number != _grappleNumber; };

    // Start.
    _shootGrappleEvent.Invoke(point.Get());
    if (cancelled()) co_return;
    // The point is looked up afresh at each stage, because it can be destroyed while the grapple
    // runs.
    if (GrapplingPoint* live = point.Get()) live->gotGrappledEvent().Invoke();
    if (cancelled()) co_return;
    _timeSinceGrapple = 0;
    // Clears the prompt and any requests left by a held aim before this grapple makes its own.
    CleanUp();
    if (Actor_Attack* attack = _attack.Get()) attack->CancelCurrentAttack();
    if (cancelled()) co_return;
    Actor_Movement* mover = _movement.Get();
    if (mover == nullptr || point.Get() == nullptr) {
        Finish(point.Get());
        co_return;
    }

    Vector3 grapplePosition = point->OffsetPosition();
    // Measured once and kept as the full length of the flight: progress and the timeout both rest
    // on it, even if the point moves later.
    const float grappleDistance = glm::distance(ActorPosition(), grapplePosition);
    if (grappleDistance < kNoDistance) {
        Finish(point.Get());
        co_return;
    }
    // The velocity starts at zero and is changed only in the fly stage. In a pull it stays zero to
    // the end, so this request holds the hero in place while the enemy comes.
    _grappleMovementSource =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Grapple,
                                         MovementSource::MotionType::Override, kTag);
    _grappleGravityFreeze = std::make_unique<GravityFreeze>(kTag);
    _grappleRotationSource =
        std::make_unique<RotationSource>(engine::math::YawOf(grapplePosition - ActorPosition()),
                                         RotationPriorityLevel::Grapple, kTag, kYawSmoothing);
    mover->movementGroup().AddMovementSource(_grappleMovementSource.get());
    mover->gravityFreezeGroup().AddGravityFreeze(_grappleGravityFreeze.get());
    mover->yawRotationGroup().AddRotationSource(_grappleRotationSource.get());
    ShowLine(true);

    // Shoot: the line reaches the point half way through.
    float timer = 0;
    // The stage lasts 1 / kShootRate seconds. The line's end runs at double pace: at timer 0.25 it
    // is halfway, at 0.5 it touches the point, and for the rest it stays there. The first pass
    // sets both line positions before the first wait, so the line just shown has no stale ends.
    while (timer < 1) {
        timer += engine::Time::deltaTime() * kShootRate;
        const Vector3 hand = HandPosition();
        // If the point has gone, the line shrinks to the hand; the check after the latch then ends
        // the grapple.
        const Vector3 target = point ? point->transform().position() : hand;
        SetLinePoints(hand + (target - hand) * engine::math::Clamp01(timer * 2));
        co_await engine::NextFrame{};
        if (cancelled()) co_return;
    }

    // Latch.
    _grappleLatchOnAndPullEvent.Invoke();
    if (cancelled()) co_return;
    // A speed of zero would never arrive: such a grapple ends at the first step.
    float timeout = _speed > 0 ? grappleDistance / _speed * kTimeoutFactor : 0;
    GrapplingPoint* latched = point.Get();
    if (latched == nullptr) {
        Finish(nullptr);
        co_return;
    }

    if (latched->grapplePointType() == GrapplingPoint::GrapplePointType::ZipToPoint) {
        // Fly.
        while (true) {
            GrapplingPoint* target = point.Get();
            const Actor* owner = actor();
            if (target == nullptr || owner == nullptr) break;
            const Vector3 at = ActorPosition();
            // Direction and progress use the place the point had on the previous pass; only then
            // is the place read again. The bump and curves thus follow the old line while the main
            // velocity steers at the moved point.
            const Vector3 dirOld = DirectionTo(at, grapplePosition);
            // A quarter turn about his right axis. With him facing the point this is at right
            // angles to the flight, so the bump bows the path without adding to the speed along
            // it.
            const Vector3 bump = engine::math::AngleAxis(-90, owner->transform().right()) * dirOld;
            // The share of the starting distance already covered: begun at 20 metres with 5 left,
            // it is 0.75. It turns negative if he gets further away than he started.
            const float progress = 1 - glm::distance(at, grapplePosition) / grappleDistance;
            grapplePosition = target->OffsetPosition();
            const Vector3 dirNew = DirectionTo(at, grapplePosition);
            const float speedScale = _speedCurve.Evaluate(progress);
            const float bumpScale = _bumpOutCurve.Evaluate(progress);
            if (_grappleMovementSource)
                _grappleMovementSource->SetMovement(dirNew * _speed * speedScale +
                                                    bump * kBumpSpeed * bumpScale);
            // A zero direction has no yaw, so on top of the point he keeps the last heading.
            if (_grappleRotationSource && glm::length(dirNew) > 0)
                _grappleRotationSource->SetRotation(engine::math::YawOf(dirNew));
            SetLinePoints(target->transform().position());
            if (glm::distance(at, grapplePosition) <= kArriveDistance) break;
            timeout -= engine::Time::deltaTime();
            if (timeout <= 0) break;
            co_await engine::NextFrame{};
            if (cancelled()) co_return;
        }
        Finish(point.Get());
        co_return;
    }

    // Any other kind of point only gets the line shot at it and then finishes.
    if (latched->grapplePointType() != GrapplingPoint::GrapplePointType::PullToMe) {
        Finish(latched);
        co_return;
    }
    Actor* enemy = latched->parentActor();
    _grapplingEnemy = enemy;
    if (enemy == nullptr) {
        Finish(latched);
        co_return;
    }
    _enemyGrappleMovementSource =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Grapple,
                                         MovementSource::MotionType::Override, kEnemyTag);
    _enemyGrappleGravityFreeze = std::make_unique<GravityFreeze>(kEnemyTag);
    // The simple mover is preferred and the hover mover is the fallback. An enemy with neither is
    // never given the requests, so his pull ends by the other exits, at the latest by the timeout.
    Actor_Movement* enemyMover = enemy->GetBehaviour<Actor_MovementSimple>();
    auto* hover = enemy->GetBehaviour<Actor_MovementHover>();
    if (enemyMover == nullptr) enemyMover = hover;
    if (enemyMover) {
        enemyMover->movementGroup().AddMovementSource(_enemyGrappleMovementSource.get());
        enemyMover->gravityFreezeGroup().AddGravityFreeze(_enemyGrappleGravityFreeze.get());
    }
    // Remembered even when the simple mover took the requests, since the pull sets the hover's
    // fall speed separately and CleanUp has to reset it.
    _grapplingHover = hover;

    // Pull.
    while (true) {
        GrapplingPoint* target = point.Get();
        // A warper that warps slips the pull. The hover mover is kept to the clean-up, which gives it
        // its own fall speed back.
        if (target == nullptr || Warping(_grapplingEnemy.Get())) break;
        // The goal is one metre up and one metre ahead of the hero, worked out anew each pass so
        // that it follows his moves and turns. At the origin facing +z it is (0, 1, 1).
        const Actor* owner = actor();
        const Vector3 spot =
            ActorPosition() + Vector3(0, 1, 0) + (owner ? owner->transform().forward() : Vector3(0, 0, 1));
        SetLinePoints(target->transform().position());
        Actor* pulled = _grapplingEnemy.Get();
        if (pulled == nullptr || !_enemyGrappleMovementSource) break;
        // Full speed all the way: unlike the flight, the pull uses no curves.
        const Vector3 velocity = DirectionTo(pulled->transform().position(), spot) * _speed;
        _enemyGrappleMovementSource->SetMovement(velocity);
        // The hover mover keeps a fall speed of its own, so the vertical part of the pull has to
        // be handed to it as well.
        if (Actor_MovementHover* flying = _grapplingHover.Get()) flying->OverrideFallSpeed(velocity.y);
        if (glm::distance(pulled->transform().position(), spot) <= kPullArriveDistance) break;
        timeout -= engine::Time::deltaTime();
        if (timeout <= 0) break;
        co_await engine::NextFrame{};
        if (cancelled()) co_return;
    }
    Finish(point.Get());
}

// The normal end, called from inside the routine. The state is idle before the event goes out, so
// a listener may begin another grapple; the requests are still held at that moment. Passing none
// clears the most recent point.
void Actor_Grapple::Finish(GrapplingPoint* point) {
    ShowLine(false);
    _currentState = GrappleState::Chilling;
    _grappling = false;
    _mostRecentGrapplingPoint = point;
    const uint32_t number = _grappleNumber;
    _grappleCompleteEvent.Invoke();
    if (number != _grappleNumber) return;  // a listener started or cancelled one: it is that one's now
    // Set before CleanUp lifts the gravity freeze, so that his fall begins from this speed.
    if (Actor_Movement* mover = _movement.Get())
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->SetFallSpeed(kFinishFallSpeed);
    CleanUp();
    // Only forgets the handle; the routine returns by itself right after this call.
    _grappleRoutine = {};
}

// Ends a grapple from outside, or a held aim, and does no harm when nothing runs. Unlike Finish it
// neither records the point as most recent nor sets a fall speed.
void Actor_Grapple::CancelGrapple() {
    ShowLine(false);
    const bool running = _grappling;
    // Moved on before anything else can run, so a routine whose own event led here sees the
    // mismatch as soon as the listener returns, even when there is no stored handle to stop.
    ++_grappleNumber;
    const engine::RoutineHandle routine = std::exchange(_grappleRoutine, {});
    _grappling = false;
    _currentState = GrappleState::Chilling;
    if (engine::Routines::IsRunning(routine)) StopRoutine(routine);
    CleanUp();
    // Comes last, when all is released and idle, and only if a grapple was running. Two cancels in
    // a row, as at the start and end of a teleport, therefore report one completion.
    if (running) _grappleCompleteEvent.Invoke();
}

// Safe to repeat, since resetting an empty pointer does nothing. The movers get no removal call:
// destroying the requests is what withdraws them.
void Actor_Grapple::CleanUp() {
    _grappleMovementSource.reset();
    _grappleGravityFreeze.reset();
    _grappleRotationSource.reset();
    _enemyGrappleMovementSource.reset();
    _enemyGrappleGravityFreeze.reset();
    _enemyGrappleRotationSource.reset();
    // Zero lifts the override, handing the hover mover its own fall speed. This must come before
    // the reference is dropped below.
    if (Actor_MovementHover* hover = _grapplingHover.Get()) hover->OverrideFallSpeed(0);
    _grapplingHover = nullptr;
    _grapplingEnemy = nullptr;
    CleanButtonPrompt();
}

void Actor_Grapple::CleanButtonPrompt() {
    _grappleButtonPrompt.reset();
}

// ---- held-aim targeting ------------------------------------------------------------------------------

void Actor_Grapple::CheckTarget() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character == nullptr || !character->alienAbility1.down()) return;
    // Old requests go first, so a repeated call replaces them instead of stacking up.
    CleanUp();
    const Actor_Camera2* rig = _camera.Get();
    const engine::Transform* yawRotator = rig ? rig->yawRotator() : nullptr;
    GrapplingPoint* point = _currentGrapplingPoint.Get();
    float heading = yawRotator ? engine::math::YawOf(yawRotator->forward()) : 0;
    // Faces the chosen point if there is one, else the way the camera rig looks, else yaw 0
    // without a rig.
    if (point && yawRotator)
        heading = engine::math::YawOf(point->transform().position() - yawRotator->position());
    _grappleMovementSource =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Grapple,
                                         MovementSource::MotionType::Override, kTargetTag);
    _grappleGravityFreeze = std::make_unique<GravityFreeze>(kTargetTag);
    _grappleRotationSource = std::make_unique<RotationSource>(heading, RotationPriorityLevel::Grapple,
                                                              kTargetTag, kTargetYawSmoothing);
    // The requests are built before this event but lent to the mover after it, so a cancel by a
    // listener can free them before the mover has seen them.
    if (point) _newGrappleTargetEvent.Invoke(point);
    // A listener that cancelled took the requests back already.
    if (!_grappleMovementSource) return;
    if (Actor_Movement* mover = _movement.Get()) {
        mover->movementGroup().AddMovementSource(_grappleMovementSource.get());
        mover->gravityFreezeGroup().AddGravityFreeze(_grappleGravityFreeze.get());
        mover->yawRotationGroup().AddRotationSource(_grappleRotationSource.get());
    }
    _currentState = GrappleState::Targeting;
}

void Actor_Grapple::AimCamera() {
    // Maps the sensitivity setting from 0..4 to a factor of 0.2..1, so the lowest setting still
    // turns the view. A setting of 2 gives 0.6.
    const float k = ExtraMath::Map(static_cast<float>(Settings::cameraSensitivity()), 0, 4, 0.2f, 1);
    const float dt = engine::Time::deltaTime();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const engine::Vector2 stick = character ? character->joystickCameraAxis.axis() : engine::Vector2(0, 0);
    const engine::Vector2 mouse = character ? character->mouseCameraAxis : engine::Vector2(0, 0);
    // Stick and mouse add up. The request's own rotation serves as the running yaw, so without a
    // request only the pitch changes.
    if (RotationSource* yaw = _grappleRotationSource.get())
        yaw->SetRotation(yaw->rotation() + k * stick.x * dt * kAimTurnRate + k * mouse.x * dt * kAimTurnRate);
    // The minus sign makes positive input lower the pitch angle.
    _targetPitch += k * stick.y * dt * -kAimTurnRate;
    _targetPitch += k * mouse.y * dt * -kAimTurnRate;
    EaseAimPitch();
}

void Actor_Grapple::FocusTarget() {
    const GrapplingPoint* point = _currentGrapplingPoint.Get();
    const Actor_Camera2* rig = _camera.Get();
    const engine::Transform* yawRotator = rig ? rig->yawRotator() : nullptr;
    if (point == nullptr || yawRotator == nullptr) return;
    const Vector3 way = point->transform().position() - yawRotator->position();
    _targetYaw = engine::math::YawOf(way);
    // The angle of the point above the horizon: 10 metres up and 10 metres away along the ground
    // is 45 degrees. atan2 also copes with a point straight overhead, where the ground distance is
    // zero.
    const float elevation =
        engine::math::kRad2Deg * std::atan2(way.y, glm::length(engine::Vector2(way.x, way.z)));
    // DeltaAngle from 0 folds the result into half a turn either way, so 350 becomes -10 and
    // compares sensibly with other pitches.
    _targetPitch = engine::math::DeltaAngle(0, kFocusPitch - elevation);
    EaseAimPitch();
    if (RotationSource* yaw = _grappleRotationSource.get()) yaw->SetRotation(_targetYaw);
}

// Advances by one frame's time, so it should run once a frame. _pitchVelocity carries the easing
// from call to call; clearing it in mid-aim would cause a jerk. Without a pivot the pitch is still
// eased but turns nothing.
void Actor_Grapple::EaseAimPitch() {
    _currentPitch =
        engine::math::SmoothDampAngle(_currentPitch, _targetPitch, _pitchVelocity, kAimPitchSmoothing,
                                      std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    if (engine::GameObject* pivot = _aimPitchPivot.Get())
        pivot->transform().SetLocalRotation(engine::math::Euler(_currentPitch, 0, 0));
}

// One push of the stick makes one switch. After a push the stick must come back below
// kCentredStick before another counts; otherwise a held stick would run through the points frame
// by frame.
void Actor_Grapple::CheckSwitchTarget() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const float stick = character ? character->moveAxis.axis().x : 0;
    if (!_changeTargetReturnToCenter) {
        if (std::abs(stick) < kCentredStick) _changeTargetReturnToCenter = true;
        return;
    }
    if (std::abs(stick) <= kSwitchStick) return;
    // The push is used up here even if no camera or neighbour is found below.
    _changeTargetReturnToCenter = false;
    const GrapplingPoint* current = _currentGrapplingPoint.Get();
    const engine::Camera* camera = GameCamera();
    if (current == nullptr || camera == nullptr) return;
    const Vector3 from = ActorPosition() + Vector3(0, kAimHeight, 0);
    const float currentX = camera->WorldToViewportPoint(current->transform().position()).x;
    GrapplingPoint* next = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (GrapplingPoint* point : GrapplingPoint::grapplingPoints()) {
        if (point == current) continue;
        const std::optional<Vector3> viewport = ViewportIfInReach(*point, *camera, from);
        if (!viewport) continue;
        const float step = viewport->x - currentX;
        // Keeps only points on the side the stick is pushed to, compared by viewport x. With the
        // current point at 0.5 and others at 0.3, 0.6 and 0.8, a push right takes 0.6 and a push
        // left takes 0.3. A point at exactly the same x can't be reached this way.
        if (stick > 0 ? !(step > 0) : !(step < 0)) continue;
        if (std::abs(step) < nearest) {
            nearest = std::abs(step);
            next = point;
        }
    }
    // With nothing further on that side the target stays; the choice doesn't wrap round to the
    // other edge.
    if (next) _currentGrapplingPoint = next;
}

// ---- the line and positions ----------------------------------------------------------------------------

void Actor_Grapple::ShowLine(bool shown) {
    if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(shown);
}

void Actor_Grapple::SetLinePoints(const Vector3& end) {
    engine::LineRenderer* line = _line.Get();
    if (line == nullptr) return;
    // The hand is read anew on each call, so the near end follows the animation while the far end
    // is given by the caller.
    line->SetPosition(0, HandPosition());
    line->SetPosition(1, end);
}

Vector3 Actor_Grapple::HandPosition() const {
    if (const engine::GameObject* hand = _hand.Get()) return hand->transform().position();
    return ActorPosition();
}

Vector3 Actor_Grapple::ActorPosition() const {
    const Actor* owner = actor();
    // Before an actor is assigned, the behaviour's own transform stands in.
    return owner ? owner->transform().position() : transform().position();
}
