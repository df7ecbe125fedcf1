#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

#include "engine/physics/physics_memory.h"

// In its own file so that no caller sees the replaced operators inline and mistakes the
// malloc/free pairing for a mismatch. Every form of new and delete is replaced, so that no
// allocation made through an unreplaced form is freed here. The replacement holds for every
// test binary; it only counts while an AllocationCounter is alive.
namespace {

bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}

// The physics library's default allocator is malloc and free too, so blocks it made before the
// hook was installed are released correctly through it.
void* CountedPhysicsAlloc(size_t size) {
    return Allocate(size);
}
void PhysicsFree(void* memory) {
    std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace veyran::testing {

AllocationCounter::AllocationCounter() {
    engine::PhysicsMemory::SetAllocator(&CountedPhysicsAlloc, &PhysicsFree);
    g_allocations = 0;
    g_counting = true;
}
AllocationCounter::~AllocationCounter() {
    g_counting = false;
}
long AllocationCounter::count() const {
    return g_allocations;
}

}  // namespace veyran::testing
