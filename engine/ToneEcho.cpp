#include "engine/ToneEcho.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void ToneEcho::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto length = (size_t) std::ceil (2.0 * sampleRate) + 4;
    lineLeft.setLength (length);
    lineRight.setLength (length);
    reset();
}

void ToneEcho::reset() noexcept
{
    toneLeft.clearHistory();
    toneRight.clearHistory();
    feedback.clearHistory();
    lineLeft.clear();
    lineRight.clear();
    delay = -1.0;
}

double ToneEcho::targetDelay (double bpm, double stepBeats) const noexcept
{
    // maxDelaySeconds first: std::min then also turns a tempo that is not a number into the cap.
    return std::min (maxDelaySeconds, 3.0 * 60.0 / bpm * stepBeats) * sampleRate;
}

void ToneEcho::process (float* left, float* right, int n, double toneHz, double echo, double bpm, double stepBeats) noexcept
{
    if (lineLeft.length() == 0)
        return;

    toneLeft.setLowPass (toneHz, 0.6, sampleRate);
    toneRight.setLowPass (toneHz, 0.6, sampleRate);
    feedback.setLowPass (3500.0, 1.0, sampleRate);

    const double target = targetDelay (bpm, stepBeats);

    if (delay < 0.0)
        delay = target;

    const double glide = 1.0 - std::exp (-1.0 / (sampleRate * 0.05));

    for (int i = 0; i < n; ++i)
    {
        if (delay != target)
        {
            delay += (target - delay) * glide;

            if (std::abs (target - delay) < 0.001)
                delay = target;
        }

        const double dl = toneLeft.process (left[i]);
        const double dr = toneRight.process (right[i]);
        const double tapL = lineLeft.readBehind (delay);
        const double tapR = lineRight.readBehind (delay);

        lineLeft.write ((float) (0.5 * (dl + dr) + 0.7 * echo * feedback.process (tapR)));
        lineRight.write ((float) tapL);

        left[i] = (float) (0.9 * (dl + 0.8 * echo * tapL));
        right[i] = (float) (0.9 * (dr + 0.8 * echo * tapR));
    }
}

} // namespace Plovis
