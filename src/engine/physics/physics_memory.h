#pragma once

#include <cstddef>

namespace engine {

// Where the physics library takes its memory from: malloc and free unless set. Tests route it
// through a counter to check that a steady frame allocates nothing.
class PhysicsMemory {
public:
    using AllocateFunction = void* (*)(std::size_t bytes);
    using FreeFunction = void (*)(void* memory);

    // From the next allocation on. Memory the library took before is given back through `free`
    // too, so the pair must work on malloc's blocks.
    static void SetAllocator(AllocateFunction allocate, FreeFunction free);
};

}  // namespace engine
