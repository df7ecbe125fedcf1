#pragma once

namespace veyran::testing {

// Counts the global operator new calls made while it is alive (this test binary replaces the
// operator). Not nestable; main thread only.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int count() const;  // allocations since construction
};

}  // namespace veyran::testing
