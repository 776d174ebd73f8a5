/*
 * Simulates a grid of heights and velocities on which note sources and read splashes make waves.
 * addSource and splash only put something in; advance turns elapsed time into fixed steps, lets
 * the sources fire rings through injectRing, then has step move the whole grid once. The active
 * flag links them: a ring or splash raises it, and step lowers it once the motion has died away.
 * Sources are placed in field units, splashes in cells.
 */
#include "editor/WaveSurface.h"

#include <algorithm>
#include <cmath>

namespace PlovisUI
{
namespace
{
constexpr double stepSeconds = 1.0 / 120.0;
constexpr int cellCount = WaveSurface::columns * WaveSurface::rows;
}

WaveSurface::WaveSurface()
    : height ((size_t) cellCount, 0.0f), velocity ((size_t) cellCount, 0.0f),
      damping ((size_t) cellCount, 0.55f), previous ((size_t) cellCount, 0.0f)
{
    // One slot above the limit, because addSource appends before it drops the oldest.
    sources.reserve (maxSources + 1);

    // The top, left and right borders absorb; the bottom edge, where the rings start, reflects.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int d = std::min ({ r, c, columns - 1 - c });

            if (d < 4)
            {
                // k falls from 1 at the border to 0.25 three cells in, so the added damping falls
                // from 7.0 to 0.4375 and waves meet no sudden wall.
                const double k = 1.0 - d / 4.0;
                damping[(size_t) (r * columns + c)] += (float) (k * k * 7.0);
            }
        }
}

void WaveSurface::addSource (int32_t rippleId, double x, double rate, double v)
{
    // An ended source within 1.5 cells is silenced at once, or its fading pulses would mix with
    // the new note's; the next advance removes it.
    for (auto& s : sources)
        if (! s.active && std::abs (s.x - x) < 1.5 * dx)
            s.amplitude = 0.0;

    sources.push_back ({ rippleId, x, rate, v, 0.0, 0.0, true, true });

    if ((int) sources.size() > maxSources)
        sources.erase (sources.begin());
}

void WaveSurface::endSource (int32_t rippleId)
{
    for (auto& s : sources)
        if (s.rippleId == rippleId)
            s.active = false;
}

void WaveSurface::splash (double cx, double cy, double v)
{
    const int j0 = (int) cx, i0 = (int) cy;

    for (int i = std::max (0, i0 - 4); i <= std::min (rows - 1, i0 + 4); ++i)
        for (int j = std::max (0, j0 - 4); j <= std::min (columns - 1, j0 + 4); ++j)
        {
            const double ex = (j - cx) / 1.1, ey = (i - cy) / 1.1;
            const double e = ex * ex + ey * ey;
            velocity[(size_t) (i * columns + j)] += (float) (std::exp (-e) * (1.0 - e) * (v * 0.4 + 0.6) * 10.0);
        }

    active = true;
}

void WaveSurface::injectRing (double x, double w)
{
    const double y = (rows - 0.5) * dy;
    // A ring has radius 45 and is cut off 4 widths of 14 away, so nothing beyond 45 + 56 = 101
    // units needs visiting.
    const int c0 = std::max (0, (int) ((x - 101.0) / dx));
    const int c1 = std::min (columns - 1, (int) ((x + 101.0) / dx) + 1);
    const int r0 = std::max (0, (int) ((y - 101.0) / dy));

    for (int r = r0; r < rows; ++r)
        for (int c = c0; c <= c1; ++c)
        {
            const double distance = std::hypot ((c + 0.5) * dx - x, (r + 0.5) * dy - y);
            const double h = (distance - 45.0) / 14.0;

            if (std::abs (h) > 4.0)
                continue;

            const double g = std::exp (-h * h);
            const auto i = (size_t) (r * columns + c);
            height[i] += (float) ((1.0 - 2.0 * h * h) * w * g);
            // Minus 110 times the height profile's outward slope, which sends the ring outwards
            // instead of splitting it both ways; 110 must stay the root of step's 12100.
            velocity[i] += (float) ((4.0 * h * h * h - 6.0 * h) * (-110.0 * w / 14.0) * g);
        }
}

void WaveSurface::advance (double dt, double loudness)
{
    const double s = std::sqrt (std::clamp (loudness, 0.0, 1.0));
    timeAccumulator += dt;

    // A dt of 0.02 s gives two steps and leaves about 0.0033 s for the next call, so the waves run
    // alike at any frame rate.
    while (timeAccumulator >= stepSeconds)
    {
        timeAccumulator -= stepSeconds;

        const auto n = std::count_if (sources.begin(), sources.end(), [] (const WaveSource& x) { return x.active; });
        // The more active sources, the weaker each ring: 16 of them give a factor of 0.125.
        // Counting at least 1 keeps it finite when none is active.
        const double f = std::pow ((double) std::max<std::ptrdiff_t> (n, 1), -0.75);

        for (auto& src : sources)
        {
            if (src.fresh)
            {
                src.fresh = false;
                injectRing (src.x, (src.velocity * 0.5 + 0.5) * 1.1 * f);
                active = true;
            }

            // Rises with a time constant of about 0.12 s and fades with one of 4 s.
            if (src.active)
                src.amplitude += (1.0 - src.amplitude) / 14.4;
            else
                src.amplitude *= std::exp (-1.0 / 480.0);

            src.phase += src.rate / 120.0;

            if (src.phase >= 1.0)
            {
                src.phase -= 1.0;
                const double pulse = src.velocity * 0.75 * src.amplitude * s * f;

                if (pulse > 0.005)
                {
                    injectRing (src.x, pulse);
                    active = true;
                }
            }
        }

        if (active || ! sources.empty())
            step();
    }

    sources.erase (std::remove_if (sources.begin(), sources.end(),
                                   [s] (const WaveSource& x) { return ! x.active && s * x.amplitude < 0.002; }),
                   sources.end());
}

void WaveSurface::step()
{
    constexpr float invDx2 = (float) (1.0 / (dx * dx));
    constexpr float invDy2 = (float) (1.0 / (dy * dy));
    // Neighbours are read from this copy, since height is overwritten cell by cell.
    std::copy (height.begin(), height.end(), previous.begin());

    float peak = 0.0f;

    for (int r = 0; r < rows; ++r)
    {
        const float* row = previous.data() + r * columns;
        const float* up = previous.data() + std::max (r - 1, 0) * columns;
        const float* down = previous.data() + std::min (r + 1, rows - 1) * columns;

        for (int c = 0; c < columns; ++c)
        {
            const float h = row[c];
            // At an edge the cell stands in for its missing neighbour, which makes the edge
            // reflect.
            const float left = row[std::max (c - 1, 0)], right = row[std::min (c + 1, columns - 1)];
            const float lap = (right + left - 2.0f * h) * invDx2 + (down[c] + up[c] - 2.0f * h) * invDy2;
            const auto i = (size_t) (r * columns + c);
            velocity[i] += (lap * 12100.0f - velocity[i] * damping[i]) / 120.0f;
            height[i] = h * 0.99583334f + velocity[i] / 120.0f;
            peak = std::max (peak, std::abs (height[i]) + 0.01f * std::abs (velocity[i]));
        }
    }

    active = peak > 0.004f;

    if (! active && sources.empty())
    {
        std::fill (height.begin(), height.end(), 0.0f);
        std::fill (velocity.begin(), velocity.end(), 0.0f);
    }
}
} // namespace PlovisUI
