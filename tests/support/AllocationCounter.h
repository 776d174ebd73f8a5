#pragma once

#include <cstdint>

namespace qtest
{

/** Counts the heap allocations made on the constructing thread while it lives. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    int64_t count() const noexcept;

private:
    int64_t startCount;
};

} // namespace qtest
