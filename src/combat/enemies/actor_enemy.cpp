#include "combat/enemies/actor_enemy.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

engine::ManagerState<Actor_Enemy::State> Actor_Enemy::state;

namespace {

void Remove(Actor_Enemy::EnemySet& set, const Actor_Enemy* enemy) {
    std::erase_if(set,
                  [enemy](const engine::Ref<Actor_Enemy>& entry) { return entry.Get() == enemy || !entry; });
}

}  // namespace

bool Actor_Enemy::AddPlayerToAggroTable(Actor& player) {
    if (state->_aggroedEnemies.try_emplace(engine::Ref<Actor>(player)).second) return true;
    engine::Log::Error(
        "Actor_Enemy: the aggro table already holds a set for player \"{}\"; the existing set was kept.",
        player.gameObject().name());
    return false;
}

const Actor_Enemy::EnemySet* Actor_Enemy::AggroedOn(Actor* player) {
    if (!player) return nullptr;
    auto found = state->_aggroedEnemies.find(engine::Ref<Actor>(player));
    return found == state->_aggroedEnemies.end() ? nullptr : &found->second;
}

bool Actor_Enemy::enemiesAreAggroed() {
    return std::any_of(state->_aggroedEnemies.begin(), state->_aggroedEnemies.end(),
                       [](const auto& entry) { return !entry.second.empty(); });
}

void Actor_Enemy::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    Remove(state->_allEnemies, this);
    state->_allEnemies.emplace_back(this);
}

void Actor_Enemy::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    for (auto& entry : state->_aggroedEnemies) Remove(entry.second, this);
    Remove(state->_allEnemies, this);
}

void Actor_Enemy::LoseAggro() {
    Actor* target = _aggroTarget.Get();
    if (target) {
        auto found = state->_aggroedEnemies.find(_aggroTarget);
        if (found != state->_aggroedEnemies.end()) Remove(found->second, this);
    }
    _loseAggroEvent.Invoke(target);
    _aggroTarget = nullptr;
}

void Actor_Enemy::GainAggro(Actor* target) {
    _aggroTarget = target;
    if (target) {
        EnemySet& set = state->_aggroedEnemies[engine::Ref<Actor>(target)];
        Remove(set, this);
        set.emplace_back(this);
    }
    _gainAggroEvent.Invoke(target);
}

void Actor_Enemy::QuitReceived() {
    state->_aggroedEnemies.clear();
}
