#pragma once

namespace veyran::testing {

// Counts heap allocations made while it is alive: the global operator new (every test binary
// replaces it through this support library) and the physics library's own allocator (routed
// through a counting hook). Not nestable; main thread only.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long count() const;  // allocations since construction
};

}  // namespace veyran::testing
