/*
 * Runs three buffers through delay lines of equal length, keeping them aligned with each other.
 * prepare must size the lines first; until then process leaves the buffers unchanged.
 */
#include "engine/LatencyAlign.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void LatencyAlign::prepare (double sampleRate)
{
    for (auto& line : lines)
        line.setLength ((size_t) std::ceil (0.25 * sampleRate) + 4);

    reset();
}

void LatencyAlign::reset() noexcept
{
    for (auto& line : lines)
        line.clear();

    alignDelay = 0;
}

void LatencyAlign::process (float* left, float* right, float* clean, int n, int latency) noexcept
{
    if (latency < 1 || lines[0].length() == 0)
    {
        alignDelay = 0;
        return;
    }

    const int d = std::min (lines[0].length() - 2, latency);

    if (d != alignDelay)
    {
        reset();
        // Stored after reset, which zeroes it; the other way round, the lines would be cleared on
        // every call.
        alignDelay = d;
    }

    float* buffers[3] = { left, right, clean };

    for (size_t k = 0; k < 3; ++k)
    {
        auto& line = lines[k];
        float* buffer = buffers[k];

        for (int i = 0; i < n; ++i)
        {
            // Taken before the buffer is overwritten in place.
            const float delayed = line.readBehind (d);
            line.write (buffer[i]);
            buffer[i] = delayed;
        }
    }
}

} // namespace Plovis
