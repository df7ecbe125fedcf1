#pragma once

#include "combat/attacks/actor_attack.h"
#include "player/actor/gate_states.h"

// The final boss's attack runner. His gate leaves out the player-only states of the usual one (the
// forms' abilities, dodging, the air rule): he may not attack while dead or staggering, grappled,
// interacting, while a conversation stops gameplay, or while the game is paused.
class Actor_Attack_Morvane : public Actor_Attack {
public:
    bool CanAttack() const override { return GateAllows(kMorvaneAttackGate); }
    static const Gate kMorvaneAttackGate;
};
