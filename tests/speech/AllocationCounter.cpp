#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local int64_t threadAllocations = 0;
}

// Replaces the global allocator for this test program so that real-time paths can be checked for
// allocations; everything still goes to malloc and free.
void* operator new (std::size_t size)
{
    ++threadAllocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace AllocationCounter
{

int64_t allocationsOnThisThread() noexcept { return threadAllocations; }

ScopedAllocationCount::ScopedAllocationCount() noexcept : startCount (threadAllocations) {}
ScopedAllocationCount::~ScopedAllocationCount() = default;
int64_t ScopedAllocationCount::count() const noexcept { return threadAllocations - startCount; }

} // namespace AllocationCounter
