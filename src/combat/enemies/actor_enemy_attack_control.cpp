/*
 * Runs one countdown that decides on which frames an enemy asks its Actor_Attack for an attack.
 * UpdateBehaviour leaves early unless the mover, if there is one, reports inRange and the enemy is
 * aggroed. Past those checks the timer counts down the current phase, and its end switches between
 * pause and window with a newly drawn length.
 */
#include "combat/enemies/actor_enemy_attack_control.h"

#include "combat/attacks/actor_attack.h"
#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/actor_enemy_movement_control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor.h"

void Actor_EnemyAttackControl::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _attack = newActor ? newActor->GetBehaviour<Actor_Attack>() : nullptr;
    _enemy = newActor ? newActor->GetBehaviour<Actor_Enemy>() : nullptr;
    _movementControl = newActor ? newActor->GetBehaviour<Actor_EnemyMovementControl>() : nullptr;
}

void Actor_EnemyAttackControl::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const Actor_EnemyMovementControl* movement = _movementControl.Get();
    if (movement && !movement->inRange) return;
    if (!_enemy || !_enemy->aggroed()) return;
    // Reached only past both checks, so a pause or window freezes while the target is out of reach
    // and resumes where it stopped.
    _attackTimer -= engine::Time::deltaTime();
    if (_attacking) {
        const bool valid = _attackIndex >= 0 && _attackIndex < static_cast<int>(_attackPrefabs.size());
        if (!valid)
            _badIndex.Error(
                "Actor_EnemyAttackControl on \"{}\": attack index {} is outside its {} attacks; it "
                "attacks with none.",
                gameObject().name(), _attackIndex, _attackPrefabs.size());
        else if (Actor_Attack* attack = _attack.Get())
            attack->TryAttack(_attackPrefabs[static_cast<size_t>(_attackIndex)].Get());
        // Tested after the request, so the frame that ends a window still asks.
        if (!engine::TimeExceeds(_attackTimer, 0)) {
            _attacking = false;
            _attackTimer = engine::Random::Range(kPauseMin, kPauseMax);
        }
    } else if (!engine::TimeExceeds(_attackTimer, 0)) {
        // The timer starts at 0, so the first eligible frame opens a window without a pause.
        _attacking = true;
        _attackTimer = engine::Random::Range(kWindowMin, kWindowMax);
    }
}
