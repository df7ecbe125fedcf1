#pragma once

#include "engine/runtime/routine.h"

namespace engine {

// The current runtime's routines, for game code. Routines are started and stopped through their
// owner (Component::StartRoutine); this answers questions about them.
class Routines {
public:
    // Whether the routine has started and not yet ended (finished, stopped or ended with its
    // owner). False for an empty handle, and when there is no runtime.
    static bool IsRunning(const RoutineHandle& routine);
};

}  // namespace engine
