/*
 * Keeps a timeline of utterances and turns sample offsets into changes of the frame list that is
 * being played. Queued slots wait until their offset comes up, then startUtterance replaces the
 * frame list and rewinds the frameIndex and frameSample cursor. Holding, ending, finishing and
 * cutting work by rewriting the lengths of frames already planned, so they rely on the release
 * being the last frame. For each chunk, due controls are applied at their offsets and advanceQueue
 * then moves what remains into the next chunk's time.
 */
#include "speech/RobotVoice.h"

#include <algorithm>
#include <cmath>

// The voice's life outside the sample loop: preparation, the utterance queue, starting an
// utterance, and the word controls that hold, end or cut it.

namespace Plovis
{

namespace
{
    // The line is 512 samples at 48 kHz and scales with the rate, so 44.1 kHz gives 470. The
    // minimum of 1 keeps the modulo in computeRateConstants from dividing by zero.
    int32_t echoLineLength (double sampleRate) noexcept
    {
        return std::max<int32_t> (1, (int32_t) std::lround (sampleRate * 512.0 / 48000.0));
    }
}

RobotVoice::RobotVoice()
{
    // Reserved here as well as in prepare, so a voice used before preparing still never allocates.
    frames.reserve ((size_t) frameCapacity);
    scratchFrames.reserve ((size_t) frameCapacity);
    echoLine.reserve ((size_t) echoLineLength (sampleRate));
    computeRateConstants();
    reset();
}

void RobotVoice::prepare (double newSampleRate)
{
    // A zero or negative rate falls back to 48 kHz, because the rate constants divide by it.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    frames.reserve ((size_t) frameCapacity);
    scratchFrames.reserve ((size_t) frameCapacity);
    echoLine.reserve ((size_t) echoLineLength (sampleRate));
    computeRateConstants();
    reset();
}

void RobotVoice::computeRateConstants()
{
    constexpr double pi = 3.14159265358979323846;
    // k is the time between two 16-sample parameter updates. Each coefficient is the share of the
    // remaining distance covered per update: at 48 kHz the 8 ms rise gives 1 - exp(-0.0417), about
    // 0.041.
    const double k = 16.0 / sampleRate;
    voicingRiseCoefficient = 1.0 - std::exp (-k / 0.008);
    aspirationCoefficient = 1.0 - std::exp (-k / 0.004);
    fricationFastCoefficient = 1.0 - std::exp (-k / 0.0015);
    fricationCoefficient = 1.0 - std::exp (-k / 0.01);
    pitchFactorCoefficient = 1.0 - std::exp (-k / 0.03);
    // Unlike the coefficients above, this one has no factor of 16, so it describes a step of one
    // sample: 8 pi is 2 pi times 4 Hz.
    walkCoefficient = 1.0 - std::exp (-8.0 * pi / sampleRate);
    // The cached release coefficient belongs to the old rate, and -1 marks it as stale.
    releaseMsCached = -1.0;
    inverseSampleRate = 1.0 / sampleRate;
    vibratoIncrement = 5.5 / sampleRate;
    vibratoStepSin = std::sin (2.0 * pi * vibratoIncrement);
    vibratoStepCos = std::cos (2.0 * pi * vibratoIncrement);
    crushIncrement = 8000.0 / sampleRate;
    ringDcCoefficient = 1.0 - 2.0 * pi * 10.0 / sampleRate;            // 10 Hz
    ringDcSettlingCoefficient = std::exp (-2.0 * pi * 100.0 / sampleRate); // 100 Hz, after the last frame

    // 4.5 ms in whole samples; sampleRate * 0.0045 would round 216 down to 215 at 48 kHz.
    fixedEchoDelay = (int32_t) std::floor (sampleRate * 45.0 / 10000.0) % echoLineLength (sampleRate);
}

// Leaves the profile and basePitch alone, and needs a valid sample rate for the echo line. With no
// frames and the cursor at 0, the voice counts as having nothing left to say.
void RobotVoice::reset()
{
    frames.clear();
    queued = 0;
    heldFrame = -1;
    releasedFrom = -1;
    heldLength = 0;
    pendingEnd = -1;
    pendingFinish = -1;
    pendingEndQuick = 0;
    anchorFrame = -1;
    frameIndex = 0;
    frameSample = 0;

    updatePhase = 0;
    pendingPitch = 0.0;
    glideRatio = 1.0;
    glideCoefficient = 0.0;
    currentF0 = basePitch;

    F1 = startF1 = 500.0;
    F2 = startF2 = 1500.0;
    F3 = startF3 = 2500.0;
    B1 = startB1 = 70.0;
    B2 = startB2 = 100.0;
    B3 = startB3 = 150.0;
    transitionFrame = -1;

    for (auto& r : resonators)
        r.clear();
    for (auto* filter : { &band1a, &band1b, &band2a, &band2b, &highPass })
        filter->clear();

    burstLevel = 0.0;
    burstAmplitude = 0.0;
    burstCounter = -1;
    ringPhase = 0.0;
    ringDcInput = ringDcOutput = 0.0;
    vibratoPhase = 0.0;
    vibratoSin = 0.0;
    vibratoCos = 1.0;
    jitterFactor = 1.0;
    shimmerFactor = 1.0;
    walk = 0.0;
    crushPhase = 0.0;
    crushHeld = 0.0;
    crushOutput = 0.0;

    echoLine.assign ((size_t) echoLineLength (sampleRate), 0.0);   // within the reserved capacity
    echoWrite = 0;

    glottalPhase = 0.0;
    previousPulse = 0.0;
    previousCascade = 0.0;
    randomState = 22222;
    parametersSet = false;

    AV = AH = AF = 0.0;
    noise1Hz = 4000.0;
    noise1Gain = 0.0;
    noise2Hz = 6000.0;
    noise2Gain = 0.0;
    broadbandGain = 0.0;
    pitchFactor = 1.0;

    // No real scale, rate or frequency equals -1, so the call below finds its inputs changed and
    // recomputes the coefficients. It comes last because it works from the parameters set above.
    upperResonatorScale = upperResonatorRate = -1.0;
    noiseCentre1 = noiseCentre2 = highPassCorner = -1.0;
    updateFilters();
}

//==============================================================================
void RobotVoice::queueUtterance (const Phoneme* phonemes, int64_t count, double pitch, const RobotProfile& utteranceProfile,
                                 double targetSeconds, int32_t startOffset, bool hold, bool punchOnset, int64_t leadTarget)
{
    if (queued >= queueCapacity)
        return;

    // Nothing is playing or waiting, so any pending end or finish belongs to a word that is over.
    if (queued == 0 && speechIsOver())
        pendingEnd = pendingFinish = -1;

    auto& slot = queue[(size_t) queued];
    // A null list becomes an empty utterance, which still takes a slot and plans to a lone release
    // frame when it starts.
    slot.count = phonemes != nullptr ? std::clamp<int64_t> (count, 0, Utterance::maxPhonemes) : 0;
    std::copy (phonemes, phonemes + slot.count, slot.phonemes.begin());
    slot.pitch = pitch;
    slot.profile = utteranceProfile;
    slot.targetSeconds = targetSeconds;
    slot.startOffset = std::max<int32_t> (startOffset, 0);   // a negative offset would never be reached
    slot.hold = hold ? 1 : 0;
    slot.punchOnset = punchOnset ? 1 : 0;
    slot.leadTarget = leadTarget;
    ++queued;
}

int64_t RobotVoice::firstAnchorIndex (const std::vector<FormantFrame>& list) noexcept
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].anchor)
            return (int64_t) i;
    return -1;
}

// Replaces the current word at once, even in mid-frame. Filter states and amplitudes are left as
// they are, so the new word continues from the sound of the old one. The order matters: the anchor
// index is taken after fitting, and the hold is applied last so that no fitting sees the stretched
// length.
void RobotVoice::startUtterance (const Utterance& utterance)
{
    profile = utterance.profile;
    basePitch = utterance.pitch;
    glideRatio = 1.0;
    pendingPitch = 0.0;   // a retune meant for the previous word must not reach this one

    planFrames (frames, utterance.phonemes.data(), utterance.count, utterance.targetSeconds, profile);
    if (utterance.leadTarget >= 0)
        fitFrames (frames, utterance.leadTarget);

    anchorFrame = (int32_t) firstAnchorIndex (frames);

    if (utterance.punchOnset)
    {
        // Without a vowel the whole list counts as onset. Fixed frames are the bursts of stops and
        // affricates, so just their noise gets louder.
        const auto end = anchorFrame < 0 ? frames.size() : (size_t) anchorFrame;
        for (size_t i = 0; i < end; ++i)
            if (frames[i].fixed)
                frames[i].frication *= 1.5f;
    }

    frameIndex = 0;
    frameSample = 0;
    heldFrame = -1;
    // Markers of the previous word would otherwise act on this one.
    pendingEnd = -1;
    pendingFinish = -1;
    releasedFrom = -1;
    transitionFrame = -1;

    if (utterance.hold && anchorFrame >= 0)
    {
        // The last anchor is the one held, so earlier syllables play at their planned lengths. Its
        // planned length is saved first, because a word ended before reaching the vowel gets that
        // length back. A hold on a word without an anchor has no effect.
        int32_t last = anchorFrame;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].anchor)
                last = (int32_t) i;
        heldFrame = last;
        heldLength = frames[(size_t) last].length;
        frames[(size_t) last].length = secondsToSamples (600.0);
    }
}

// Starts come first, and starting clears both pending markers, so an end or finish at the same or
// a later offset of this chunk is dropped. When several slots share an offset, the last one queued
// wins. Slots stay in the queue until advanceQueue removes them.
void RobotVoice::applyDueControls (int j)
{
    for (int s = 0; s < queued; ++s)
        if (queue[(size_t) s].startOffset == j)
            startUtterance (queue[(size_t) s]);

    // Each pending control acts once.
    if (pendingEnd == j)
    {
        pendingEnd = -1;
        endWord (pendingEndQuick != 0);
    }
    if (pendingFinish == j)
    {
        pendingFinish = -1;
        finishWord();
    }
}

// Finds the nearest offset after j, or count when there is none, so the samples up to it can be
// rendered without checking the queue again. Offsets equal to j are excluded because
// applyDueControls handles them.
int RobotVoice::nextQueueEvent (int j, int count) const noexcept
{
    int next = count;
    const auto consider = [&] (int64_t offset) {
        if (offset > j && offset < next)
            next = (int) offset;
    };
    for (int s = 0; s < queued; ++s)
        consider (queue[(size_t) s].startOffset);
    consider (pendingEnd);
    consider (pendingFinish);
    return next;
}

// Call it once per chunk, after rendering. With count 256, offsets 100, 300 and 600 become two
// slots at 44 and 344, packed to the front in their old order.
void RobotVoice::advanceQueue (int count) noexcept
{
    int kept = 0;
    for (int s = 0; s < queued; ++s)
    {
        auto& slot = queue[(size_t) s];
        if (slot.startOffset < count)
            continue;   // started in this chunk
        if (kept != s)
            queue[(size_t) kept] = slot;
        queue[(size_t) kept].startOffset -= count;
        ++kept;
    }
    queued = kept;

    // Offsets inside this chunk have either acted or can no longer be reached.
    pendingEnd = pendingEnd >= count ? pendingEnd - count : -1;
    pendingFinish = pendingFinish >= count ? pendingFinish - count : -1;
}

//==============================================================================
void RobotVoice::endHeldFrame (int64_t h, double secondsFromNow)
{
    if (h < 0 || h >= (int64_t) frames.size())
        return;
    auto& held = frames[(size_t) h];
    // A vowel that is sounding gets a new end measured from the current sample. One still ahead
    // returns to its planned length, and one already passed is left alone.
    if (h == frameIndex)
        held.length = std::min (held.length, frameSample + secondsToSamples (secondsFromNow));
    else if (h > frameIndex)
        held.length = heldLength;
}

void RobotVoice::endCurrentFrameSoon (double secondsFromNow)
{
    // Only ever shortens: a frame with less than that left keeps its end.
    if (frameIndex < (int64_t) frames.size())
    {
        auto& current = frames[(size_t) frameIndex];
        current.length = std::min (current.length, frameSample + secondsToSamples (secondsFromNow));
    }
}

void RobotVoice::endWord (bool quick)
{
    // A word still waiting to start loses its hold too, so it will play through at its planned
    // lengths.
    for (int s = 0; s < queued; ++s)
        queue[(size_t) s].hold = 0;

    if (heldFrame < 0)
        return;

    const int64_t h = heldFrame;
    endHeldFrame (h, quick ? 0.025 : 0.04);
    if (quick)
        for (size_t i = (size_t) h + 1; i < frames.size(); ++i)
            frames[i].length = (int64_t) ((double) frames[i].length * 0.9);

    // Remembers where the tail begins, so a later finishWord can skip it although no vowel is held
    // any more.
    releasedFrom = (int32_t) h + 1;
    heldFrame = -1;
}

void RobotVoice::finishWord()
{
    for (int s = 0; s < queued; ++s)
        queue[(size_t) s].hold = 0;

    // With an empty list this is -1 and the loops below do not run.
    const auto lastBeforeRelease = (int64_t) frames.size() - 1;

    if (heldFrame >= 0)
    {
        const int64_t h = heldFrame;
        endHeldFrame (h, 0.02);
        for (int64_t i = h + 1; i < lastBeforeRelease; ++i)
            frames[(size_t) i].length = 0;
        heldFrame = -1;
    }
    else if (releasedFrom >= 0)
    {
        // Starting at releasedFrom spares a released vowel that is still sounding. The frame in
        // progress fades within 15 ms and later ones are emptied, up to the release.
        for (int64_t i = std::max<int64_t> (frameIndex, releasedFrom); i < lastBeforeRelease; ++i)
        {
            if (i == frameIndex)
                endCurrentFrameSoon (0.015);
            else
                frames[(size_t) i].length = 0;
        }
        releasedFrom = -1;
    }
}

void RobotVoice::cutNow()
{
    queued = 0;
    pendingEnd = -1;
    pendingFinish = -1;
    releasedFrom = -1;
    heldFrame = -1;

    if (frameIndex >= (int64_t) frames.size())
        return;

    endCurrentFrameSoon (0.015);
    // The bound i + 1 < size leaves the release frame its length. If the release is already
    // playing, the call above has shortened it and nothing follows.
    for (size_t i = (size_t) frameIndex + 1; i + 1 < frames.size(); ++i)
        frames[i].length = 0;
}

//==============================================================================
bool RobotVoice::isBusy() const noexcept
{
    for (int s = 0; s < queued; ++s)
        if (queue[(size_t) s].hold)
            return true;
    return heldFrame >= 0 && heldFrame >= frameIndex;
}

// Idle does not mean quiet: the vowel may still be sounding. The 3 ms margin, 144 samples at 48
// kHz, makes sure the first vowel has really begun. A word without an anchor counts as idle from
// its start.
bool RobotVoice::isIdle() const noexcept
{
    if (queued > 0)
        return false;
    return frameIndex >= (int64_t) frames.size()
        || anchorFrame < 0
        || frameIndex > anchorFrame
        || (frameIndex == anchorFrame && (double) frameSample > 0.003 * sampleRate);
}

bool RobotVoice::isSilent() const noexcept
{
    return speechIsOver() && std::abs (ringDcOutput) < 0.000001;
}

bool RobotVoice::speechIsOver() const noexcept
{
    // Running out of frames is not enough, since amplitudes, a burst and the resonators ring on
    // after the last one.
    return queued == 0
        && frameIndex >= (int64_t) frames.size()
        && AV < 0.00001 && AF < 0.00001 && AH < 0.00001
        && burstCounter < 0
        && std::abs (resonators[4].y1) < 0.000001;
}

bool RobotVoice::anchorAhead() const noexcept
{
    for (auto i = (size_t) std::max<int64_t> (frameIndex + 1, 0); i < frames.size(); ++i)
        if (frames[i].anchor)
            return true;
    return false;
}

} // namespace Plovis
