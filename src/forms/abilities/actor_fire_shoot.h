#pragma once

#include "player/actor/actor_behaviour.h"

// The fire form's shooting ability. While it shoots, the character does not jump.
class Actor_FireShoot : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool shooting() const { return _shooting; }  // a shot is being fired

    // ---- Written by the shooting routine (and by tests) -------------------------------------------
    void SetShooting(bool shooting) { _shooting = shooting; }

private:
    bool _shooting = false;
};
