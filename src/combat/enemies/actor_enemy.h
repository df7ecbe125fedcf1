#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class Collider;
class Prefab;
}  // namespace engine
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
class Actor_Attack;
class Actor_HealthAndDeath;

// The kinds of enemy; the value is the kind's index in the enemy database.
enum class EnemyType {
    Simple1 = 0,
    Simple2 = 1,
    Shield = 2,
    Slicer = 3,
    Flyer = 4,
    Warper = 5,
    Climable = 6,
    Stacker = 7,
    Morvane = 8,
    Miniboss = 9,
};

// The world zone an enemy belongs to (combat music reads it).
enum class EnemyZone { Forest = 0, City = 1, Mountain = 2, Void = 3 };

class Actor_Enemy;
class EnemyEvent : public Corvo::Common::Utility::SecureEvent<Actor_Enemy*> {};

// The behaviour every enemy actor carries: which player it fights (its aggro target), the static
// registries of every living enemy and of the enemies aggroed on each player, its removal when it
// falls out of the world, touches a kill volume or the world scene changes, and its loot.
//
// The registries key players by handle, never by address: an entry left by a destroyed player never
// answers for a new actor that happens to reuse its memory.
//
// A dead enemy (its health says so) neither acquires nor switches targets: a body waiting to be
// removed must not draw the kinds' brains back into a fight.
class Actor_Enemy : public ActorBehaviour {
public:
    // Orders handles by identity (slot, then generation); a destroyed entry stays distinct.
    template <class T>
    struct HandleOrder {
        bool operator()(const engine::Ref<T>& a, const engine::Ref<T>& b) const {
            const engine::ObjectHandle& x = a.handle();
            const engine::ObjectHandle& y = b.handle();
            if (x.identityKey() != y.identityKey())
                return std::less<const void*>()(x.identityKey(), y.identityKey());
            return x.identityGeneration() < y.identityGeneration();
        }
    };
    using EnemySet = std::vector<engine::Ref<Actor_Enemy>>;  // each enemy at most once
    using AggroMap = std::map<engine::Ref<Actor>, EnemySet, HandleOrder<Actor>>;

    // One row of the loot table.
    struct LootProbability {
        float probability = 0;               // the row's weight; scaled with the others to sum to 1
        engine::Ref<engine::Prefab> prefab;  // what to spawn
        int count = 1;                       // copies
        bool isCoins = false;                // the Luck stat is added to `count`
    };

    static constexpr float kDefaultAggroDistance = 50;       // units
    static constexpr float kDefaultDeathHeightOffset = 200;  // units below the starting height

    // ---- Static registries ----------------------------------------------------------------------
    // Every enemy between its initialisation and its termination, in that order.
    static const EnemySet& allEnemies() { return state->_allEnemies; }
    // For each player actor, the enemies whose aggro target it is.
    static const AggroMap& aggroedEnemies() { return state->_aggroedEnemies; }
    // Enters an empty set for `player`. A player already present is an error (logged); its set stays.
    static bool AddPlayerToAggroTable(Actor& player);
    // The enemies aggroed on `player`, or null when the table has no set for it.
    static const EnemySet* AggroedOn(Actor* player);
    static bool enemiesArePresent() { return !state->_allEnemies.empty(); }
    static bool enemiesAreAggroed();
    static DamageInfoEvent& enemyKilledEvent() { return state->_enemyKilledEvent; }  // the killing hit

    // ---- Authoring --------------------------------------------------------------------------------
    void SetEnemyType(EnemyType type) { _enemyType = type; }
    void SetElite(bool elite) { _elite = elite; }
    void SetAggroDistance(float units);      // finite and not negative
    void SetDeathHeightOffset(float units);  // finite
    std::vector<LootProbability>& lootProbabilities() { return _lootProbabilities; }
    // Set by spawning right after it creates the enemy.
    void AssignSceneSpawnedIn(const std::string& sceneName) { _sceneSpawnedIn = sceneName; }
    void AssignEnemyZone(EnemyZone zone) { enemyZone = zone; }

    // ---- Lifecycle --------------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // joins allEnemies; draws the switch timer
    void AssignActorReferences(Actor* newActor) override;  // health, attack runner and the listeners
    void UpdateBehaviour() override;     // aggro checks, then the kill volume and the fall out of the world
    void TerminateBehaviour() override;  // leaves allEnemies and every aggro set, with no event

    // ---- Aggro ------------------------------------------------------------------------------------
    virtual void CheckForAggro();                // acquires the nearest player within the aggro distance
    virtual void CheckForSwitchAggro();          // with two players: to another one in range, between attacks
    virtual bool CanAggro(Actor* target) const;  // not dead, not in a conversation that stops gameplay
    virtual void CheckForLoseAggro();            // drops a target CanAggro refuses
    virtual void LoseAggro();                    // leaves the target's set, raises loseAggroEvent, clears it
    virtual void GainAggro(Actor* target);       // sets the target, joins its set, raises gainAggroEvent
    virtual void DamageReceived(const DamageInfo& damageInfo);  // another player's hit takes the aggro
    virtual void DieReceived(const DamageInfo& damageInfo);     // enemyKilledEvent, then the loot
    virtual void GiveLoot();  // one row by a roll of the global random, its copies spread around

    // ---- Queries and events -----------------------------------------------------------------------
    Actor* aggroTarget() const { return _aggroTarget.Get(); }
    bool aggroed() const { return _aggroTarget.Get() != nullptr; }
    bool elite() const { return _elite; }
    EnemyType enemyType() const { return _enemyType; }
    float aggroDistance() const { return _aggroDistance; }
    float timeUntilSwitchAggro() const { return _timeUntilSwitchAggro; }  // game seconds; rests at -1
    const std::string& sceneSpawnedIn() const { return _sceneSpawnedIn; }
    Actor::ActorEvent& gainAggroEvent() { return _gainAggroEvent; }
    Actor::ActorEvent& loseAggroEvent() { return _loseAggroEvent; }

    EnemyZone enemyZone = EnemyZone::Forest;

    // ---- Return to the main menu and scene changes -------------------------------------------------
    static void QuitReceived();  // clears the whole aggro table
    void ChangeSceneReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);  // removes the enemy

private:
    void NormalizeLootProbabilities();  // in place; a table whose weights sum to 0 is left as it is
    void CheckForKillCollider();
    bool Dead() const;
    void RemoveFromWorld();

    bool _elite = false;                              // authored
    EnemyType _enemyType = EnemyType::Simple1;        // authored
    std::vector<LootProbability> _lootProbabilities;  // authored
    std::string _sceneSpawnedIn;                      // empty: placed in its scene directly
    float _startingSpawnHeight = 0;                   // world height at initialisation
    float _deathHeightOffset = kDefaultDeathHeightOffset;
    float _timeUntilSwitchAggro = 0;  // game seconds
    float _aggroDistance = kDefaultAggroDistance;
    engine::Ref<Actor> _aggroTarget;  // the player it fights, or none
    Actor::ActorEvent _gainAggroEvent;
    Actor::ActorEvent _loseAggroEvent;
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_Attack> _attack;
    std::vector<engine::Collider*> _killZoneHits;  // reused each frame

    struct State {
        EnemySet _allEnemies;
        AggroMap _aggroedEnemies;
        DamageInfoEvent _enemyKilledEvent;
    };
    static engine::ManagerState<State> state;
};
