#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Plovis
{

/** The sound kinds: 0..7 small digital sounds, 8..17 the named voices. */
namespace SoundKind
{
    enum : int32_t
    {
        warble, tick, blip, beep, chirp, fall, staticNoise, rise,
        glass, pluck, warm, soft, feltPiano, musicBox, harp, hum, sawBass, metalBass,
        count
    };
}

/** Partial bank, noise burst and string of one sound of kinds 12 to 15; pooled by the sound engine. */
struct VoiceBuffer
{
    static constexpr int maxPartials = 12;
    /** Samples of the string line beyond its longest loop: the tuning allpass's second tap, and room. */
    static constexpr int stringHeadroom = 4;

    int32_t partialCount = 0;
    std::array<double, maxPartials> real {}, imaginary {}, rotationCos {}, rotationSin {};
    std::array<double, maxPartials> fastEnvelope {}, slowEnvelope {}, fastDecay {}, slowDecay {};

    double burstAmplitude = 0, burstLowPass = 0, burstDecay = 0, burstState1 = 0, burstState2 = 0;

    // Sized by the sound engine's prepare to hold one period of the lowest string at the rate.
    std::vector<float> stringLine;
    int32_t writeIndex = 0;
    int32_t excitationCount = 0;
    double stringDelay = 0, loopGain = 0, loopSmoothing = 0.5, loopState = 0, excitationLowPass = 0;
    // The string's fraction of a sample: a first-order allpass, lossless where interpolation would
    // darken and shorten the note.
    double tuningCoefficient = 0, tuningState = 0;
    // The burst's length and running sum, to take its random offset out of the string when it ends.
    int32_t excitationLength = 0;
    double excitationSum = 0;
    // Scales the burst's noise so its low-passed level is the same at every rate (1 at 44.1 kHz).
    double excitationNoiseGain = 1;
};

/** One queued or sounding character sound. */
struct Sound
{
    int32_t kind = 0;
    int32_t lengthSamples = 48;
    int32_t startOffset = 0;
    int32_t age = 0;
    int32_t soundGroup = -1;
    int32_t bufferIndex = -1;
    int64_t startTime = 0;
    double releaseCoefficient = 0;  // 0: the engine's default release
    int64_t releaseAt = -1;
    double releaseGain = 1;
    double frequency = 0;
    double gain = 0;
    double gainLeft = 0, gainRight = 0;
    double noiseCoefficient = 0, noiseGain = 0;
    double velocity = 0;
    double level = 1;

    // Synthesis state.
    double phase = 0, phase2 = 0;
    double noiseLow = 0, noiseBand = 0;
    double heldValue = 0, holdPhase = 0;
    double filter1 = 0, filter2 = 0, filter3 = 0;
    double filterEnvelope = 1;
    double sawPhase1 = 0, sawPhase2 = 0, sawPhase3 = 0;
    double noiseState = 0;
    double smoothing = 0;
    double amplitudeDecay = 1, filterDecay = 1;
    double amplitudeEnvelope = 1;

    // "Glass": four partials and a beating partial.
    std::array<double, 4> glassReal {}, glassImaginary {}, glassCos {}, glassSin {};
    std::array<double, 4> glassEnvelope {}, glassDecay {}, glassAmplitude {};
    double beatReal = 1, beatImaginary = 0, beatCos = 1, beatSin = 0;
    double noiseLowPass = 0, noiseDecay = 0;
};

/** The soft pad held under one ripple's note. */
struct PadNote
{
    static constexpr int waveLength = 32;

    int32_t rippleId = -1;
    double frequency = 0;
    double level = 0;
    bool held = true;
    double envelope = 0;
    double phaseLeft = 0, phaseRight = 0.37;
    double smoothLeft = 0, smoothRight = 0;
    double subPhase = 0;
    std::array<float, waveLength> wave {};
    std::array<float, waveLength> targetWave {};
};

} // namespace Plovis
