#include "forms/abilities/actor_smashing.h"

// Besides an idle smashable in reach and the ground underfoot. Only carrying a liftable object
// refuses, not every moment of the lifting routines.
constinit const Gate Actor_Smashing::kSmashGate = [] {
    using enum GateState;
    return Gate({Dodging, Attacking, SelectionWheelOpen, GameplayStopped, Dead, Downed, Teleporting,
                 GrabbingCrate, HoldingHeavy, Interacting});
}();
