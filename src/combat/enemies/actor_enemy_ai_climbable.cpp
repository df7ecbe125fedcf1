/*
 * Drives a grounded enemy through a cycle of idling, walking up and striking, in which each state
 * hands over by entering the next through ChangeState. The idle and walking spells both ask the
 * reach test on every step, so a target coming into reach cuts either short. Aggro events restart
 * or freeze the cycle from outside, while damage merely starts a sound routine beside it. The
 * per-frame update separately keeps the collision and camera exemptions in force.
 */
#include "combat/enemies/actor_enemy_ai_climbable.h"

#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy_vo.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"

namespace {

// With the enemy at height 10 the probe starts at 11 and its centre descends to 9, so ground about
// 1 unit lower than the enemy still counts as footing and a deeper drop reads as a ledge.
constexpr float kLedgeAhead = 3;    // units along its facing
constexpr float kLedgeDepth = 2;    // units below the probe's start
constexpr float kLedgeProbeUp = 1;  // units above its position
constexpr float kLedgeProbeRadius = 0.1f;

}  // namespace

Actor_EnemyAI_Climbable::Actor_EnemyAI_Climbable() {
    SetWiggle(75, 1);
    SetRotateTowardsPlayerSpeed(12);
}

void Actor_EnemyAI_Climbable::SetAttackPrefabs(const engine::Prefab* first, const engine::Prefab* second) {
    _attack1Prefab = first;
    _attack2Prefab = second;
}

void Actor_EnemyAI_Climbable::SetCharacterController(engine::Collider* body) {
    _characterController = body;
}

void Actor_EnemyAI_Climbable::AddCameraIgnore(engine::Collider* collider) {
    _cameraIgnores.emplace_back(collider);
}

void Actor_EnemyAI_Climbable::InitializeBehaviour(Actor* newActor) {
    // The base must come first: entering a state runs its first step at once, and that step
    // already relies on what the base sets up here.
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    if (Actor_Enemy_VO* vo = voice()) vo->PlaySpawnSound();
    EnterChilling();
}

void Actor_EnemyAI_Climbable::UpdateBehaviour() {
    Actor_EnemyAI_Base::UpdateBehaviour();
    // Every frame, so that a player who joins or changes form passes through as well.
    if (engine::Collider* body = _characterController.Get()) {
        for (const engine::Ref<Actor>& entry : Actor_Player::players()) {
            const Actor* player = entry.Get();
            engine::Collider* collider =
                player ? player->gameObject().GetComponent<engine::Collider>() : nullptr;
            // Set once: setting it again would refilter both bodies in the physics world every frame.
            if (collider && collider != body && !engine::Physics::GetIgnoreCollision(*collider, *body))
                engine::Physics::IgnoreCollision(*collider, *body);
        }
    }
    // The set is shared by the cameras and keyed by game object, so two listed colliders on one
    // object make one entry, and inserting it again each frame changes nothing.
    for (const engine::Ref<engine::Collider>& ignore : _cameraIgnores)
        if (engine::Collider* collider = ignore.Get())
            Actor_Camera2::blockerIgnoreObjects().insert(
                engine::Ref<engine::GameObject>(&collider->gameObject()));
}

void Actor_EnemyAI_Climbable::TerminateBehaviour() {
    Actor_EnemyAI_Base::TerminateBehaviour();
    for (const engine::Ref<engine::Collider>& ignore : _cameraIgnores)
        if (engine::Collider* collider = ignore.Get())
            Actor_Camera2::blockerIgnoreObjects().erase(
                engine::Ref<engine::GameObject>(&collider->gameObject()));
}

bool Actor_EnemyAI_Climbable::AboutToWalkOffLedge() {
    const Actor* self = actor();
    if (self == nullptr) return false;
    const engine::Vector3 origin = self->transform().position() + engine::Vector3(0, kLedgeProbeUp, 0) +
                                   self->transform().forward() * kLedgeAhead;
    engine::RaycastHit hit;
    return !engine::Physics::SphereCast(origin, kLedgeProbeRadius, {0, -1, 0}, hit, kLedgeDepth,
                                        engine::LayerMask::GetMask("Ground"));
}

// ---- listeners -----------------------------------------------------------------------------------

void Actor_EnemyAI_Climbable::DamageReceived(const DamageInfo& damageInfo) {
    Actor_EnemyAI_Base::DamageReceived(damageInfo);
    // Runs beside the current state instead of through ChangeState, so an attack or its rest goes
    // on undisturbed; two quick hits start two of these routines.
    StartRoutine(DamageReceivedRoutine(damageInfo));
}

void Actor_EnemyAI_Climbable::GainAggroReceived(Actor* target) {
    // Measuring comes first because the idle state tests the reach within EnterChilling: a target
    // gained at 3 units with a reach of 4 is attacked in this same call.
    Actor_EnemyAI_Base::GainAggroReceived(target);
    EnterChilling();
}

void Actor_EnemyAI_Climbable::LoseAggroReceived(Actor* target) {
    Actor_EnemyAI_Base::LoseAggroReceived(target);
    EnterFrozen();
}

engine::Routine Actor_EnemyAI_Climbable::DamageReceivedRoutine(DamageInfo) {
    // The health marks itself dead only after raising the damage event that brought us here.
    co_await engine::NextFrame{};
    Actor_Enemy_VO* vo = voice();
    if (vo == nullptr) co_return;
    if (Dead())
        vo->PlayDieSound();
    else
        vo->PlayGetHitSound();
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Climbable::State_Chilling() {
    return IdleSpell(
        [this](float) {
            if (!InAttackRange()) return false;
            EnterAttacking();
            return true;
        },
        [this] { EnterApproaching(); });
}

engine::Routine Actor_EnemyAI_Climbable::State_Approaching() {
    return MovingSpell(
        0.75f, 2.75f, false,
        [this](float) {
            if (!(InAttackRange())) return false;
            EnterAttacking();
            return true;
        },
        [this] { EnterChilling(); });
}

engine::Routine Actor_EnemyAI_Climbable::State_Attacking() {
    if (Actor_Enemy_VO* vo = voice()) vo->PlayAttackSound();
    StartAttackWith(engine::Random::Value() < 0.5f ? _attack1Prefab : _attack2Prefab,
                    "Actor_EnemyAI_Climbable");
    StopMoving();
    SetSpeedType(SpeedType::Idle);
    co_await engine::WaitSeconds{kRestSeconds};
    // Going idle in reach is no pause: the idle state's first step finds the target and attacks
    // again at once, so strikes follow 7.5 s apart. Out of reach, about one time in three it sets
    // off immediately, otherwise it idles for up to 0.75 s first.
    if (InAttackRange())
        EnterChilling();
    else if (engine::Random::Value() < 0.3333f)
        EnterApproaching();
    else
        EnterChilling();
}
