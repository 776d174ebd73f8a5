#include "engine/LatencyAlign.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void LatencyAlign::prepare (double sampleRate)
{
    const auto length = (size_t) std::ceil (0.25 * sampleRate) + 4;

    for (auto* line : { &alignLeft, &alignRight, &alignClean })
        line->samples.assign (length, 0.0f);

    clear();
}

void LatencyAlign::clear() noexcept
{
    for (auto* line : { &alignLeft, &alignRight, &alignClean })
        line->clear();

    alignDelay = 0;
}

void LatencyAlign::process (float* left, float* right, float* clean, int numSamples, int latency) noexcept
{
    if (latency < 1 || alignLeft.samples.size() < 3)
    {
        alignDelay = 0;
        return;
    }

    const int delaySamples = std::min ((int) alignLeft.samples.size() - 2, latency);

    if (delaySamples != alignDelay)
    {
        clear();
        alignDelay = delaySamples;
    }

    alignLeft.delay (left, numSamples, delaySamples);
    alignRight.delay (right, numSamples, delaySamples);
    alignClean.delay (clean, numSamples, delaySamples);
}

void LatencyAlign::Line::clear() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
    writePosition = 0;
}

void LatencyAlign::Line::delay (float* buffer, int numSamples, int delaySamples) noexcept
{
    const auto length = (int32_t) samples.size();

    for (int i = 0; i < numSamples; ++i)
    {
        samples[(size_t) writePosition] = buffer[i];

        auto readPosition = writePosition - delaySamples;

        if (readPosition < 0)
            readPosition += length;

        buffer[i] = samples[(size_t) readPosition];

        if (++writePosition >= length)
            writePosition = 0;
    }
}

} // namespace Plovis
