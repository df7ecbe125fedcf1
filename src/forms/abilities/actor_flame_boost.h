#pragma once

#include "player/actor/actor_behaviour.h"

// The fire form's flame boost. The player's movement control adds speed for a while after a boost
// that started on the ground.
class Actor_FlameBoost : public ActorBehaviour {
public:
    static constexpr float kTimerCap = 100;  // seconds

    // ---- Queries ----------------------------------------------------------------------------------
    bool boosting() const { return _boosting; }                         // a boost is under way
    bool boostedFromGround() const { return _boostedFromGround; }       // the last boost began grounded
    float timeSinceFlameBoost() const { return _timeSinceFlameBoost; }  // seconds since it began, capped
    bool usedMidairBoost() const { return _usedMidairBoost; }  // the one boost before landing is spent

    // ---- Commands ---------------------------------------------------------------------------------
    void RefreshMidairBoost() { _usedMidairBoost = false; }  // one more boost before landing (a bounce)

    // ---- Written by the boost routine (and by tests) ----------------------------------------------
    void SetBoosting(bool boosting) { _boosting = boosting; }
    void SetBoostedFromGround(bool fromGround) { _boostedFromGround = fromGround; }
    void SetTimeSinceFlameBoost(float seconds) { _timeSinceFlameBoost = seconds; }
    void SetUsedMidairBoost(bool used) { _usedMidairBoost = used; }

private:
    bool _boosting = false;
    bool _boostedFromGround = false;
    bool _usedMidairBoost = false;
    float _timeSinceFlameBoost = kTimerCap;  // seconds; "long ago" until the first boost
};
