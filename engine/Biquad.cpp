/*
 * Computes the coefficients that process then runs with.
 */
#include "engine/Biquad.h"
#include "engine/Pi.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void Biquad::setLowPass (double frequency, double q, double sampleRate) noexcept
{
    // At 48 kHz the cut-off stops at 23520 Hz; at half the rate sin (w) would reach 0 and the
    // filter would degenerate.
    const double f = std::min (frequency, 0.49 * sampleRate);
    const double w = 2.0 * pi * f / sampleRate;
    // 6 dB gives about 2.0.
    const double resonance = std::pow (10.0, q / 20.0);
    const double alpha = std::sin (w) / (2.0 * resonance);
    const double cosW = std::cos (w);
    const double a0 = 1.0 + alpha;

    b0 = (1.0 - cosW) / 2.0 / a0;
    b1 = (1.0 - cosW) / a0;
    b2 = b0;
    a1 = -2.0 * cosW / a0;
    a2 = (1.0 - alpha) / a0;
}

} // namespace Plovis
