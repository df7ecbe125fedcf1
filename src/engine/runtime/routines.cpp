/*
 * Answers whether a routine still runs, giving false when no runtime exists.
 */
#include "engine/runtime/routines.h"

#include "engine/runtime/runtime.h"

namespace engine {

bool Routines::IsRunning(const RoutineHandle& routine) {
    return routine && Runtime::Exists() && Runtime::Current().routines().IsRunning(routine);
}

}  // namespace engine
