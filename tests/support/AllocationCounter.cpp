/*
 * Replaces global new and delete with versions built on malloc and free that can count
 * allocations. Each thread keeps a running total, which grows only while at least one
 * ScopedAllocationCount is alive on that thread. A scope remembers the total at its start and
 * reports the difference, so the total is never reset and scopes can nest. A scope has to be read
 * and destroyed on the thread that made it.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacing the global allocation functions lets a test prove that audio-thread code allocates
// nothing. Counting is per thread, so other threads' allocations never show.
namespace
{
    thread_local int64_t allocationsOnThisThread = 0;
    // A depth rather than a flag, so that the end of an inner scope does not stop the counting of
    // the outer one.
    thread_local int countingDepth = 0;

    void* allocate (std::size_t size)
    {
        // Counted before the memory is requested, so a failed attempt counts too. Nested scopes
        // still add just one per allocation.
        if (countingDepth > 0)
            ++allocationsOnThisThread;

        // malloc (0) may return null, so one byte is requested instead and null can only mean
        // failure.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (countingDepth > 0)
            ++allocationsOnThisThread;

        const auto a = (std::size_t) alignment;
        // aligned_alloc expects a multiple of the alignment, so 100 bytes aligned to 64 become
        // 128. A size of 0 stays 0 here and is raised to one alignment unit below.
        const auto rounded = (size + a - 1) / a * a;

        if (void* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
            return p;

        throw std::bad_alloc();
    }
} // namespace

// Every form is replaced, so that no allocation meets a deallocation from another allocator.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form reports failure as null, so the bad_alloc from allocate() has to be caught
    // before it leaves this noexcept function.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
// free() takes memory from aligned_alloc as well as malloc, so the alignment and size arguments
// can be ignored.
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace qtest
{

ScopedAllocationCount::ScopedAllocationCount() : startCount (allocationsOnThisThread) { ++countingDepth; }
ScopedAllocationCount::~ScopedAllocationCount() { --countingDepth; }
int64_t ScopedAllocationCount::count() const noexcept { return allocationsOnThisThread - startCount; }

} // namespace qtest
