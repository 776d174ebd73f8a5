#include "engine/OutputStage.h"
#include "engine/Pi.h"

#include <cmath>

namespace Plovis
{

void OutputStage::prepare (double sampleRate) noexcept
{
    dcCoefficient = 1.0 - 2.0 * pi * 10.0 / sampleRate;
    reset();
}

void OutputStage::reset() noexcept
{
    dcLeft = {};
    dcRight = {};
    blocking = false;
}

void OutputStage::process (float* left, float* right, int n, int bits, double drive) noexcept
{
    const double steps = bits >= 16 ? 0.0 : std::pow (2.0, bits - 1);
    // A power of two, so dividing by it and multiplying by its inverse give the same value.
    const double stepSize = steps > 0.0 ? 1.0 / steps : 0.0;
    const bool block = drive > 0.0;

    // Histories left from an earlier stretch of drive would meet today's signal as a step.
    if (block && ! blocking)
    {
        dcLeft = {};
        dcRight = {};
    }

    blocking = block;

    auto shape = [&] (float& sample, DcHistory& dc)
    {
        double x = std::tanh (0.8 * (double) sample);

        if (steps > 0.0)
            x = std::floor (x * steps + 0.5) * stepSize;

        if (block)
        {
            const double y = x - dc.x1 + dcCoefficient * dc.y1;
            dc.x1 = x;
            dc.y1 = y;
            x = y;
        }

        sample = (float) x;
    };

    for (int i = 0; i < n; ++i)
    {
        shape (left[i], dcLeft);
        shape (right[i], dcRight);
    }
}

} // namespace Plovis
