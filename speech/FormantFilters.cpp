/*
 * Turns frequencies in hertz into the coefficients that the process methods of the two filter
 * types apply to each sample. Only coefficients are written, so a running filter can be retuned
 * without losing its past samples.
 */
#include "speech/FormantFilters.h"

#include <cmath>

namespace Plovis
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

void klattResonator (FormantResonator& resonator, double frequency, double bandwidth, double sampleRate) noexcept
{
    // The pole radius: a positive bandwidth keeps it below 1, so the ringing dies away, and sooner
    // for a wider band.
    const double e = std::exp (-pi * bandwidth / sampleRate);
    resonator.c = -e * e;
    resonator.b = 2.0 * e * std::cos (2.0 * pi * frequency / sampleRate);
    resonator.a = 1.0 - resonator.b - resonator.c;
}

void bandPassCoefficients (NoiseFilter& filter, double frequency, double q, double sampleRate) noexcept
{
    const double w = 2.0 * pi * frequency / sampleRate;
    const double alpha = std::sin (w) / (2.0 * q);
    // The process method has no divisor for the new output, so the coefficients are scaled by 1 /
    // (1 + alpha) beforehand.
    const double norm = 1.0 / (1.0 + alpha);
    filter.b0 = alpha * norm;
    filter.b1 = 0.0;
    filter.b2 = -alpha * norm;
    filter.a1 = -2.0 * std::cos (w) * norm;
    filter.a2 = (1.0 - alpha) * norm;
}

void highPassCoefficients (NoiseFilter& filter, double frequency, double sampleRate) noexcept
{
    const double w = 2.0 * pi * frequency / sampleRate;
    const double alpha = std::sin (w) / 1.4;
    const double cosW = std::cos (w);
    const double norm = 1.0 / (1.0 + alpha);
    filter.b0 = (1.0 + cosW) / 2.0 * norm;
    filter.b1 = -(1.0 + cosW) * norm;
    filter.b2 = filter.b0;
    filter.a1 = -2.0 * cosW * norm;
    filter.a2 = (1.0 - alpha) * norm;
}

} // namespace Plovis
