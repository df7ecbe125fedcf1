#include "forms/abilities/actor_overload.h"

// Besides an idle overloadable in reach and the ground underfoot.
constinit const Gate Actor_Overload::kOverloadGate = [] {
    using enum GateState;
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Grappling,
                 Interacting, Attacking});
}();
