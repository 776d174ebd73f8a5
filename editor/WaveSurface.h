#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PlovisUI
{
/** One note's ripple as the wave surface's source: it sends rings up from the bottom edge. */
struct WaveSource
{
    int32_t rippleId = 0;
    double x = 0.0;         // field units
    double rate = 0.0;      // pulses per second
    double velocity = 0.0;
    double amplitude = 0.0;
    double phase = 0.0;
    bool active = true;
    bool fresh = true;
};

/*  A damped two-dimensional wave laid under the field view, at twice the field's rows.
    Each note's ripple is a source that sends rings up from the bottom edge; reads
    splash into it. It steps at a fixed 120 steps per second of view time and stops
    stepping, with its arrays cleared, once it is quiet. Message thread only.
*/
class WaveSurface
{
public:
    static constexpr int columns = 175;
    static constexpr int rows = 32;
    static constexpr double dx = 8.333333333333334;
    static constexpr double dy = 8.653846153846153;
    static constexpr int maxSources = 32;

    WaveSurface();

    void addSource (int32_t rippleId, double x, double rate, double velocity);

    /** Marks the sources of a ripple inactive; they fade out and are removed. */
    void endSource (int32_t rippleId);

    /** A read's splash centred on wave cell (cx, cy). */
    void splash (double cx, double cy, double velocity);

    void advance (double dt, double loudness);

    float heightAt (int row, int column) const noexcept { return height[(size_t) (row * columns + column)]; }
    bool isActive() const noexcept { return active; }
    bool hasSources() const noexcept { return ! sources.empty(); }
    const std::vector<WaveSource>& getSources() const noexcept { return sources; }

private:
    void injectRing (double x, double strength);
    void step();

    double timeAccumulator = 0.0;
    std::vector<float> height, velocity, damping, previous;
    std::vector<WaveSource> sources;
    bool active = false;
};
} // namespace PlovisUI
