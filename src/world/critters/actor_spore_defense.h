#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "player/actor/actor_behaviour.h"

// A critter that answers a player coming near with a cloud of spores: a copy of its spore template
// at its feet for `_defenseDuration` seconds, then a rest of `_cooldownDuration` seconds before the
// next, however long the player stays.
class Actor_SporeDefense : public ActorBehaviour {
public:
    static constexpr float kReadyBelow = 0.01f;  // seconds left on the timer

    void SetSpores(const engine::Prefab* spores) { _spores = spores; }
    void SetDurations(float threatDistance, float cooldownDuration, float defenseDuration) {
        _threatDistance = threatDistance;
        _cooldownDuration = cooldownDuration;
        _defenseDuration = defenseDuration;
    }

    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;

    void Attack();  // releases the spores when a player is near enough

    float timer() const { return _timer; }

private:
    engine::Ref<const engine::Prefab> _spores;  // authored
    float _threatDistance = 5;                  // metres
    float _cooldownDuration = 5;                // seconds
    float _defenseDuration = 2;                 // seconds
    float _timer = 0;                           // seconds; starts at _cooldownDuration
    engine::LogOnce _noSpores;
};
