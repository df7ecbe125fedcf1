#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class Prefab;
}
class Actor_Attack;
class Actor_Enemy;
class Actor_EnemyMovementControl;

// An older enemy attacker on a timer: while its target is within reach it alternates pauses of 2 to
// 4 seconds with short windows in which it asks for its one attack every frame.
class Actor_EnemyAttackControl : public ActorBehaviour {
public:
    static constexpr float kPauseMin = 2, kPauseMax = 4;        // game seconds
    static constexpr float kWindowMin = 0.01f, kWindowMax = 1;  // game seconds

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

    std::vector<engine::Ref<engine::Prefab>> _attackPrefabs;  // authored
    int _attackIndex = 0;                                     // authored: the one it asks for

    bool attacking() const { return _attacking; }
    float attackTimer() const { return _attackTimer; }

private:
    float _attackTimer = 0;  // game seconds left in the pause or the window
    bool _attacking = false;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Enemy> _enemy;
    engine::Ref<Actor_EnemyMovementControl> _movementControl;
    engine::LogOnce _badIndex;
};
