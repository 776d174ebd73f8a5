#pragma once

#include <cmath>

namespace Plovis
{

/** Adds the clean bus (the bass voices' sine, which skips drive, reverb, bits, tone and echo) to both
    channels through a gentle tanh clipper: a slope of 0.9 for small signals, never beyond 0.75.
*/
inline void joinCleanBus (float* left, float* right, const float* clean, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto y = (float) (std::tanh (1.2 * (double) clean[i]) * 0.9 / 1.2);
        left[i] += y;
        right[i] += y;
    }
}

} // namespace Plovis
