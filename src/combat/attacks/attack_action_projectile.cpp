/*
 * Picks a target once, follows it with the aim until the shot, then spawns the projectile and
 * tells it who fired. Initialize chooses the target and clears the fired flag, each SampleTime
 * turns the step toward the target's current position, and TriggerEvent sets the flag that ends
 * the aiming. Spawn uses the step's own rotation, so the last aim is also the direction the new
 * object starts with.
 */
#include "combat/attacks/attack_action_projectile.h"

#include <cmath>

#include "combat/attacks/actor_targeting.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_disable_movement.h"
#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/projectiles/projectile.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement.h"

using Corvo::Common::Utility::ExtraMath;

void AttackAction_Projectile::SetDisableMovement(AttackAction_DisableMovement* step) {
    _disableMovement = step;
}

void AttackAction_Projectile::SetParticleTransform(engine::GameObject* object) {
    _particleTransform = object;
}

Actor* AttackAction_Projectile::target() const {
    return _target.Get();
}

void AttackAction_Projectile::Initialize(Attack* attack) {
    AttackAction_Instantiate::Initialize(attack);
    _fired = false;
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _enemy = actor ? actor->GetBehaviour<Actor_Enemy>() : nullptr;
    _player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr;
    _movement = actor ? actor->GetBehaviour<Actor_Movement>() : nullptr;
    // The enemy part is tested first, so an actor with both parts follows the enemy rule. An enemy
    // that is not aggroed gets no target, and the step then keeps its rotation.
    if (const Actor_Enemy* enemy = _enemy.Get())
        _target = enemy->aggroed() ? enemy->aggroTarget() : nullptr;
    else if (_player.Get())
        _target = FindPlayerTarget();
    else
        _target = nullptr;
}

Actor* AttackAction_Projectile::FindPlayerTarget() const {
    const Attack* attack = parentAttack();
    const Actor* self = attack ? attack->parentActor() : nullptr;
    if (!self) return nullptr;
    // A held lock-on wins outright: the range, angle and death tests below are not applied to it.
    if (const Actor_Targeting* targeting = self->GetBehaviour<Actor_Targeting>())
        if (const AttackTarget* lockOn = targeting->currentTarget()) return lockOn->actor();
    // Distance and heading are taken from the step's position, but the facing is the actor's.
    const engine::Vector3 from = transform().position();
    const float facing = self->transform().eulerAngles().y;
    Actor* best = nullptr;
    // Scores of accepted candidates run from 0 to 2, so -1 lets the first one win even at the very
    // edge of range and angle.
    float bestScore = -1;
    for (const engine::Ref<Actor_Enemy>& entry : Actor_Enemy::allEnemies()) {
        const Actor_Enemy* enemy = entry.Get();
        Actor* candidate = enemy ? enemy->actor() : nullptr;
        if (!candidate || candidate == self) continue;
        // A body waiting to be removed is no target: the shot would fly at a corpse past a living foe.
        if (const Actor_HealthAndDeath* health = candidate->GetBehaviour<Actor_HealthAndDeath>();
            health && health->dead())
            continue;
        const engine::Vector3 to = candidate->transform().position() - from;
        const float distance = glm::length(to);
        if (distance > kAutoAimRange) continue;
        const float heading = engine::math::YawOf(to);
        // The sign is dropped, so left and right of the facing count alike.
        const float angle = std::fabs(engine::math::DeltaAngle(facing, heading));
        if (angle > kAutoAimAngle) continue;
        // Each term falls from 1 to 0 toward its limit. An enemy at 10 m and 45 degrees scores 0.8
        // + 0.5 = 1.3 and loses to one at 25 m straight ahead with 0.5 + 1 = 1.5. On equal scores
        // the earlier in the list stays.
        const float score =
            ExtraMath::Map(distance, 0, kAutoAimRange, 1, 0) + ExtraMath::Map(angle, 0, kAutoAimAngle, 1, 0);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

void AttackAction_Projectile::SampleTime(float time) {
    AttackAction_Instantiate::SampleTime(time);
    // The base call may just have fired and set the flag; the step then keeps the aim of the
    // sample before.
    if (_fired || !_targeting) return;
    if (const Actor* aimAt = _target.Get()) Aim(*aimAt);
}

void AttackAction_Projectile::Aim(const Actor& target) {
    engine::Transform& self = transform();
    const engine::Vector3 toTarget =
        target.transform().position() + engine::Vector3{0, kAimHeight, 0} - self.position();
    if (glm::length(toTarget) < 1e-4f) return;  // standing on the aim point: keep the last aim
    self.SetRotation(engine::math::LookRotation(toTarget));
    // The step and the particles take the full rotation, pitch included, while the held facing and
    // the mover get only this yaw. Both receive the same value, so they do not pull the attacker
    // two ways.
    const float yaw = engine::math::Repeat(self.eulerAngles().y, 360);
    if (AttackAction_DisableMovement* disable = _disableMovement.Get()) disable->AlignRotation(yaw);
    if (engine::GameObject* particles = _particleTransform.Get())
        particles->transform().SetRotation(self.rotation());
    if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(yaw);
}

// Calls the event base directly, past AttackAction_Instantiate's version, which would spawn and
// announce an object of its own before the projectile knew its actor.
void AttackAction_Projectile::TriggerEvent() {
    AttackAction_Event::TriggerEvent();
    engine::GameObject* spawned = Spawn();
    // Set even when nothing was spawned, so a step without a template also stops aiming at its
    // moment.
    _fired = true;
    if (!spawned) return;
    const Attack* attack = parentAttack();
    // The actor is handed over before the event, so listeners get a projectile that already has
    // it. An object without a Projectile is still announced.
    if (Projectile* projectile = spawned->GetComponent<Projectile>())
        projectile->InitializeActor(attack ? attack->parentActor() : nullptr);
    instantiateEvent().Invoke(spawned);
}
