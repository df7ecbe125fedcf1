/*
 * Builds the gate at compile time, so no start-up order affects it.
 */
#include "combat/bosses/actor_attack_morvane.h"

constinit const Gate Actor_Attack_Morvane::kMorvaneAttackGate = [] {
    using enum GateState;
    return Gate({Dead, Staggering, Grappling, Interacting, GameplayStopped, Paused});
}();
