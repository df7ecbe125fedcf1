/*
 * Hands the caller's allocate and free pair to Bullet's aligned allocator.
 */
#include "engine/physics/physics_memory.h"

#include <LinearMath/btAlignedAllocator.h>

namespace engine {

void PhysicsMemory::SetAllocator(AllocateFunction allocate, FreeFunction free) {
    btAlignedAllocSetCustom(allocate, free);
}

}  // namespace engine
