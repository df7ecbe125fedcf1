#pragma once

#include "player/actor/actor_behaviour.h"

// The health of any damageable character. The movers read whether it has died: a dead character
// gets no lateral movement, and one destroyed on death loses its colliders.
class Actor_HealthAndDeath : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool dead() const { return _dead; }                  // true once the character has died
    bool destroyOnDie() const { return _destroyOnDie; }  // authored: the object is removed on death

    // ---- Authoring ----------------------------------------------------------------------------------
    void SetDestroyOnDie(bool destroyOnDie) { _destroyOnDie = destroyOnDie; }

    // ---- Written by damage and revival (and by tests) ---------------------------------------------
    void SetDead(bool dead) { _dead = dead; }

private:
    bool _destroyOnDie = false;
    bool _dead = false;
};
