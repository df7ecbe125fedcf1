#pragma once

#include "player/actor/actor_behaviour.h"

// The crystal form's shield wall. While the wall is being raised, attacks, the phone and the
// interaction hold back.
class Actor_CrystalShield : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool activatingShield() const { return _activatingShield; }  // the raising routine runs

    // ---- Written by the shield (and by tests) -----------------------------------------------------
    void SetActivatingShield(bool activating) { _activatingShield = activating; }

private:
    bool _activatingShield = false;
};
