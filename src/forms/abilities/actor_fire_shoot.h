#pragma once

#include "player/actor/actor_behaviour.h"

// The fire form's shooting ability. While it shoots, the character does not jump.
class Actor_FireShoot : public ActorBehaviour {
public:
    static constexpr float kTimerCap = 100;  // seconds

    // ---- Queries ----------------------------------------------------------------------------------
    bool shooting() const { return _shooting; }                     // a shot is being fired
    float timeSinceShooting() const { return _timeSinceShooting; }  // seconds, 0 while shooting, capped

    // ---- Written by the shooting routine (and by tests) -------------------------------------------
    void SetShooting(bool shooting) { _shooting = shooting; }
    void SetTimeSinceShooting(float seconds) { _timeSinceShooting = seconds; }

private:
    bool _shooting = false;
    float _timeSinceShooting = kTimerCap;  // seconds; "long ago" until the first shot
};
