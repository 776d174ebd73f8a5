#pragma once

namespace Plovis
{

/** Two-pole resonator of a cascade formant synthesiser: y = A x + B y1 + C y2, unity gain at 0 Hz. */
struct FormantResonator
{
    double a = 0.0, b = 0.0, c = 0.0;
    double y1 = 0.0, y2 = 0.0;

    inline double process (double x) noexcept
    {
        const double y = a * x + b * y1 + c * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    void clear() noexcept { y1 = y2 = 0.0; }
};

/** Second-order direct-form filter for the voice's noise bands. */
struct NoiseFilter
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    inline double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void copyCoefficientsFrom (const NoiseFilter& other) noexcept
    {
        b0 = other.b0; b1 = other.b1; b2 = other.b2; a1 = other.a1; a2 = other.a2;
    }

    void clear() noexcept { x1 = x2 = y1 = y2 = 0.0; }
};

/** Sets a resonator to a centre frequency and bandwidth (Hz); its state is kept. */
void klattResonator (FormantResonator& resonator, double frequency, double bandwidth, double sampleRate) noexcept;

/** Band-pass with 0 dB peak gain at the centre frequency; the state is kept. */
void bandPassCoefficients (NoiseFilter& filter, double frequency, double q, double sampleRate) noexcept;

/** The broadband noise's high-pass (Q of about 0.7); the state is kept. */
void highPassCoefficients (NoiseFilter& filter, double frequency, double sampleRate) noexcept;

} // namespace Plovis
