#pragma once

#include "engine/Pi.h"

#include <cmath>
#include <cstddef>
#include <vector>

// Small measuring tools for the effect tests: test signals, the level of one sine in a response,
// and the analog prototypes that the filters are bilinear transforms of.
namespace SignalProbe
{

inline std::vector<float> sine (double frequency, double sampleRate, size_t n, double amplitude = 0.5)
{
    std::vector<float> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * Plovis::pi * frequency * (double) i / sampleRate));

    return x;
}

/** A sine burst under a Hann window, so that its spectrum stays narrow around the frequency. */
inline std::vector<float> hannBurst (double frequency, double sampleRate, size_t burstLength, size_t totalLength,
                                     double amplitude = 0.5)
{
    std::vector<float> x (totalLength, 0.0f);

    for (size_t i = 0; i < burstLength && i < totalLength; ++i)
    {
        const double w = std::sin (Plovis::pi * (double) i / (double) burstLength);
        x[i] = (float) (amplitude * w * w * std::sin (2.0 * Plovis::pi * frequency * (double) i / sampleRate));
    }

    return x;
}

/** Amplitude of the sine at frequency in y[start, start + count), by a least-squares fit of a sine and a cosine. */
inline double sineAmplitude (const std::vector<float>& y, double frequency, double sampleRate, size_t start, size_t count)
{
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;

    for (size_t i = start; i < start + count; ++i)
    {
        const double phase = 2.0 * Plovis::pi * frequency * (double) i / sampleRate;
        const double s = std::sin (phase), c = std::cos (phase);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }

    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    return std::hypot (a, b);
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

inline double energy (const std::vector<float>& y, size_t start, size_t count)
{
    double e = 0;

    for (size_t i = start; i < start + count && i < y.size(); ++i)
        e += (double) y[i] * y[i];

    return e;
}

inline double peak (const std::vector<float>& y, size_t start, size_t count)
{
    double p = 0;

    for (size_t i = start; i < start + count && i < y.size(); ++i)
        p = std::max (p, (double) std::abs (y[i]));

    return p;
}

/** Magnitude of an analog second-order section (b2 s^2 + b1 s + b0) / (a2 s^2 + a1 s + a0) at s = j omega. */
inline double analogMagnitude (double omega, double b2, double b1, double b0, double a2, double a1, double a0)
{
    const double nr = b0 - b2 * omega * omega, ni = b1 * omega;
    const double dr = a0 - a2 * omega * omega, di = a1 * omega;
    return std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di));
}

/** The analog frequency, relative to the design frequency, at which a bilinear design answers frequency. */
inline double warpedRatio (double frequency, double designFrequency, double sampleRate)
{
    return std::tan (Plovis::pi * frequency / sampleRate) / std::tan (Plovis::pi * designFrequency / sampleRate);
}

} // namespace SignalProbe
