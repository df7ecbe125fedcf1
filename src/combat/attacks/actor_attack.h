#pragma once

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "player/actor/actor_behaviour.h"

// A character's attack runner. While an attack is in progress the character does not jump.
class Actor_Attack : public ActorBehaviour {
public:
    static constexpr float kLandedTimerCap = 100;     // seconds
    static constexpr float kLandedRestartGap = 0.5f;  // seconds: hits of one swing restart the timer once

    // ---- Queries ----------------------------------------------------------------------------------
    bool attacking() const { return _attacking; }  // a current attack has not finished
    // Seconds since a landed hit last restarted it, up to kLandedTimerCap; "long ago" until then.
    float timeSinceAttackLanded() const { return _timeSinceAttackLanded; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void UpdateBehaviour() override { AdvanceLandedTimer(engine::Time::deltaTime()); }

    // ---- Written by the attack queue (and by tests) -----------------------------------------------
    void SetAttacking(bool attacking) { _attacking = attacking; }
    // One of this actor's attacks landed a hit: restarts the timer unless it restarted within
    // kLandedRestartGap.
    void AttackLandedReceived() {
        if (engine::TimeExceeds(_timeSinceAttackLanded, kLandedRestartGap)) _timeSinceAttackLanded = 0;
    }

private:
    void AdvanceLandedTimer(float seconds) {
        _timeSinceAttackLanded += seconds;
        if (_timeSinceAttackLanded > kLandedTimerCap) _timeSinceAttackLanded = kLandedTimerCap;
    }

    bool _attacking = false;
    float _timeSinceAttackLanded = kLandedTimerCap;  // game seconds
};
