/*
 * Turns the distance to the aggro target into a velocity request and a yaw request on the actor's
 * Actor_MovementOld. Each update runs LateralMovement first, because it sets inRange and
 * _runningAway, which YawRotation then reads to choose the facing. A timer alternates chasing and
 * waiting, and an attack start cuts the chase short through AttackReceived. Both requests are
 * owned here, while the mover's groups receive raw pointers to them.
 */
#include "combat/enemies/actor_enemy_movement_control.h"

#include <algorithm>
#include <cmath>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement_old.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

using Corvo::Common::Utility::ExtraMath;

namespace {
// The share of the remaining speed gap closed per second: at 60 frames per second the ground rate
// closes 16/60, about 27 %, each frame. The clamp where it is used stops a frame longer than 1/16
// s from overshooting.
constexpr float kGroundBlendRate = 16;  // per second
constexpr float kAirBlendRate = 5;      // per second
constexpr float kSpeedTypeMargin = 0.05f;
constexpr float kZeroDirection = 0.00001f;

float Draw(const engine::Vector2& range) {
    return engine::Random::Range(range.x, range.y);
}
}  // namespace

void Actor_EnemyMovementControl::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = newActor ? newActor->GetBehaviour<Actor_MovementOld>() : nullptr;
    _enemy = newActor ? newActor->GetBehaviour<Actor_Enemy>() : nullptr;
    Actor_Attack* attack = newActor ? newActor->GetBehaviour<Actor_Attack>() : nullptr;
    _attack = attack;
    if (attack) attack->attackStartEvent().AddListener(this, &Actor_EnemyMovementControl::AttackReceived);
}

void Actor_EnemyMovementControl::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _targeting = true;
    // Starts at rest; the source also stores the eased velocity, which LateralMovement reads back
    // each frame.
    _inputMovement =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::UserInput,
                                         MovementSource::MotionType::Override, "AI Movement");
    if (Actor_MovementOld* mover = _movement.Get())
        mover->lateralMovementGroup().AddMovementSource(_inputMovement.get());
}

void Actor_EnemyMovementControl::TerminateBehaviour() {
    _inputMovement.reset();
    _targetingRotSource.reset();
}

void Actor_EnemyMovementControl::UpdateBehaviour() {
    LateralMovement();
    YawRotation();
}

void Actor_EnemyMovementControl::LateralMovement() {
    inRange = false;
    const float dt = engine::Time::deltaTime();
    _chaseTimer -= dt;
    // Runs with or without a target. From the initial 0 and not chasing, the first update starts a
    // chase.
    if (!engine::TimeExceeds(_chaseTimer, 0)) {
        _chasing = !_chasing;
        _chaseTimer = _chasing ? Draw(_chaseRange) : Draw(_waitToChaseRange);
    }
    Actor_MovementOld* mover = _movement.Get();
    if (mover == nullptr || !_inputMovement) return;

    engine::Vector3 goal(0, 0, 0);
    const Actor* target = _enemy ? _enemy->aggroTarget() : nullptr;
    if (target) {
        engine::Vector3 d = target->transform().position() - transform().position();
        d.y = 0;
        const float r = glm::length(d);
        // Turns the yaw request back to the target before the flag is judged anew; if the target
        // is still too close, YawRotation turns it away again this frame.
        if (_runningAway) {
            FacePlayer();
            _runningAway = false;
        }
        // On top of the target there is no direction to run in: it stands.
        if (r > _targetRange.y) {
            // With the default band of 2 to 4 m, a target at 5 m is run at, one at 1.5 m is backed
            // away from, and at 3 m the goal stays zero.
            goal = d / r * _runSpeed;
        } else if (r < _targetRange.x && r > kZeroDirection) {
            goal = -d / r * _runSpeed;
            if (_chasing) _runningAway = true;
        }
        // Also true nearer than the band's near edge, so attacks stay possible while backing off.
        inRange = r < _targetRange.y;
    }
    // A wait only zeroes the goal, so the velocity below eases out instead of stopping dead.
    if (!_chasing) goal = engine::Vector3(0, 0, 0);

    // Landing recovery: 0 until 0.1 s after touchdown, 0.5 at 0.25 s, 1 from 0.4 s. It scales the
    // stored velocity every grounded frame, so its effect compounds.
    const float b = std::clamp(ExtraMath::Map(mover->timeSinceLand(), 0.1f, 0.4f, 0, 1), 0.0f, 1.0f);
    engine::Vector3 v = _inputMovement->movement();
    if (mover->IsGrounded()) {
        v += (goal - v) * std::clamp(kGroundBlendRate * dt, 0.0f, 1.0f);
        v *= b;
    } else {
        v += (goal - v) * std::clamp(kAirBlendRate * dt, 0.0f, 1.0f);
    }
    _inputMovement->SetMovement(v);

    const float speed = glm::length(v);
    using Speed = Actor_MovementOld::MovementSpeedType;
    // Easing only approaches the goal speed, so the margin lets Run begin at 3.95 m/s with the
    // default 4.
    mover->SetMovementSpeedType(speed < _walkSpeed - kSpeedTypeMargin  ? Speed::Idle
                                : speed < _runSpeed - kSpeedTypeMargin ? Speed::Walk
                                                                       : Speed::Run);
}

float Actor_EnemyMovementControl::YawToTarget() const {
    engine::Vector3 direction = transform().forward();
    if (const Actor* target = _enemy ? _enemy->aggroTarget() : nullptr) {
        const engine::Vector3 d = target->transform().position() - transform().position();
        const float length = glm::length(d);
        direction = length > kZeroDirection ? d / length : engine::Vector3(0, 0, 0);
    }
    return engine::math::YawOf(direction);
}

bool Actor_EnemyMovementControl::MakeRotationSource(float yaw) {
    if (_targetingRotSource) return false;
    _targetingRotSource = std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Targeting,
                                                           "Enemy Targeting", kTargetingSmoothing);
    if (Actor_MovementOld* mover = _movement.Get())
        mover->yawRotationGroup().AddRotationSource(_targetingRotSource.get());
    return true;
}

void Actor_EnemyMovementControl::YawRotation() {
    // Later lines win: being in range or attacking stops the tracking, but running away turns it
    // on regardless. While off, the request keeps its last yaw.
    _targeting = inRange ? false : _chasing;
    if (_attack && _attack->attacking()) _targeting = false;
    if (_runningAway) _targeting = true;
    const float yaw = YawToTarget();
    // A source made just now already holds this yaw.
    if (MakeRotationSource(yaw)) return;
    if (_targeting) _targetingRotSource->SetRotation(_runningAway ? yaw + 180 : yaw);
}

void Actor_EnemyMovementControl::FacePlayer() {
    const float yaw = YawToTarget();
    if (!MakeRotationSource(yaw)) _targetingRotSource->SetRotation(yaw);
}

// Restarts the wait from this moment, whatever was left of the chase.
void Actor_EnemyMovementControl::AttackReceived(Attack*) {
    FacePlayer();
    _chasing = false;
    _chaseTimer = Draw(_waitToChaseRange);
}
