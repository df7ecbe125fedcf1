#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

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

// The behaviour every enemy actor carries: which player it fights (its aggro target) and the static
// registries of every living enemy and of the enemies aggroed on each player.
//
// The registries key players by handle, never by address: an entry left by a destroyed player never
// answers for a new actor that happens to reuse its memory.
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

    // ---- Lifecycle --------------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // joins allEnemies
    void TerminateBehaviour() override;  // leaves allEnemies and every aggro set, with no event

    // ---- Aggro ------------------------------------------------------------------------------------
    virtual void LoseAggro();               // leaves the target's set, raises loseAggroEvent, clears it
    virtual void GainAggro(Actor* target);  // sets the target, joins its set, raises gainAggroEvent

    // ---- Queries and events -----------------------------------------------------------------------
    Actor* aggroTarget() const { return _aggroTarget.Get(); }
    bool aggroed() const { return _aggroTarget.Get() != nullptr; }
    EnemyType enemyType() const { return _enemyType; }
    void SetEnemyType(EnemyType type) { _enemyType = type; }  // authoring
    Actor::ActorEvent& gainAggroEvent() { return _gainAggroEvent; }
    Actor::ActorEvent& loseAggroEvent() { return _loseAggroEvent; }

    // ---- Return to the main menu --------------------------------------------------------------------
    static void QuitReceived();  // clears the whole aggro table

private:
    EnemyType _enemyType = EnemyType::Simple1;  // authored
    engine::Ref<Actor> _aggroTarget;            // the player it fights, or none
    Actor::ActorEvent _gainAggroEvent;
    Actor::ActorEvent _loseAggroEvent;

    struct State {
        EnemySet _allEnemies;
        AggroMap _aggroedEnemies;
    };
    static engine::ManagerState<State> state;
};
