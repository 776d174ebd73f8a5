#pragma once

#include <cmath>

namespace Plovis
{

/** sin and cos of an angle that grows by a fixed step each sample (and, when asked, by a small
    extra angle too), carried by rotation instead of a sine per sample. Started afresh every chunk
    from the oscillator's phase, it stays within about 1e-13 of the direct sine. */
struct Phasor
{
    /** Angle 0, step 0: costs nothing, for the sounds that have no use for it. */
    Phasor() noexcept = default;

    Phasor (double startAngle, double step) noexcept
        : sinValue (std::sin (startAngle)), cosValue (std::cos (startAngle)), sinStep (std::sin (step)), cosStep (std::cos (step))
    {
    }

    double sine() const noexcept { return sinValue; }
    double cosine() const noexcept { return cosValue; }

    void advance() noexcept { rotate (cosStep, sinStep); }

    /** The step plus an extra angle below 0.05 in size, whose sine and cosine come from their series. */
    void advance (double extraAngle) noexcept
    {
        advance();
        const double e2 = extraAngle * extraAngle;
        rotate (1.0 - e2 * (0.5 - e2 * (1.0 / 24.0 - e2 * (1.0 / 720.0))),
                extraAngle * (1.0 - e2 * (1.0 / 6.0 - e2 * (1.0 / 120.0 - e2 * (1.0 / 5040.0)))));
    }

private:
    void rotate (double c, double s) noexcept
    {
        const double newSin = sinValue * c + cosValue * s;
        cosValue = cosValue * c - sinValue * s;
        sinValue = newSin;
    }

    double sinValue = 0.0, cosValue = 1.0, sinStep = 0.0, cosStep = 1.0;
};

} // namespace Plovis
