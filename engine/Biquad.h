#pragma once

namespace Plovis
{

/** One second-order filter section in direct form I, coefficients already divided by a0.

    A new section passes its input through unchanged. Plain data, audio thread only; the
    designs keep the history so that a cut-off can move from chunk to chunk without a click.
*/
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void clearHistory() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    /** RBJ low-pass; q is the resonance in dB (0 dB = a Q of 1), the cut-off is held below 0.49 of the rate. */
    void setLowPass (double frequency, double q, double sampleRate) noexcept;
};

} // namespace Plovis
