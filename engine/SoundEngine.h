#pragma once

#include "engine/LatencyAlign.h"
#include "engine/SoundEffects.h"

#include <cstdint>
#include <vector>

namespace Plovis
{

/** Turns the sounds started by the reads and the pad into one stereo chunk, aligns them to the
    speech lead, joins the robot's speech buses and runs drive, reverb and the output stage.
    Owned by the engine; prepare allocates, everything else runs on the audio thread.
*/
class SoundEngine
{
public:
    static constexpr int maxChunk = 2048;

    /** Sizes every buffer for the rate, then resets (allocates). */
    void prepare (double newSampleRate);

    /** Silences everything at once and restarts the sound engine's own sample time at 0. */
    void reset() noexcept;

    /** Renders numSamples (at most maxChunk) into left and right, overwriting them. */
    void render (float* left, float* right, int numSamples) noexcept;

    /** The speech buses to add to this chunk, or null when no voice speaks. */
    void setSpeechBuses (const float* left, const float* right) noexcept;

    // Chunk parameters, copied from the settings by the engine before every chunk.
    int32_t bits = 16;
    double drive = 0.0;
    double padLevel = 0.0;
    double reverbAmount = 0.0;
    double reverbSize = 0.6;
    double shimmer = 0.0;
    bool padWarm = false;

    /** The engine's random state, shared with its mutation (both draw from and advance it). */
    uint32_t* random = nullptr;

    /** The sine part of the bass voices, which skips the effects; delayed with the sounds. */
    std::vector<float> cleanBus;

    int32_t latency = 0;             // the speech lead in samples
    double sampleRate = 48000.0;
    int64_t now = 0;                 // sample time of the sound engine

private:
    // Stages of one chunk, in order.
    void renderSounds (float* left, float* right, int numSamples) noexcept;
    void renderPad (float* left, float* right, int numSamples) noexcept;
    void addSpeech (float* left, float* right, int numSamples) const noexcept;

    const float* speechLeftIn = nullptr;
    const float* speechRightIn = nullptr;

    LatencyAlign align;
    SoundEffects effects;
};

} // namespace Plovis
