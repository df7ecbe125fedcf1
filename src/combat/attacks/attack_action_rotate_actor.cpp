/*
 * Turns an enemy by adding a small yaw step to its brain's target rotation on each sample inside
 * the window; an actor without that brain is left alone.
 */
#include "combat/attacks/attack_action_rotate_actor.h"

#include "combat/attacks/attack.h"
#include "combat/enemies/actor_enemy_ai_base.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"

void AttackAction_RotateActor::Initialize(Attack* attack) {
    AttackAction_Range::Initialize(attack);
    if (_randomizeDirection && engine::Random::Value() < 0.5f) _directionMultiplier = -1;
    const Actor* actor = attack ? attack->parentActor() : nullptr;
    _enemyAI = actor ? actor->GetBehaviour<Actor_EnemyAI_Base>() : nullptr;
}

void AttackAction_RotateActor::SampleTimeInRange(float time) {
    Actor_EnemyAI_Base* ai = _enemyAI.Get();
    if (!ai) return;
    // At 90 degrees per second, a 0.02 s frame, a curve value of 1 and multiplier -1, this adds
    // -1.8 degrees.
    ai->AddToTargetRotation(_rotationSpeed * engine::Time::deltaTime() *
                            _curve.Evaluate(GetNormalizedTimeInRange(time)) * _directionMultiplier);
}
