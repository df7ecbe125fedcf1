/*
 * Drives an enemy's body: it measures its target, runs one state at a time as a routine, and turns
 * what the state wants into movement and yaw requests for the mover. Every update refreshes the
 * cached target measures, then eases the requests towards the wanted direction and rotation that
 * the states set through the steering methods. ChangeState is the gate for state changes; once the
 * health reports death it lets nothing but the dead state in. Hits, deaths, grapples and aggro
 * arrive through listeners, so the references must be assigned for them to reach this class. Shock
 * stuns also spread from here to nearby enemies, in routines that run beside the state.
 */
#include "combat/enemies/actor_enemy_ai_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement_hover.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/traversal/grappling_point.h"
#include "story/conversations/actor_conversation.h"

namespace {

// Lengths up to this count as zero, so that no direction is made by dividing by them.
constexpr float kNearlyZero = 0.00001f;
constexpr float kMoveSmoothTime = 0.1f;      // seconds
constexpr float kYawSmoothing = 10;          // hundredths of a second
constexpr float kClumpRadius = 5;            // units
constexpr float kShockRadius = 5;            // units
constexpr float kShockDelay = 0.1f;          // game seconds
constexpr float kShockLineSeconds = 0.333f;  // game seconds the shock line is drawn
// The knock-back timer is a fraction of this time: a frame of 0.125 s adds 0.25, so the push takes
// four steps.
constexpr float kKnockBackSeconds = 0.5f;
constexpr float kGrappleStunSeconds = 3;
// The circling drift is n x 250 degrees at this distance and shrinks beyond it; nearer (a flyer right
// above its target) it is held there instead of growing without bound.
constexpr float kMinHoverDistance = 1;

// Drops the height, so distances and directions are taken along the ground.
engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

Actor_EnemyAI_Base::Actor_EnemyAI_Base() = default;
Actor_EnemyAI_Base::~Actor_EnemyAI_Base() = default;

// The strength is the largest turn to either side, because the noise it multiplies is clamped to
// -1..1; the frequency scales game time before the noise is read.
void Actor_EnemyAI_Base::SetWiggle(float strengthDegrees, float frequency) {
    _wiggleStrength = strengthDegrees;
    _wiggleFrequency = frequency;
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_EnemyAI_Base::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    // Any of these may come back null; each use checks for it.
    _enemy = GetBehaviour<Actor_Enemy>();
    _movement = GetBehaviour<Actor_Movement>();
    _attack = GetBehaviour<Actor_Attack>();
    _health = GetBehaviour<Actor_HealthAndDeath>();
    _voice = GetBehaviour<Actor_Enemy_VO>();
    if (Actor_HealthAndDeath* h = _health.Get()) {
        h->damageEvent().AddListener(this, &Actor_EnemyAI_Base::DamageReceived);
        h->dieEvent().AddListener(this, &Actor_EnemyAI_Base::DieReceived);
    }
    if (Actor_Enemy* e = _enemy.Get()) {
        e->gainAggroEvent().AddListener(this, &Actor_EnemyAI_Base::GainAggroReceived);
        e->loseAggroEvent().AddListener(this, &Actor_EnemyAI_Base::LoseAggroReceived);
    }
    // Listens only to a point that was set before this call.
    if (GrapplingPoint* point = _grapplingPoint.Get())
        point->gotGrappledEvent().AddListener(this, &Actor_EnemyAI_Base::GrappleReceived);
    // A mover that arrives late still gets the requests.
    if (Actor_Movement* mover = _movement.Get(); mover && _movementSource) {
        mover->movementGroup().AddMovementSource(_movementSource.get());
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
}

void Actor_EnemyAI_Base::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Starts from the way the actor already faces, so it does not swing round to yaw 0 on its
    // first frames.
    const float yaw = actor() ? engine::math::YawOf(actor()->transform().forward()) : 0.0f;
    _targetRotation = yaw;
    _movementSource =
        std::make_unique<MovementSource>(engine::Vector3{0, 0, 0}, nullptr, MovementPriorityLevel::UserInput,
                                         MovementSource::MotionType::Override, "AI Movement");
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::UserInput, "AI Movement", kYawSmoothing);
    // If the references were assigned first, the sources did not exist then and are added here; in
    // the other order AssignActorReferences adds them.
    if (Actor_Movement* mover = _movement.Get()) {
        mover->movementGroup().AddMovementSource(_movementSource.get());
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
    _perlin = Corvo::Common::Utility::GradientNoise1D();
    // Each enemy reads its own stretch of the noise, so a group does not sway in step. A draw that
    // comes out as 1000 wraps to 0.
    _perlinOffset = engine::Random::Range(0.0f, 1000.0f);
    if (_perlinOffset >= 1000.0f) _perlinOffset = 0;
    _neighbours.reserve(16);
}

void Actor_EnemyAI_Base::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // The state stops before the sources are destroyed, so it does not go on steering without
    // them.
    StopCurrentState();
    _movementSource.reset();  // leaves every group
    _rotationSource.reset();
}

void Actor_EnemyAI_Base::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Measured once and kept in fields; MoveTowardsTarget, HoverAroundTarget and InRange read
    // these instead of measuring again.
    MeasureTarget();
    bool stopped = false;
    // One player in a conversation that stops gameplay is enough to halt this enemy, whichever
    // player it is fighting.
    for (const engine::Ref<Actor>& entry : Actor_Player::players()) {
        const Actor* player = entry.Get();
        const Actor_Conversation* conversation =
            player ? player->GetBehaviour<Actor_Conversation>() : nullptr;
        if (conversation && conversation->gameplayStopped()) {
            stopped = true;
            break;
        }
    }
    TurnAndSmooth(stopped);
    // Runs down past 0 and rests at -1, and keeps running while a conversation holds the enemy
    // still.
    _shockStunTimer = engine::math::MoveTowards(_shockStunTimer, -1, engine::Time::deltaTime());
    if (engine::ParticleSystem* effect = _shockStunFX.Get()) {
        // The isPlaying tests make Play and Stop act on the change only, not restart the effect
        // every frame.
        if (engine::TimeExceeds(_shockStunTimer, 0) && !effect->isPlaying()) effect->Play();
        if (!engine::TimeExceeds(_shockStunTimer, 0) && effect->isPlaying()) effect->Stop();
    }
}

void Actor_EnemyAI_Base::SetShockStunEffect(engine::ParticleSystem* effect) {
    _shockStunFX = effect;
}

void Actor_EnemyAI_Base::SetShockPropagateLine(engine::LineRenderer* line) {
    _shockPropagateFX = line;
}

// Only stores the point; the listener is added in AssignActorReferences, so call this before it.
void Actor_EnemyAI_Base::SetGrapplingPoint(GrapplingPoint* point) {
    _grapplingPoint = point;
}

void Actor_EnemyAI_Base::MeasureTarget() {
    _distanceToTarget = GetDistanceToTarget();
    _angleToTarget = GetAngleToTarget();
    _directionToTarget = GetDirectionToTarget();
    _aboutToWalkOffLedge = AboutToWalkOffLedge();
}

void Actor_EnemyAI_Base::TurnAndSmooth(bool stopped) {
    if (!_movementSource) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector3 goal = _targetMoveDirection;
    // The wanted direction is left untouched and only the local goal becomes zero, so the enemy
    // slows to a halt, holds its yaw and picks its movement up again afterwards.
    if (stopped) {
        SetSpeedType(SpeedType::Idle);
        goal = {0, 0, 0};
    } else {
        const float current = _rotationSource->rotation();
        const float step = _rotateTowardsPlayerSpeed * dt;
        // The signed short way round: from 350 to 10 degrees it is +20, so the turn goes through 0
        // and not back through 180.
        const float remaining = engine::math::DeltaAngle(current, _targetRotation);
        // The last step lands exactly on the target; a full step would overshoot and make the
        // enemy jitter around it.
        _rotationSource->SetRotation(std::fabs(remaining) <= step ? _targetRotation
                                                                  : current + (remaining > 0 ? step : -step));
    }
    // The smoothing keeps its own speed in _moveDirectionVelocity between frames, so code that
    // sets the movement directly must reset that too. Infinity means no cap on the change.
    _movementSource->SetMovement(engine::math::SmoothDamp(_movementSource->movement(), goal,
                                                          _moveDirectionVelocity, kMoveSmoothTime,
                                                          std::numeric_limits<float>::infinity(), dt));
}

// ---- state machine -------------------------------------------------------------------------------

void Actor_EnemyAI_Base::ChangeState(engine::Routine state, std::string_view stateName) {
    // _enteringDead is up only while EnterDead makes its call, which lets that one change through.
    // Any other state requested for a body is dropped.
    if (Dead() && !_enteringDead) {
        // The body only waits to be removed; it enters the dead state if it has not yet.
        if (!_inDeadState) EnterDead();
        return;
    }
    StopCurrentState();
    _stateName = stateName;
    // Lowered for every new state; EnterKnockBack raises it again after the change.
    _inKnockBack = false;
    _inDeadState = _enteringDead;
    // A state that changes again on its first step does so inside StartRoutine: that change has
    // stored its own routine by the time this one returns, and keeps it.
    const uint64_t change = ++_stateChanges;
    const engine::RoutineHandle started = StartRoutine(std::move(state));
    // Say the count was 7: this change takes 8, and one made inside the first step takes 9. 8 is
    // then out of date, and storing its handle would overwrite the running state's.
    if (change == _stateChanges) _currentStateRoutine = started;
}

void Actor_EnemyAI_Base::StopCurrentState() {
    // While a state runs its first step its handle is not stored yet, so nothing is stopped here.
    // A state must therefore co_return right after it changes to another, or both would run.
    if (_currentStateRoutine) StopRoutine(_currentStateRoutine);
    _currentStateRoutine = {};
}

// The end of a knock-back and the end of a grapple stun both come back here; at this level that
// means standing still.
void Actor_EnemyAI_Base::EnterFirstState() {
    EnterFrozen();
}

void Actor_EnemyAI_Base::EnterFrozen() {
    ChangeState(State_Frozen(), "State_Frozen");
}

void Actor_EnemyAI_Base::EnterDead() {
    // The flag does two jobs inside ChangeState: it opens the guard for the dead and marks the new
    // state as the dead one. It must come down again at once, or later requests would pass as
    // well.
    _enteringDead = true;
    ChangeState(State_Dead(), "State_Dead");
    _enteringDead = false;
}

void Actor_EnemyAI_Base::EnterGettingHit(const DamageInfo& hit) {
    // Entered as a knock-back, so that DieReceived lets the killing push begin before the body
    // settles.
    EnterKnockBack(State_GettingHit(hit), "State_GettingHit");
}

void Actor_EnemyAI_Base::EnterKnockBack(engine::Routine state, std::string_view stateName) {
    // The flag can only go up after this call, which clears it, and only if the requested state is
    // still current: its first step may already have led to another.
    ChangeState(std::move(state), stateName);
    // Refused for a body: it stays in its dead state.
    if (!_inDeadState && _stateName == stateName) _inKnockBack = true;
}

// Lowering the flag hands later deaths back to DieReceived: an enemy that survived this hit but
// dies during the rest of the push enters the dead state at once.
bool Actor_EnemyAI_Base::KnockBackFoundDead() {
    _inKnockBack = false;
    return Dead();
}

void Actor_EnemyAI_Base::EnterGettingHitExit() {
    // Entering the grappled state does not refill its timer, so a hit during the stun goes back to
    // the time that was left.
    if (_grappleStunned())
        EnterGrappled();
    else
        EnterFirstState();
}

void Actor_EnemyAI_Base::EnterGrappled() {
    ChangeState(State_Grappled(), "State_Grappled");
}

// ---- shared states -------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Base::State_Frozen() {
    for (;;) {
        // Repeated every frame, so a direction set from elsewhere does not last.
        StopMoving();
        SetSpeedType(SpeedType::Idle);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Base::State_Dead() {
    SettleDead();
    // Never ends by itself; the routine lives until StopCurrentState stops it.
    for (;;) co_await engine::NextFrame{};
}

void Actor_EnemyAI_Base::SettleDead() {
    // The killing hit's push ends here: left in the wanted velocity, the body would slide on for good.
    ZeroMovement();
    // Nor does a swing that cannot be interrupted play on and hurt from the body.
    if (Actor_Attack* runner = attackRunner(); runner && runner->attacking()) runner->CancelCurrentAttack();
    SetSpeedType(SpeedType::Idle);
}

// The hit is taken by value because the routine outlives the event that passed it in. For a force
// along +x the yaw is 90, so the enemy turns to 270, back towards the blow.
engine::Routine Actor_EnemyAI_Base::State_GettingHit(DamageInfo hit) {
    SetSpeedType(SpeedType::Idle);
    // Faces where the hit came from; a hit with no force has a yaw of 0, so it turns to 180.
    _targetRotation = engine::math::YawOf(Flat(hit.force)) + 180;
    // Read once, so the whole push uses the same weight.
    const float weight = KnockBackWeight();
    float timer = 0;
    bool deathChecked = false;
    bool firstStep = true;
    while (timer < 1) {
        // True on the second step only. The first runs while the damage event is still being
        // raised, too early to tell whether this hit killed.
        if (!firstStep && !deathChecked) {
            // The health marks itself dead only after raising the damage event that brought us here.
            deathChecked = true;
            if (KnockBackFoundDead()) {
                if (Actor_Enemy_VO* vo = voice()) vo->PlayDieSound();
                EnterDead();
                co_return;
            }
            if (Actor_Enemy_VO* vo = voice()) vo->PlayGetHitSound();
        }
        firstStep = false;
        timer += engine::Time::deltaTime() / kKnockBackSeconds;
        // The clamp keeps the curve within its 0..1 span when the last step overshoots, as from
        // 0.9 to 1.1. A weight of 2 halves the push.
        PushAtOnce(hit.force * _getHitCurve.Evaluate(std::min(timer, 1.0f)) / weight);
        KnockBackStepped(hit, timer * kKnockBackSeconds);
        co_await engine::NextFrame{};
    }
    // Without this the last push would stay as the wanted direction and carry the enemy on.
    ZeroMovement();
    // A kind can prolong the stop here; the exit waits until its hold ends.
    while (HoldAfterKnockBack()) {
        ZeroMovement();
        co_await engine::NextFrame{};
    }
    EnterGettingHitExit();
}

engine::Routine Actor_EnemyAI_Base::State_Grappled() {
    for (;;) {
        StopMoving();
        SetSpeedType(SpeedType::Idle);
        // Counts down only while this state runs, so a knock-back in between pauses the stun.
        _grappleStunTimer = engine::math::MoveTowards(_grappleStunTimer, -1, engine::Time::deltaTime());
        if (!engine::TimeExceeds(_grappleStunTimer, 0)) {
            // Called before the change, while the grappled state is still current.
            GrappleStunEnded();
            EnterFirstState();
            co_return;
        }
        GrappleStunStepped(_grappleStunTimer);
        co_await engine::NextFrame{};
    }
}

void Actor_EnemyAI_Base::GrappledReceived() {
    // A second grapple during the stun starts the time over; it does not add to it.
    _grappleStunTimer = kGrappleStunSeconds;
    // A body only waits to be removed: it neither cries out nor leaves its dead state.
    if (Actor_Enemy_VO* vo = voice(); vo && !Dead()) vo->PlayGetHitSound();
    EnterGrappled();
}

// ---- steering ------------------------------------------------------------------------------------

void Actor_EnemyAI_Base::MoveTowardsTarget(float speed, bool dontClump, bool wigglyMovement) {
    // The ledge probes follow the facing. Standing still while turning to the target swings them
    // round, so an enemy that was backing away can find ground ahead again.
    if (_aboutToWalkOffLedge) {
        _targetMoveDirection = {0, 0, 0};
        _targetRotation = engine::math::YawOf(_directionToTarget);
        return;
    }
    engine::Vector3 d = _directionToTarget;
    const Actor* self = actor();
    if (dontClump && self) {
        const engine::Vector3 here = self->transform().position();
        engine::Physics::OverlapSphere(here, kClumpRadius, _neighbours, engine::LayerMask::GetMask("Actor"));
        for (engine::Collider* collider : _neighbours) {
            const Actor* other = collider ? collider->gameObject().GetComponent<Actor>() : nullptr;
            const Actor_Enemy* otherEnemy = other ? other->GetBehaviour<Actor_Enemy>() : nullptr;
            // Only other enemies push; players and this enemy's own collider are passed over.
            if (otherEnemy == nullptr || otherEnemy == _enemy.Get()) continue;
            const engine::Vector3 o = other->transform().position() - here;
            const float r = glm::length(o);
            if (r <= kNearlyZero) continue;  // on the same spot there is no way apart to push along
            // Full strength of 1.25 up to 2 units, fading to nothing at 3: at 2.5 units it is
            // 0.625. Being above 1, it outweighs the pull to the target, so an enemy right behind
            // another backs off.
            const float w = 1.25f * std::clamp(3 - r, 0.0f, 1.0f);
            d -= o / r * w;
        }
    }
    const float length = glm::length(d);
    // Pushes that cancel the pull leave no direction, and the enemy stands still for that frame.
    d = length <= kNearlyZero ? engine::Vector3{0, 0, 0} : d / length;
    if (wigglyMovement) {
        // Doubled, then cut off, so the full swing is reached more often: noise of 0.3 gives 0.6,
        // which at a strength of 20 turns the path by 12 degrees.
        const float n = std::clamp(2 * _perlin.Noise(_perlinOffset + engine::Time::time() * _wiggleFrequency),
                                   -1.0f, 1.0f);
        d = engine::math::YawRotation(_wiggleStrength * n) * d;
    }
    _targetMoveDirection = d * speed;
    // Faces the way it walks, so with a negative speed it turns its back to the target.
    _targetRotation = engine::math::YawOf(_targetMoveDirection);
}

bool Actor_EnemyAI_Base::AboutToWalkOffLedge() {
    const Actor* self = actor();
    if (self == nullptr) return false;
    const engine::Vector3 position = self->transform().position();
    const engine::Vector3 forward = self->transform().forward();
    const int ground = engine::LayerMask::GetMask("Ground");
    // Starts 3 units above the actor's height and reaches 10 down, so ground more than about 7
    // units below counts as none and gives minus infinity.
    auto heightBelow = [ground](const engine::Vector3& origin) {
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(origin, 0.1f, {0, -1, 0}, hit, 10, ground)) return hit.point.y;
        return -std::numeric_limits<float>::infinity();
    };
    const float near = heightBelow(position + engine::Vector3(0, 3, 0) + forward * 1.5f);
    const float far = heightBelow(position + engine::Vector3(0, 3, 0) + forward * 3.0f);
    // A drop of more than 2 units counts, a rise does not: ground at 10 and then 7 is a ledge, 7
    // and then 10 is not. With no ground at either probe the first test compares NaN and fails,
    // but the second is infinite and holds.
    return near - far > 2 || transform().position().y - near > 2;
}

void Actor_EnemyAI_Base::StopMoving() {
    // Changes only the wish; the request eases to zero over the next frames. ZeroMovement stops at
    // once.
    _targetMoveDirection = {0, 0, 0};
}

void Actor_EnemyAI_Base::HoverAroundTarget(float radius) {
    const Actor_Enemy* e = _enemy.Get();
    const Actor* target = e && e->aggroed() ? e->aggroTarget() : nullptr;
    const Actor* self = actor();
    if (target == nullptr || self == nullptr) {
        StopMoving();
        return;
    }
    const float n = _perlin.Noise(engine::Time::time() * 0.2f + _perlinOffset);
    // Adding 180 turns the bearing to the target into the bearing from the target back to this
    // enemy, and the noise shifts it along the circle: 0.5 at 10 units gives 12.5 degrees, at 5
    // units 25.
    const float a = n * 250 / std::max(_distanceToTarget, kMinHoverDistance) + _angleToTarget + 180;
    // Approaches the wanted radius by at most 1 unit per call: from 12 units out with a radius of
    // 8, the goal lies at 11.
    const float r = engine::math::MoveTowards(_distanceToTarget, radius, 1);
    const float radians = glm::radians(a);
    const engine::Vector3 goal =
        target->transform().position() + engine::Vector3(std::sin(radians) * r, 0, std::cos(radians) * r);
    // Not normalised, so the speed grows with the distance to the goal: _runSpeed at 1 unit, twice
    // that at 2. The facing is left to the caller.
    _targetMoveDirection = Flat(goal - self->transform().position()) * _runSpeed;
}

// ---- target measures -----------------------------------------------------------------------------

float Actor_EnemyAI_Base::GetDistanceToTarget() {
    const Actor_Enemy* e = _enemy.Get();
    const Actor* self = actor();
    // 0 also stands for no target, so a caller comparing distances must check for aggro as well,
    // as InRange does.
    if (e == nullptr || !e->aggroed() || self == nullptr) return 0;
    return glm::length(Flat(e->aggroTarget()->transform().position() - self->transform().position()));
}

float Actor_EnemyAI_Base::GetAngleToTarget() {
    const Actor_Enemy* e = _enemy.Get();
    const Actor* self = actor();
    if (self == nullptr) return 0;
    // Without a target the enemy's own facing is the answer, so a turn to this angle changes
    // nothing.
    if (e == nullptr || !e->aggroed()) return engine::math::YawOf(self->transform().forward());
    const engine::Vector3 difference =
        e->aggroTarget()->transform().position() - self->transform().position();
    const float length = glm::length(difference);
    if (length <= kNearlyZero) return 0;
    return engine::math::YawOf(difference / length);
}

engine::Vector3 Actor_EnemyAI_Base::GetDirectionToTarget() {
    const Actor_Enemy* e = _enemy.Get();
    const Actor* self = actor();
    if (self == nullptr) return {0, 0, 1};
    if (e == nullptr || !e->aggroed()) return self->transform().forward();
    const engine::Vector3 flat =
        Flat(e->aggroTarget()->transform().position() - self->transform().position());
    const float length = glm::length(flat);
    // Zero when the target is straight above or below: there is no way along the ground to it.
    return length <= kNearlyZero ? engine::Vector3{0, 0, 0} : flat / length;
}

void Actor_EnemyAI_Base::SetTargetRotation(float yawDegrees) {
    // A value that is not finite is ignored and the last good yaw stays; with NaN the turn would
    // never arrive and would go on for good.
    if (std::isfinite(yawDegrees)) _targetRotation = yawDegrees;
}

void Actor_EnemyAI_Base::AddToTargetRotation(float degrees) {
    // A NaN added here would stay in the sum through every later addition.
    if (std::isfinite(degrees)) _targetRotation += degrees;
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Base::DamageReceived(const DamageInfo& damageInfo) {
    // The line is drawn only when the shock came from another actor with this behaviour, that is,
    // when it was passed on between enemies.
    Actor* source = damageInfo.source.Get();
    if (damageInfo.shockStun && source && source->GetBehaviour<Actor_EnemyAI_Base>())
        StartRoutine(ShockLineRendererRoutine(engine::Ref<Actor>(source)));
}

void Actor_EnemyAI_Base::DieReceived(const DamageInfo&) {
    // The knock-back of the killing hit finds the death on its next step and keeps its push.
    if (!_inKnockBack && !_inDeadState) EnterDead();
}

void Actor_EnemyAI_Base::GainAggroReceived(Actor*) {
    // Without this, a state entered on gaining aggro could still read the distance of 0 measured
    // while there was no target.
    MeasureTarget();
}

void Actor_EnemyAI_Base::LoseAggroReceived(Actor*) {}

void Actor_EnemyAI_Base::PropagateShockStun(const DamageInfo& shock) {
    StartRoutine(PropagateShockStunRoutine(shock));
}

engine::Routine Actor_EnemyAI_Base::PropagateShockStunRoutine(DamageInfo shock) {
    // The delay makes the shock travel from enemy to enemy in visible steps; this actor may be
    // gone when it ends, hence the check after it.
    co_await engine::WaitSeconds{kShockDelay};
    const Actor* self = actor();
    if (self == nullptr) co_return;
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(
        self->transform().position(), kShockRadius, engine::LayerMask::GetMask("Hitbox"));
    std::vector<engine::Ref<HitboxCollider>> receivers;
    for (engine::Collider* collider : found) {
        HitboxCollider* hitbox = collider ? collider->gameObject().GetComponent<HitboxCollider>() : nullptr;
        const HitboxRoot* root = hitbox ? hitbox->root() : nullptr;
        const Actor* owner = root ? root->parentActor() : nullptr;
        const Actor_EnemyAI_Base* ai = owner ? owner->GetBehaviour<Actor_EnemyAI_Base>() : nullptr;
        // Passing over the stunned keeps neighbours from shocking each other back and forth while
        // their stuns last.
        if (ai && !ai->shockStunned()) receivers.emplace_back(hitbox);
    }
    // Each hit may stun, kill or remove its receiver (and so change the others); each is checked again.
    for (const engine::Ref<HitboxCollider>& receiver : receivers) {
        HitboxCollider* hitbox = receiver.Get();
        if (hitbox == nullptr || actor() == nullptr) continue;
        DamageInfo hit;
        // This enemy is the source, not whoever struck first, so the receiver draws its shock line
        // back to here.
        hit.source = actor();
        hit.amount = 1;
        // The shock itself pushes nobody; team and critical flag are carried over from the shock
        // received.
        hit.force = {0, 0, 0};
        hit.damageType = DamageType::Electric;
        hit.damageTeam = shock.damageTeam;
        hit.crit = shock.crit;
        hit.directionalModifierApplied = false;
        hit.shockStun = true;
        hitbox->Hit(hit);
    }
}

engine::Routine Actor_EnemyAI_Base::ShockLineRendererRoutine(engine::Ref<Actor> source) {
    engine::Ref<engine::LineRenderer> lineRef = _shockPropagateFX;
    if (!lineRef) co_return;
    lineRef->SetEnabled(true);
    lineRef->SetPositionCount(2);
    constexpr engine::Vector3 kUp{0, 1, 0};
    for (float timer = 0; timer < 1; timer += engine::Time::deltaTime() / kShockLineSeconds) {
        engine::LineRenderer* line = lineRef.Get();
        const Actor* self = actor();
        if (!line || !self) co_return;
        line->SetPosition(0, self->transform().position() + kUp);
        // If the source is gone, the far end stays where it was last drawn.
        if (const Actor* from = source.Get()) line->SetPosition(1, from->transform().position() + kUp);
        co_await engine::NextFrame{};
    }
    if (engine::LineRenderer* line = lineRef.Get()) line->SetEnabled(false);
}

// ---- helpers -------------------------------------------------------------------------------------

float Actor_EnemyAI_Base::AdvanceTimer(float timer, float lengthSeconds) {
    // Timers run from 0 to 1 whatever the length: 0.02 s of a 0.5 s state adds 0.04. The length
    // must not be 0.
    return timer + engine::Time::deltaTime() / lengthSeconds;
}

bool Actor_EnemyAI_Base::InRange(float outerDistance) const {
    const Actor_Enemy* e = _enemy.Get();
    // A target exactly at the outer distance is out of range.
    return e && e->aggroed() && _distanceToTarget < outerDistance;
}

void Actor_EnemyAI_Base::StartAttackWith(const engine::Prefab* attackTemplate, std::string_view kind) {
    Actor_Attack* runner = attackRunner();
    if (runner == nullptr || attackTemplate == nullptr) {
        // Nothing is started in this case; if both are missing, the message names the runner.
        _noAttack.Error("{} on \"{}\": {}; it waits without striking.", kind, gameObject().name(),
                        runner == nullptr ? "there is no attack runner" : "no attack template is set");
        return;
    }
    _noAttack.Reset();
    runner->StartAttack(attackTemplate);
}

Actor_EnemyAI_Base::Cry Actor_EnemyAI_Base::DrawSpawnCry() const {
    const Actor_Enemy_VO* vo = voice();
    if (vo == nullptr || vo->_spawnEvent.empty()) return {};
    // A fraction of the state's length, not seconds: 0.4 in a state of 0.5 s cries after 0.2 s.
    return {engine::Random::Range(0.15f, 0.85f), false};
}

void Actor_EnemyAI_Base::StepSpawnCry(Cry& cry, float timer) {
    if (cry.done || timer <= cry.at) return;
    // Set before the sound, so one draw gives at most one cry.
    cry.done = true;
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
}

void Actor_EnemyAI_Base::StepAttackCry(bool& warned, float timer, float lengthSeconds) {
    // Warns once, half a second before the end: in a state of 2 s that is past 0.75. A state
    // shorter than half a second warns on its first step.
    if (warned || timer * lengthSeconds <= lengthSeconds - 0.5f) return;
    warned = true;
    if (Actor_Enemy_VO* vo = voice()) vo->PlayAttackSound();
}

void Actor_EnemyAI_Base::DrawRotatingTowardsTarget() {
    _rotatingTowardsTarget = engine::Random::Value() < 0.5f;
    _rotatingTowardsTargetTimer = engine::Random::Range(0.5f, 1.5f);
}

void Actor_EnemyAI_Base::StepRotatingTowardsTarget() {
    _rotatingTowardsTargetTimer -= engine::Time::deltaTime();
    // When the time is up the choice flips, so turning and not turning alternate in stretches of
    // 0.5 to 1.5 s.
    if (engine::TimeExceeds(_rotatingTowardsTargetTimer, 0)) return;
    _rotatingTowardsTarget = !_rotatingTowardsTarget;
    _rotatingTowardsTargetTimer = engine::Random::Range(0.5f, 1.5f);
}

void Actor_EnemyAI_Base::SetRotatingTowardsTarget(bool rotating, float seconds) {
    _rotatingTowardsTarget = rotating;
    // The choice holds for these seconds only if StepRotatingTowardsTarget is called each frame;
    // then the random flips resume.
    _rotatingTowardsTargetTimer = seconds;
}

// Runs for a random time, towards the target or away from it. When inReach returns true the
// routine just ends, so inReach must already have entered the next state; timedOut has the same
// duty.
engine::Routine Actor_EnemyAI_Base::MovingSpell(float minSeconds, float maxSeconds, bool away, Leave inReach,
                                                Next timedOut, Next onStart) {
    const float length = engine::Random::Range(minSeconds, maxSeconds);
    if (onStart) onStart();
    // Chosen once at the start; a ledge met later stops the steering but does not change the speed
    // type.
    SetSpeedType(RunUnlessAtLedge());
    float timer = 0;
    for (;;) {
        // Asked before the time limit, so reaching the target wins when both fall on the same
        // frame.
        if (inReach && inReach(timer)) co_return;
        if (timer >= 1) {
            timedOut();
            co_return;
        }
        MoveTowardsTarget(away ? -_runSpeed : _runSpeed, true, true);
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

engine::Routine Actor_EnemyAI_Base::IdleSpell(Leave inReach, Next timedOut) {
    const float length = engine::Random::Range(0.25f, 0.75f);
    SetSpeedType(SpeedType::Idle);
    Cry cry = DrawSpawnCry();
    float timer = 0;
    for (;;) {
        StopMoving();
        // Stepped before either exit, so a long frame that jumps past the end still lets the cry
        // out.
        StepSpawnCry(cry, timer);
        if (inReach && inReach(timer)) co_return;
        if (timer >= 1) {
            timedOut();
            co_return;
        }
        timer = AdvanceTimer(timer, length);
        co_await engine::NextFrame{};
    }
}

Actor_MovementHover* Actor_EnemyAI_Base::hoverMover() const {
    // Null when the mover is of another type; SetHoverHeight then does nothing.
    return dynamic_cast<Actor_MovementHover*>(_movement.Get());
}

void Actor_EnemyAI_Base::SetHoverHeight(float height) {
    if (Actor_MovementHover* hover = hoverMover()) hover->SetHoverHeight(height);
}

void Actor_EnemyAI_Base::SetSpeedType(SpeedType type) {
    if (Actor_Movement* mover = _movement.Get()) mover->SetMovementSpeedType(type);
}

bool Actor_EnemyAI_Base::Dead() const {
    const Actor_HealthAndDeath* h = _health.Get();
    // An actor without health counts as alive.
    return h != nullptr && h->dead();
}

void Actor_EnemyAI_Base::ZeroMovement() {
    // All three go together: a wish left over would start the enemy again, and a smoothing speed
    // left over would make it glide.
    _targetMoveDirection = {0, 0, 0};
    _moveDirectionVelocity = {0, 0, 0};
    if (_movementSource) _movementSource->SetMovement({0, 0, 0});
}

void Actor_EnemyAI_Base::PushAtOnce(const engine::Vector3& velocity) {
    // Wish and request get the same value and the smoothing speed is cleared, so the push works in
    // full this frame instead of being eased in over kMoveSmoothTime.
    _targetMoveDirection = velocity;
    if (_movementSource) _movementSource->SetMovement(velocity);
    _moveDirectionVelocity = {0, 0, 0};
}

float Actor_EnemyAI_Base::KnockBackWeight() {
    // The push is divided by the weight: 0 would make it infinite, a negative one would reverse it
    // and NaN would spoil the movement.
    if (std::isfinite(_weight) && _weight > 0) {
        _badWeight.Reset();
        return _weight;
    }
    _badWeight.Error("Actor_EnemyAI_Base on \"{}\": the weight {} must be positive; the knock-back uses 1.",
                     gameObject().name(), _weight);
    return 1;
}

// This and the accessors below return null when the behaviour is absent or destroyed, so callers
// check the result.
Actor_Enemy* Actor_EnemyAI_Base::enemy() const {
    return _enemy.Get();
}
Actor_Movement* Actor_EnemyAI_Base::movement() const {
    return _movement.Get();
}
Actor_HealthAndDeath* Actor_EnemyAI_Base::health() const {
    return _health.Get();
}
Actor_Attack* Actor_EnemyAI_Base::attackRunner() const {
    return _attack.Get();
}
Actor_Enemy_VO* Actor_EnemyAI_Base::voice() const {
    return _voice.Get();
}
