#pragma once

#include <utility>
#include <vector>

#include "combat/damage/hitbox_root.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

// The health of any damageable character. The movers read whether it has died: a dead character
// gets no lateral movement, and one destroyed on death loses its colliders.
class Actor_HealthAndDeath : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool dead() const { return _dead; }                  // true once the character has died
    bool destroyOnDie() const { return _destroyOnDie; }  // authored: the object is removed on death
    // The receivers whose hits this health takes: the main one (may be none) and a list.
    HitboxRoot* hitboxRoot() const { return _hitboxRoot.Get(); }
    const std::vector<engine::Ref<HitboxRoot>>& hitboxRoots() const { return _hitboxRoots; }

    // ---- Authoring ----------------------------------------------------------------------------------
    void SetDestroyOnDie(bool destroyOnDie) { _destroyOnDie = destroyOnDie; }
    void SetHitboxRoots(HitboxRoot* main, std::vector<engine::Ref<HitboxRoot>> roots = {}) {
        _hitboxRoot = main;
        _hitboxRoots = std::move(roots);
    }

    // ---- Written by damage and revival (and by tests) ---------------------------------------------
    void SetDead(bool dead) { _dead = dead; }

private:
    engine::Ref<HitboxRoot> _hitboxRoot;
    std::vector<engine::Ref<HitboxRoot>> _hitboxRoots;
    bool _destroyOnDie = false;
    bool _dead = false;
};
