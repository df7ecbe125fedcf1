#pragma once

#include "player/actor/actor_behaviour.h"

// A character's attack runner. While an attack is in progress the character does not jump.
class Actor_Attack : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool attacking() const { return _attacking; }  // a current attack has not finished

    // ---- Written by the attack queue (and by tests) -----------------------------------------------
    void SetAttacking(bool attacking) { _attacking = attacking; }

private:
    bool _attacking = false;
};
