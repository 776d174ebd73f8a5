#pragma once

namespace Plovis
{

/** Band-limiting correction of a sawtooth at phase p (0..1) with phase increment t per sample;
    subtract it from the naive saw 2p - 1. */
inline double polyBlep (double p, double t) noexcept
{
    if (p < t)
    {
        const double x = p / t;
        return x * 2.0 - x * x - 1.0;
    }

    if (p > 1.0 - t)
    {
        const double u = (p - 1.0) / t;
        return u * u + 2.0 * u + 1.0;
    }

    return 0.0;
}

/** Keeps a phase in [0, 1). */
inline double wrapPhase (double p) noexcept
{
    while (p >= 1.0)
        p -= 1.0;
    return p;
}

} // namespace Plovis
