/*
 * Hurts an actor on entry and, if damage over time is on, again whenever the shared timer has run
 * out while someone is inside. Update only counts the timer down; TriggerAction and
 * UpdateInTrigger deal the blows and refill it.
 */
#include "combat/damage/trigger_object_damage_zone.h"

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void TriggerObject_DamageZone::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    DamageActor(actor);
    if (_isDamageOverTime) _timer = _damageOverTimeInterval;
}

void TriggerObject_DamageZone::Update() {
    if (_isDamageOverTime && _timer > kTimerEpsilon)
        _timer = engine::math::MoveTowards(_timer, 0.0f, engine::Time::deltaTime());
}

void TriggerObject_DamageZone::UpdateInTrigger(Actor* actor) {
    TriggerObject::UpdateInTrigger(actor);
    if (!_isDamageOverTime || _timer >= kTimerEpsilon) return;
    DamageActor(actor);
    // Refilling at once makes other actors inside wait: with two of them and an interval of 1 s,
    // there is still one blow per second.
    _timer = _damageOverTimeInterval;
}

void TriggerObject_DamageZone::DamageActor(Actor* actor) const {
    Actor_HealthAndDeath* health = actor ? actor->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    if (!health) return;
    // The source stays empty, so receivers cannot trace this hit to an actor.
    DamageInfo damage;
    damage.amount = _damage;
    damage.damageType = DamageType::Physical;
    damage.damageTeam = _damageTeam;
    health->DamageReceived(damage);
}
