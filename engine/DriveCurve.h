#pragma once

#include <cmath>

namespace Plovis
{

/** The drive's waveshaper for one chunk: a biased tanh scaled so that small signals keep their level.

    The curve passes 0 at 0 and maps 0.06 to 0.06; the bias makes it asymmetric (even harmonics)
    and leaves a DC offset that the output stage's blocker removes. Plain value, any thread.
*/
struct DriveCurve
{
    explicit DriveCurve (double drive) noexcept
        : gain (std::pow (10.0, 1.6 * drive)),
          bias (0.35 * drive),
          centre (std::tanh (bias)),
          makeUp (0.06 / (std::tanh (0.06 * gain + bias) - centre))
    {
    }

    double operator() (double x) const noexcept { return (std::tanh (x * gain + bias) - centre) * makeUp; }

    double gain, bias, centre, makeUp;
};

} // namespace Plovis
