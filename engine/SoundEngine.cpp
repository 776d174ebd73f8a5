#include "engine/SoundEngine.h"

#include <algorithm>

namespace Plovis
{

void SoundEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    cleanBus.assign ((size_t) maxChunk, 0.0f);
    align.prepare (sampleRate);
    effects.prepare (sampleRate);
    reset();
}

void SoundEngine::reset() noexcept
{
    now = 0;
    align.clear();
    effects.reset();
    std::fill (cleanBus.begin(), cleanBus.end(), 0.0f);
}

void SoundEngine::setSpeechBuses (const float* left, const float* right) noexcept
{
    speechLeftIn = left;
    speechRightIn = right;
}

void SoundEngine::render (float* left, float* right, int numSamples) noexcept
{
    std::fill (left, left + numSamples, 0.0f);
    std::fill (right, right + numSamples, 0.0f);
    std::fill (cleanBus.begin(), cleanBus.begin() + numSamples, 0.0f);

    renderSounds (left, right, numSamples);
    renderPad (left, right, numSamples);

    // The speech was planned a lead ahead of the beat; everything else waits for it.
    align.process (left, right, cleanBus.data(), numSamples, latency);

    addSpeech (left, right, numSamples);
    now += numSamples;

    effects.process (left, right, numSamples, { bits, drive, reverbAmount, reverbSize, shimmer });
}

void SoundEngine::addSpeech (float* left, float* right, int numSamples) const noexcept
{
    if (speechLeftIn == nullptr || speechRightIn == nullptr)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] += speechLeftIn[i];
        right[i] += speechRightIn[i];
    }
}

// The character sounds add themselves here (not built yet).
void SoundEngine::renderSounds (float*, float*, int) noexcept {}

// The pad adds itself here (not built yet).
void SoundEngine::renderPad (float*, float*, int) noexcept {}

} // namespace Plovis
