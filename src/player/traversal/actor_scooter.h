#pragma once

#include "player/actor/actor_behaviour.h"

// The human form's scooter. While it is out, the interaction holds back.
class Actor_Scooter : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool scooterEnabled() const { return _scooterEnabled; }  // the hero rides it

    // ---- Written by the scooter (and by tests) ----------------------------------------------------
    void SetScooterEnabled(bool enabled) { _scooterEnabled = enabled; }

private:
    bool _scooterEnabled = false;
};
