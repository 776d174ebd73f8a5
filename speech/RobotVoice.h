#pragma once

#include "speech/FormantFilters.h"
#include "speech/FormantFrame.h"
#include "speech/Phoneme.h"
#include "speech/RobotProfile.h"
#include "speech/Utterance.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Plovis
{

/** Semitone offsets of one vowel's pitch contour, at its start and its end. */
struct VowelContour
{
    double start = 0.0;
    double end = 0.0;
};

/** One formant-synthesis speech voice: a queue of utterances, each planned into formant frames
    when it starts, rendered sample by sample through a cascade formant synthesiser into a mono
    chunk that the caller pans into its speech bus.

    Audio thread only (the constructor excepted). Every list is reserved in the constructor and in
    prepare, so queueing, planning, word controls, reset and rendering never allocate. The robot
    conductor reads and writes the public members directly (queue, pitch glide, pending controls).
*/
class RobotVoice
{
public:
    static constexpr int queueCapacity = 8;
    static constexpr int64_t frameCapacity = 1024;
    /** Planning stops adding phoneme frames here, so a phoneme's extra frames and the release fit. */
    static constexpr int64_t planningFrameLimit = frameCapacity - 8;

    RobotVoice();

    //==============================================================================
    /** Sets the sample rate, reserves every list and resets; called when the engine prepares. */
    void prepare (double newSampleRate);

    /** Silences the voice at once and empties its queue, frames and filter states. */
    void reset();

    //==============================================================================
    /** Queues an utterance (at most 160 phonemes are kept); ignored when 8 are waiting. */
    void queueUtterance (const Phoneme* phonemes, int64_t count, double pitch, const RobotProfile& utteranceProfile,
                         double targetSeconds, int32_t startOffset, bool hold, bool punchOnset, int64_t leadTarget);

    /** Samples before the first vowel when this utterance would start now (0 without a vowel). */
    int64_t planLeadIn (const Phoneme* phonemes, int64_t count, const RobotProfile& utteranceProfile,
                        double targetSeconds, int64_t leadTarget);

    /** Samples the utterance would last, its release frame excluded. */
    int64_t planLength (const Phoneme* phonemes, int64_t count, const RobotProfile& utteranceProfile,
                        double targetSeconds, int64_t leadTarget);

    /** Plans a phoneme list into frames, fitted to targetSeconds when that is above 0, plus the release. */
    void planFrames (std::vector<FormantFrame>& list, const Phoneme* phonemes, int64_t count,
                     double targetSeconds, const RobotProfile& utteranceProfile) const;

    /** Squeezes the frames before the first vowel toward target samples; frames never grow. */
    void fitFrames (std::vector<FormantFrame>& list, int64_t target) const;

    /** Fits the frames from `first` on to target samples; the vowels absorb what is left. */
    void fitTotal (std::vector<FormantFrame>& list, size_t first, double targetSamples) const;

    /** The contour of vowel number `vowel` (0-based) of `vowelCount`, the stressed one being `stressedVowel`. */
    static VowelContour vowelContour (int vowel, int vowelCount, int stressedVowel, const RobotProfile& utteranceProfile);

    //==============================================================================
    /** Drops the queue and fades the current word out through its release frame. */
    void cutNow();
    /** Releases a held vowel: it ends 0.04 s from now (0.025 s and a brisker tail when quick). */
    void endWord (bool quick);
    /** Ends the word at once: a held vowel ends 0.02 s from now and everything but the release is skipped. */
    void finishWord();

    /** True while a queued utterance holds or a held vowel is still to come or sounding. */
    bool isBusy() const noexcept;
    /** True when nothing is queued and the current utterance has passed into its first vowel. */
    bool isIdle() const noexcept;
    /** True when the voice would render nothing: no queue, no frames left and its sound decayed. */
    bool isSilent() const noexcept;
    /** True when nothing is queued or left to say and the voice's sound has decayed, though the
        ring modulator's DC blocker may still settle. */
    bool speechIsOver() const noexcept;
    /** True when a frame after the current one is a vowel, so a new pitch can still be heard. */
    bool anchorAhead() const noexcept;

    /** Index of the first vowel frame in a list, or -1. */
    static int64_t firstAnchorIndex (const std::vector<FormantFrame>& list) noexcept;

    //==============================================================================
    /** Recomputes the resonator and noise-filter coefficients from the current parameters. */
    void updateFilters() noexcept;

    /** Renders one output sample (before the profile's level). */
    double render() noexcept;

    /** Adds one chunk of this voice to a mono buffer that the caller has cleared. */
    void renderBlock (float* buffer, int count) noexcept;

    /** The echo's delay when it does not follow the pitch: 4.5 ms in whole samples. */
    int32_t fixedEchoDelaySamples() const noexcept { return fixedEchoDelay; }

    //==============================================================================
    // Planning and queue
    int32_t heldFrame = -1;
    int32_t releasedFrom = -1;
    int64_t heldLength = 0;
    std::array<Utterance, queueCapacity> queue {};
    int32_t queued = 0;
    int32_t pendingEnd = -1;        // sample offsets in the coming chunk, -1 none
    int32_t pendingFinish = -1;
    uint8_t pendingEndQuick = 0;
    int32_t anchorFrame = -1;
    double sampleRate = 48000.0;
    RobotProfile profile;
    std::vector<FormantFrame> frames;
    std::vector<FormantFrame> scratchFrames;
    int64_t frameIndex = 0;
    int64_t frameSample = 0;

    //==============================================================================
    // Synthesis
    int32_t updatePhase = 0;
    double basePitch = 110.0;
    double pendingPitch = 0.0;      // a new pitch that takes over with a glide when the vowel run ends
    double glideSeconds = 0.06;
    double glideRatio = 1.0;
    double glideCoefficient = 0.0;
    double currentF0 = 110.0;

    int32_t transitionFrame = -1;   // frame whose start values are below
    double startF1 = 500.0, startF2 = 1500.0, startF3 = 2500.0;
    double startB1 = 70.0, startB2 = 100.0, startB3 = 150.0;

    std::array<FormantResonator, 5> resonators {};
    NoiseFilter band1a, band1b, band2a, band2b, highPass;

    double burstLevel = 0.0;
    double burstAmplitude = 0.0;
    int64_t burstCounter = -1;

    double ringPhase = 0.0;
    double ringDcInput = 0.0, ringDcOutput = 0.0;   // DC blocker on the ring modulator's product
    double vibratoCents = 0.0;      // set by the conductor for every chunk
    double vibratoPhase = 0.0;

    double jitterFactor = 1.0;
    double shimmerFactor = 1.0;
    double walk = 0.0;
    double walkCoefficient = 0.0;

    double crushPhase = 0.0;
    double crushHeld = 0.0;
    double crushOutput = 0.0;

    std::vector<double> echoLine;
    int32_t echoWrite = 0;

    double glottalPhase = 0.0;
    double previousPulse = 0.0;
    double previousCascade = 0.0;

    uint32_t randomState = 22222;
    bool parametersSet = false;

    double F1 = 500.0, F2 = 1500.0, F3 = 2500.0;
    double B1 = 70.0, B2 = 100.0, B3 = 150.0;
    double AV = 0.0, AH = 0.0, AF = 0.0;
    double noise1Hz = 4000.0, noise1Gain = 0.0;
    double noise2Hz = 6000.0, noise2Gain = 0.0;
    double broadbandGain = 0.0;
    double pitchFactor = 1.0;

private:
    int64_t samplesForMs (double ms, const RobotProfile& utteranceProfile) const noexcept;
    int64_t secondsToSamples (double seconds) const noexcept;
    void planInto (std::vector<FormantFrame>& list, const Phoneme* phonemes, int64_t count,
                   const RobotProfile& utteranceProfile, double targetSeconds, int64_t leadTarget);
    void startUtterance (const Utterance& utterance);
    void endHeldFrame (int64_t h, double secondsFromNow);
    void endCurrentFrameSoon (double secondsFromNow);
    void applyDueControls (int j);
    int nextQueueEvent (int j, int count) const noexcept;
    void advanceQueue (int count) noexcept;
    void updateParameters() noexcept;
    /** Linear congruential generator; a draw is uniform in -1..1. */
    inline double nextRandom() noexcept
    {
        randomState = 1664525u * randomState + 1013904223u;
        return (double) (randomState >> 8) / 8388608.0 - 1.0;
    }
    void computeRateConstants();

    // Derived from the sample rate and kept so the 16-sample update needs no exponentials for them.
    double voicingRiseCoefficient = 0.0, aspirationCoefficient = 0.0;
    double fricationFastCoefficient = 0.0, fricationCoefficient = 0.0, pitchFactorCoefficient = 0.0;
    double releaseMsCached = -1.0, releaseCoefficientCached = 0.0;
    int32_t fixedEchoDelay = 0;
    double ringDcCoefficient = 0.999, ringDcSettlingCoefficient = 0.99;
    double inverseSampleRate = 1.0 / 48000.0, vibratoIncrement = 5.5 / 48000.0, crushIncrement = 8000.0 / 48000.0;
    double vibratoStepSin = 0.0, vibratoStepCos = 1.0;
    double vibratoSin = 0.0, vibratoCos = 1.0;   // of 2 pi vibratoPhase

    // Inputs of the coefficients that rarely change, so they are recomputed only when these do.
    double upperResonatorScale = -1.0, upperResonatorRate = -1.0;
    double noiseCentre1 = -1.0, noiseCentre2 = -1.0, highPassCorner = -1.0;
};

} // namespace Plovis
