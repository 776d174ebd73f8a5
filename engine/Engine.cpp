#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

void Engine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    sampleClock = 0;
    timeOffset = 0.0;
    lastTempo = 0.0;
}

void Engine::reset() {}

void Engine::render (float* left, float* right, int numSamples)
{
    std::fill (left, left + numSamples, 0.0f);
    std::fill (right, right + numSamples, 0.0f);
    sampleClock += numSamples;
}

void Engine::noteOn (int, int, double) {}
void Engine::releaseRipple (int) {}
void Engine::releaseAll() {}
void Engine::restartSong() {}

double Engine::getSongTime() const noexcept
{
    return sampleRate > 0.0 ? (double) sampleClock / sampleRate + timeOffset : timeOffset;
}

void Engine::followHostTempo (double hostBpm)
{
    if (lastTempo > 0.0 && std::abs (lastTempo - hostBpm) > 1e-9)
    {
        const auto ratio = lastTempo / hostBpm;
        const auto now = getSongTime();
        timeOffset += now * ratio - now;
    }

    lastTempo = hostBpm;
}

void Engine::followHostPosition (double hostSeconds)
{
    const auto diff = hostSeconds - getSongTime();

    if (std::abs (diff) >= 0.001)
        timeOffset += diff;
}

} // namespace Plovis
