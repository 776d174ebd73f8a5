/*
 * Low-passes a stereo block in place and adds echoes from two delay lines that feed each other.
 * prepare must come first, since process leaves the audio untouched while the left line has no
 * length. The delay in samples persists between blocks, so a new tempo or step glides in.
 */
#include "engine/ToneEcho.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void ToneEcho::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto length = (size_t) std::ceil (2.0 * sampleRate) + 4;
    echoLineLeft.setLength (length);
    echoLineRight.setLength (length);
    reset();
}

void ToneEcho::reset() noexcept
{
    for (auto& f : echoFilters)
        f.clearHistory();
    echoLineLeft.clear();
    echoLineRight.clear();
    echoDelay = -1.0;
}

// At 120 bpm and a step of 0.25 beats this gives 3 * 0.5 * 0.25 = 0.375 s.
double ToneEcho::delaySeconds (double bpm, double stepBeats) noexcept
{
    // maxDelaySeconds first: std::min then also turns a tempo that is not a number into the cap.
    return std::min (maxDelaySeconds, 3.0 * 60.0 / bpm * stepBeats);
}

double ToneEcho::targetDelay (double bpm, double stepBeats) const noexcept
{
    return delaySeconds (bpm, stepBeats) * sampleRate;
}

void ToneEcho::process (float* left, float* right, int n, double toneHz, double echo, double bpm, double stepBeats) noexcept
{
    if (echoLineLeft.length() == 0)
        return;

    echoFilters[toneLeft].setLowPass (toneHz, 0.6, sampleRate);
    echoFilters[toneRight].setLowPass (toneHz, 0.6, sampleRate);
    echoFilters[feedback].setLowPass (3500.0, 1.0, sampleRate);

    const double target = targetDelay (bpm, stepBeats);

    if (echoDelay < 0.0)
        echoDelay = target;

    // One-pole smoothing with a 50 ms time constant, applied per sample so the glide does not
    // depend on the block size.
    const double glide = 1.0 - std::exp (-1.0 / (sampleRate * 0.05));

    for (int i = 0; i < n; ++i)
    {
        if (echoDelay != target)
        {
            echoDelay += (target - echoDelay) * glide;

            // The exponential approach is ended here, so later samples skip the glide.
            if (std::abs (target - echoDelay) < 0.001)
                echoDelay = target;
        }

        const double dl = echoFilters[toneLeft].process (left[i]);
        const double dr = echoFilters[toneRight].process (right[i]);
        const double tapL = echoLineLeft.readBehind (echoDelay);
        const double tapR = echoLineRight.readBehind (echoDelay);

        // At echo 0.85 a round trip is scaled by 0.595 before the filter. Even at echo 0 the line
        // is fed, so raising the echo brings up sound already in it.
        echoLineLeft.write ((float) (0.5 * (dl + dr) + 0.7 * echo * echoFilters[feedback].process (tapR)));
        echoLineRight.write ((float) tapL);

        left[i] = (float) (0.9 * (dl + 0.8 * echo * tapL));
        right[i] = (float) (0.9 * (dr + 0.8 * echo * tapR));
    }
}

} // namespace Plovis
