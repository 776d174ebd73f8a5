/*
 * Keeps the list of live sounds on a running sample clock and mixes them, chunk by chunk, into the
 * stereo output and the mono cleanBus. startSound works out gains, filter coefficients and decays
 * once and stores them in a Sound; render then advances that Sound until its age reaches its
 * length. Starts, releases and cuts are timed in samples against now. Voice buffers are lent by
 * index from freeBuffers and come back through removeSound or reset. Until prepare has run,
 * startSound does nothing and render only clears its output.
 */
#include "engine/SoundEngine.h"

#include "engine/XorShift.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{
namespace
{
    constexpr double twoPi = 6.283185307179586;
    constexpr double pi = 3.141592653589793;

    // Loudness trim indexed by the kind number, so the entries follow the order of SoundKind.
    // Raising the count without adding an entry would leave that kind at 0, which is silent.
    constexpr double kindGainFactors[SoundKind::count] = {
        1.0, 1.5, 1.2, 1.0, 1.0, 1.0, 1.4, 1.0, 0.6, 1.0, 0.75, 0.55, 0.19, 0.44, 3.05, 0.65, 0.35, 0.32
    };

    /** Kinds that sound one at a time per ripple: a new one fades the previous. */
    bool playsOneAtATime (int32_t kind) noexcept
    {
        return kind == SoundKind::glass || kind == SoundKind::feltPiano || kind == SoundKind::musicBox
            || kind == SoundKind::harp || kind == SoundKind::sawBass || kind == SoundKind::metalBass;
    }

    bool needsVoiceBuffer (int32_t kind) noexcept
    {
        // A range test, so the kinds from feltPiano to hum must stay next to each other. Being in
        // the range is also what gets setupNamedVoice called for the hum, whose render loop uses
        // no buffer.
        return kind >= SoundKind::feltPiano && kind <= SoundKind::hum;
    }

    double onePoleCoefficient (double hz, double sampleRate)
    {
        // The step a for s += (x - s) * a. 5000 Hz at 48 kHz gives 1 - exp (-0.654), about 0.48.
        return 1.0 - std::exp (-twoPi * std::min (hz, 0.45 * sampleRate) / sampleRate);
    }

    double decayPerSample (double seconds, double sampleRate)
    {
        // Falls to 1/e in the given time; a fall of 60 dB takes about 6.9 times as long.
        return std::exp (-1.0 / (seconds * sampleRate));
    }

    // The lowest note a harp string is asked for: key 21, the lowest that plays, an octave down
    // with the range "Up and down", and a key lock's snap of a semitone below that (about 13 Hz).
    constexpr int lowestStringNote = 21 - 12 - 1;

    /** A string line long enough for one period of the lowest string at this rate. */
    size_t stringLengthFor (double sampleRate)
    {
        // Note 8 is about 12.98 Hz, so at 48 kHz one period takes 3699 samples before the
        // headroom.
        const double lowestHz = 440.0 * std::pow (2.0, (lowestStringNote - 69) / 12.0);
        return (size_t) std::ceil (sampleRate / lowestHz) + VoiceBuffer::stringHeadroom;
    }
} // namespace

SoundEngine::SoundEngine()
{
    random = &ownRandom;
}

void SoundEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    cleanBus.assign (maxChunk, 0.0f);

    // Sets the longest latency that can be aligned: a quarter of a second, 12004 samples at 48
    // kHz.
    const auto alignLength = (size_t) std::ceil (0.25 * sampleRate) + 4;
    for (auto* line : { &alignLeft, &alignRight, &alignClean })
        line->samples.assign (alignLength, 0.0f);

    effects.prepare (sampleRate);
    // A time constant of 45 ms. From full gain it takes about 9.2 of these, some 0.41 s, to reach
    // the 0.0001 at which rendering ends a sound.
    defaultRelease = std::exp (-1.0 / (sampleRate * 0.045));

    sounds.clear();
    // startSound adds a sound before it trims to maxLiveSounds, so the list peaks at 221 entries
    // and never outgrows this. The 228 buffers also cover that peak.
    sounds.reserve (soundCapacity);
    voiceBuffers.resize (voiceBufferCount);
    for (auto& buffer : voiceBuffers)
        buffer.stringLine.assign (stringLengthFor (sampleRate), 0.0f);
    freeBuffers.reserve (voiceBufferCount);
    padNotes.clear();
    padNotes.reserve (maxPadNotes);

    reset();
}

void SoundEngine::reset()
{
    // The sounds go without handing back their buffers; the free list is rebuilt whole below, so
    // no index can end up in it twice.
    sounds.clear();
    padNotes.clear();
    now = 0;
    effects.reset();
    clearAlignLines();
    alignDelay = 0;

    // Descending, so that buffer 0 is handed out first.
    freeBuffers.clear();
    for (int i = (int) voiceBuffers.size() - 1; i >= 0; --i)
        freeBuffers.push_back (i);
}

void SoundEngine::resetKeepingTime()
{
    // Start and release times are counted on this clock, and so is the time passed to cutSounds,
    // so it must not jump back to 0.
    const auto keptNow = now;
    reset();
    now = keptNow;
}

double SoundEngine::noise()
{
    return 2.0 * xorshiftUniform (*random) - 1.0;
}

//==============================================================================
void SoundEngine::startSound (int32_t kind, double frequency, double length, double gain, double pan,
                              int32_t startOffset, double velocity, double level, double decayFactor,
                              int32_t soundGroup)
{
    if (kind < 0 || kind >= SoundKind::count || sounds.capacity() == 0)
        return;

    // These kinds fade one another, not just their own kind: a harp note also fades a glass note
    // of the same group. The fade begins when the new sound starts, and a release already set is
    // kept.
    if (playsOneAtATime (kind) && soundGroup >= 0)
        for (auto& s : sounds)
            if (playsOneAtATime (s.kind) && s.soundGroup == soundGroup && s.releaseAt < 0)
                s.releaseAt = now + startOffset;

    const double sr = sampleRate;
    const double t = std::min (frequency, 0.45 * sr);

    double g = gain * kindGainFactors[kind];
    // Above 523.3 Hz these two kinds get quieter as they rise. One octave up, the glass is at 0.77
    // of its gain and the music box at 0.82.
    if (kind == SoundKind::glass)
        g *= std::pow (std::max (1.0, t / 523.3), -0.38205980066445183);
    else if (kind == SoundKind::musicBox)
        g *= std::pow (std::max (1.0, t / 523.3), -0.2823920265780731);

    Sound s;
    s.kind = kind;
    s.lengthSamples = std::max (48, (int32_t) std::floor (length * sr + 0.5));
    s.startOffset = startOffset;
    s.soundGroup = soundGroup;
    s.startTime = now + startOffset;
    s.frequency = t;
    s.gain = g;
    // Equal-power panning: pan 0 gives 0.707 on both sides, pan -1 gives 1 on the left and 0 on
    // the right.
    s.gainLeft = std::cos ((pan + 1.0) * pi / 4.0);
    s.gainRight = std::sin ((pan + 1.0) * pi / 4.0);
    // The tick's resonator loop is stable only below c = 1.92; keep its centre under 0.4 sr.
    s.noiseCoefficient = 2.0 * std::sin (pi * std::min ({ 4.0 * t, 7000.0, 0.4 * sr }) / sr);
    s.noiseGain = 0.5 * std::pow (0.6 / s.noiseCoefficient, 0.6);
    s.velocity = velocity;
    s.level = level;

    if (kind >= SoundKind::glass)
    {
        const double d = decayFactor > 0.0 ? std::clamp (decayFactor, 0.3, 2.5) : 1.0;
        const double v = velocity, l = level;
        s.smoothing = onePoleCoefficient (5000.0, sr);

        switch (kind)
        {
            case SoundKind::glass:
            {
                constexpr double ratios[4] = { 1.0, 2.76, 5.4, 8.93 };
                constexpr double seconds[4] = { 0.9, 0.4, 0.15, 0.06 };
                const double strike = 0.45 * v + 0.55;
                const double amplitudes[4] = { 0.36, 0.13 * l, 0.045 * l, 0.015 * l };

                for (int i = 0; i < 4; ++i)
                {
                    const double f = t * ratios[i];
                    s.glassReal[(size_t) i] = 1.0;
                    s.glassImaginary[(size_t) i] = 0.0;
                    s.glassCos[(size_t) i] = std::cos (twoPi * f / sr);
                    s.glassSin[(size_t) i] = std::sin (twoPi * f / sr);
                    s.glassEnvelope[(size_t) i] = 1.0;
                    s.glassDecay[(size_t) i] = decayPerSample (d * seconds[i], sr);
                    // Partials from 9 kHz up are muted instead of left out, as the render loop
                    // runs over all four. At 1100 Hz the fourth would lie at 9823 Hz and is
                    // silent.
                    s.glassAmplitude[(size_t) i] = f >= 9000.0 ? 0.0 : strike * amplitudes[i];
                }

                // A second fundamental 0.6 Hz higher, which beats with the first about once in 1.7
                // s.
                s.beatCos = std::cos (twoPi * (t + 0.6) / sr);
                s.beatSin = std::sin (twoPi * (t + 0.6) / sr);
                s.noiseLowPass = onePoleCoefficient (3000.0, sr);
                s.noiseDecay = decayPerSample (0.012, sr);
                s.filterDecay = s.noiseDecay; // the noise envelope rides on the filter envelope
                break;
            }
            case SoundKind::pluck:
                s.amplitudeDecay = decayPerSample (d * 0.2, sr);
                s.filterDecay = decayPerSample (0.09, sr);
                break;
            case SoundKind::warm:
                s.amplitudeDecay = decayPerSample (d * 0.4, sr);
                s.filterDecay = decayPerSample (0.25, sr);
                break;
            case SoundKind::soft:
                s.amplitudeDecay = decayPerSample (d * 0.6, sr);
                break;
            case SoundKind::sawBass:
                s.amplitudeDecay = decayPerSample (d * 0.32, sr);
                s.filterDecay = decayPerSample (d * 0.07, sr);
                break;
            case SoundKind::metalBass:
                s.amplitudeDecay = decayPerSample (d * 0.28, sr);
                s.filterDecay = decayPerSample (d * 0.05, sr);
                break;
            default:
                break;
        }

        if (needsVoiceBuffer (kind))
        {
            if (freeBuffers.empty())
                return;

            s.bufferIndex = freeBuffers.back();
            freeBuffers.pop_back();
            setupNamedVoice (s, voiceBuffers[(size_t) s.bufferIndex], d);
        }
    }

    sounds.push_back (s);

    // New sounds go to the end and removal keeps the order, so index 0 is the one started longest
    // ago.
    if ((int) sounds.size() > maxLiveSounds)
        removeSound (0);
}

void SoundEngine::cutSounds (int32_t soundGroup, int64_t from)
{
    // Found before the loop below removes anything. A default fade that began between from and
    // this time is taken as caused by the cut sounds; cancelling it lets the older sound go on
    // from the gain it has by then.
    int64_t latestStart = from;
    for (const auto& s : sounds)
        if (s.soundGroup == soundGroup && s.startTime >= from)
            latestStart = std::max (latestStart, s.startTime);

    // With 3 ms as its time constant, a cut sound is gone after about 28 ms.
    const double fastFade = std::exp (-1.0 / (0.003 * sampleRate));

    for (int i = (int) sounds.size() - 1; i >= 0; --i)
    {
        auto& s = sounds[(size_t) i];

        if (s.soundGroup != soundGroup)
            continue;

        if (s.startTime > now)
        {
            removeSound (i);
        }
        else if (s.startTime >= from)
        {
            s.releaseAt = now;
            s.releaseCoefficient = fastFade;
        }
        else if (s.releaseAt >= from && s.releaseAt <= latestStart && s.releaseCoefficient <= 0.0)
        {
            // The fade this group's cut sound had caused is cancelled.
            s.releaseAt = -1;
        }
    }
}

void SoundEngine::removeSound (int index)
{
    const auto& s = sounds[(size_t) index];

    // The buffer index is read before the erase, which overwrites or destroys the element s refers
    // to.
    if (s.bufferIndex >= 0)
        freeBuffers.push_back (s.bufferIndex);

    sounds.erase (sounds.begin() + index);
}

//==============================================================================
void SoundEngine::render (float* left, float* right, int n)
{
    std::fill (left, left + n, 0.0f);
    std::fill (right, right + n, 0.0f);

    if (cleanBus.empty())
        return; // not prepared yet

    std::fill (cleanBus.begin(), cleanBus.begin() + n, 0.0f);

    // Runs backwards, so removing a sound does not shift one still to be rendered.
    for (int i = (int) sounds.size() - 1; i >= 0; --i)
    {
        auto& s = sounds[(size_t) i];

        if (s.startOffset >= n)
        {
            // With an offset of 3000 and a chunk of 2048, 952 samples are left to wait in the next
            // one.
            s.startOffset -= n;
            continue;
        }

        const int first = std::max (0, s.startOffset);
        s.startOffset = 0;
        renderSound (s, left, right, first, n);

        if (s.age >= s.lengthSamples)
            removeSound (i);
    }

    renderPad (left, right, n);
    // Speech is added after this delay, so the sounds and the pad are held back against it; the
    // effects then treat the whole mix.
    alignForLatency (left, right, n);

    if (speechLeftIn != nullptr && speechRightIn != nullptr)
    {
        for (int i = 0; i < n; ++i)
        {
            left[i] += speechLeftIn[i];
            right[i] += speechRightIn[i];
        }
    }

    now += n;

    SoundEffects::Parameters p;
    p.bits = bits;
    p.drive = drive;
    p.reverbAmount = reverbAmount;
    p.reverbSize = reverbSize;
    p.shimmer = shimmer;
    effects.process (left, right, n, p);
}

void SoundEngine::alignForLatency (float* left, float* right, int n)
{
    if (latency < 1)
    {
        // Forgetting the delay makes the next latency above 0 start from cleared lines.
        alignDelay = 0;
        return;
    }

    const int length = (int) alignLeft.samples.size();
    const int d = std::min (length - 2, (int) latency);

    // A new delay starts from silence: a short gap rather than a click of stale samples.
    if (d != alignDelay)
    {
        clearAlignLines();
        alignDelay = d;
    }

    const auto delay = [length, d] (AlignLine& line, float* x, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Written before it is read. At write position 5 with a delay of 100 and 12004
            // samples, the read wraps from -95 to 11909.
            line.samples[(size_t) line.writePosition] = x[i];
            int read = line.writePosition - d;
            if (read < 0)
                read += length;
            x[i] = line.samples[(size_t) read];
            if (++line.writePosition >= length)
                line.writePosition = 0;
        }
    };

    delay (alignLeft, left, n);
    delay (alignRight, right, n);
    // The bypass bus takes the same delay, or the bass sine would run ahead of the rest of its
    // sound.
    delay (alignClean, cleanBus.data(), n);
}

void SoundEngine::clearAlignLines()
{
    for (auto* line : { &alignLeft, &alignRight, &alignClean })
    {
        std::fill (line->samples.begin(), line->samples.end(), 0.0f);
        line->writePosition = 0;
    }
}

} // namespace Plovis
