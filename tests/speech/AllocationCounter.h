#pragma once

#include <cstdint>

// Counts heap allocations made by the current thread while a ScopedAllocationCount is alive.
namespace AllocationCounter
{

int64_t allocationsOnThisThread() noexcept;

struct ScopedAllocationCount
{
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();
    int64_t count() const noexcept;

private:
    int64_t startCount;
};

} // namespace AllocationCounter
