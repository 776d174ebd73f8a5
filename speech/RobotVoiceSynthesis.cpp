/*
 * Turns planned frames into sound added to the caller's buffer, one sample at a time. The block
 * renderer cuts its span at queue events, and on a 16-sample grid lets the current frame move
 * formants, amplitudes and pitch towards their targets. Sample by sample, a pitch phase drives a
 * glottal source through five resonators in series, then ring modulation with echo, filtered noise
 * and a bit-crusher are applied. The two rates meet in member state: the grid step reads the frame
 * position the sample step advances, so both must run in order on one voice.
 */
#include "speech/RobotVoice.h"

#include <algorithm>
#include <cmath>

// The sound of the voice: a cascade formant synthesiser driven by the planned frames. Parameters
// move on a 16-sample grid; the per-sample work is the source, the noise, the filters and effects.

namespace Plovis
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double twoPi = 2.0 * pi;
    // Has to stay a power of two, because renderBlock() tests the grid with a bit mask.
    constexpr int updateInterval = 16;

    /** 2^x, by its series within a semitone of 0 (exact to double precision there), else exp2. */
    inline double exp2OfSmall (double x) noexcept
    {
        if (std::abs (x) > 1.0 / 12.0)
            return std::exp2 (x);
        const double y = x * 0.69314718055994530942;
        return 1.0 + y * (1.0 + y * (1.0 / 2.0 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0
                   + y * (1.0 / 720.0 + y * (1.0 / 5040.0 + y * (1.0 / 40320.0))))))));
    }

    double movedBelowLimit (double centre, double limit) noexcept
    {
        // A centre above the limit is squeezed into the top quarter below it rather than clipped,
        // so different noise colours stay apart. With a limit of 4000, a centre of 6000 gives
        // (0.667 * 0.25 + 0.75) * 4000, about 3667; from 9000 up the result is the limit itself.
        return centre > limit ? (std::min (centre / 9000.0, 1.0) * 0.25 + 0.75) * limit : centre;
    }
}

void RobotVoice::updateFilters() noexcept
{
    // Keeps the centres below half the sample rate, where a digital resonator can still be tuned:
    // 7200 Hz at a rate of 16000.
    const double cap = 0.45 * sampleRate;
    klattResonator (resonators[0], std::min (cap, F1), B1, sampleRate);
    klattResonator (resonators[1], std::min (cap, F2), B2, sampleRate);
    klattResonator (resonators[2], std::min (cap, F3), B3, sampleRate);

    const double scale = profile.formantScale;
    // The two upper resonators depend only on the scale and the rate, so they are recomputed when
    // either changes, unlike the three that move with the frames.
    if (scale != upperResonatorScale || sampleRate != upperResonatorRate)
    {
        klattResonator (resonators[3], std::min (cap, 3500.0 * scale), 250.0, sampleRate);
        klattResonator (resonators[4], std::min (cap, 4500.0 * scale), 300.0, sampleRate);
        upperResonatorScale = scale;
        upperResonatorRate = sampleRate;
    }

    const double limit = std::min (profile.lowpassHz, cap);
    const double centre1 = movedBelowLimit (noise1Hz, limit);
    const double centre2 = movedBelowLimit (noise2Hz, limit);
    const double corner = std::min (0.8 * limit, 3000.0);

    if (centre1 != noiseCentre1)
    {
        bandPassCoefficients (band1a, centre1, 2.2, sampleRate);
        band1b.copyCoefficientsFrom (band1a);
        noiseCentre1 = centre1;
    }
    if (centre2 != noiseCentre2)
    {
        bandPassCoefficients (band2a, centre2, 1.6, sampleRate);
        band2b.copyCoefficientsFrom (band2a);
        noiseCentre2 = centre2;
    }
    if (corner != highPassCorner)
    {
        highPassCoefficients (highPass, corner, sampleRate);
        highPassCorner = corner;
    }
}

void RobotVoice::updateParameters() noexcept
{
    if (frameIndex >= (int64_t) frames.size())
    {
        // Past the last frame the amplitudes halve at each grid step while the formants stay put,
        // so the tail fades in its own colour: ten steps, 160 samples, bring it below a
        // thousandth.
        AV *= 0.5;
        AH *= 0.5;
        AF *= 0.5;
        updateFilters();
        return;
    }

    const auto& f = frames[(size_t) frameIndex];
    // The held frame measures its progress against heldLength, although render() still ends it by
    // its own length. A length of zero counts as complete, which avoids the division.
    const double length = (double) (frameIndex == heldFrame ? heldLength : f.length);
    const double p = length > 0.0 ? std::min ((double) frameSample / length, 1.0) : 1.0;

    double target1 = f.f1, target2 = f.f2, target3 = f.f3;
    // A positive f1End switches on the glide for all three formants; otherwise they keep their
    // start values as targets.
    if (f.f1End > 0.0f)
    {
        target1 += (f.f1End - f.f1) * p;
        target2 += (f.f2End - f.f2) * p;
        target3 += (f.f3End - f.f3) * p;
    }

    // The start point is what sounds now, not the previous frame's target, so a transition cut
    // short continues without a jump.
    if (transitionFrame != frameIndex)
    {
        startF1 = F1; startF2 = F2; startF3 = F3;
        startB1 = B1; startB2 = B2; startB3 = B3;
        transitionFrame = (int32_t) frameIndex;
    }

    // With t at 1 the values jump straight to their targets, as for fixed frames and the very
    // first update. Otherwise a 40 ms transition at 48000 Hz lasts 1920 samples: at sample 480 t
    // is 0.25, and F1 going from 500 to 700 stands at 550.
    double t = 1.0;
    if (! f.fixed && f.transitionMs > 0.0f && parametersSet)
        t = std::min ((double) frameSample / (f.transitionMs / 1000.0 * sampleRate), 1.0);
    parametersSet = true;

    F1 = startF1 + (target1 - startF1) * t;
    F2 = startF2 + (target2 - startF2) * t;
    F3 = startF3 + (target3 - startF3) * t;
    B1 = startB1 + (f.b1 - startB1) * t;
    B2 = startB2 + (f.b2 - startB2) * t;
    B3 = startB3 + (f.b3 - startB3) * t;

    if (f.voicing > AV)
    {
        AV += (f.voicing - AV) * voicingRiseCoefficient;
    }
    else
    {
        // The exponential is recomputed only when the release time changes. A release of 20 ms at
        // 48000 Hz closes about 1.65 % of the remaining gap per grid step; times below 1 ms count
        // as 1 ms.
        if (f.voicingReleaseMs != releaseMsCached)
        {
            releaseMsCached = f.voicingReleaseMs;
            const double tau = std::max ((double) f.voicingReleaseMs, 1.0) / 1000.0;
            releaseCoefficientCached = 1.0 - std::exp (-(double) updateInterval / sampleRate / tau);
        }
        AV += (f.voicing - AV) * releaseCoefficientCached;
    }
    AH += (f.aspiration - AH) * aspirationCoefficient;

    if (f.burst)
    {
        // Grid steps are 16 samples apart, so this window triggers the burst once per frame
        // instead of restarting it. AF is cleared so that steady frication does not sound
        // underneath.
        if (frameSample < updateInterval)
        {
            burstCounter = 0;
            burstAmplitude = f.frication;
            AF = 0.0;
        }
    }
    else
    {
        AF += (f.frication - AF) * (f.fixed ? fricationFastCoefficient : fricationCoefficient);
    }

    // A frame without frication leaves the noise colour alone, because AF may still be fading from
    // the frame before.
    if (f.frication > 0.0f)
    {
        noise1Hz = f.noise1Hz;
        noise1Gain = f.noise1Gain;
        noise2Hz = f.noise2Hz;
        noise2Gain = f.noise2Gain;
        broadbandGain = f.broadband;
    }

    const double pitchTarget = f.pitchStart + (f.pitchEnd - f.pitchStart) * p;
    pitchFactor += (pitchTarget - pitchFactor) * pitchFactorCoefficient;

    updateFilters();
}

double RobotVoice::render() noexcept
{
    const auto frameCount = (int64_t) frames.size();
    if (frameIndex < frameCount)
    {
        // Counting comes before the test, and a frame is entered at 0, so a frame of length 3
        // lasts exactly three samples.
        ++frameSample;
        // ">=" so that frames cut to length 0 end too, instead of holding the voice forever.
        while (frameIndex < frameCount && frameSample >= frames[(size_t) frameIndex].length)
        {
            const bool leftAnchor = frames[(size_t) frameIndex].anchor != 0;
            ++frameIndex;
            frameSample = 0;
            const bool nextAnchor = frameIndex < frameCount && frames[(size_t) frameIndex].anchor != 0;

            // A new note waits for the end of the vowel run, then glides in from the pitch heard.
            if (pendingPitch > 0.0 && leftAnchor && ! nextAnchor)
            {
                // The ratio is rescaled so that its product with the base pitch does not change at
                // the switch: going from 100 to 200 gives 0.5, still heard as 100. The coefficient
                // then leaves about 5 % of the interval, measured in pitch steps, after
                // glideSeconds.
                glideRatio = glideRatio * basePitch / std::max (pendingPitch, 1.0);
                basePitch = pendingPitch;
                glideCoefficient = std::exp (-1.0 / std::max (glideSeconds * sampleRate / 3.0, 1.0));
                pendingPitch = 0.0;
            }
        }
    }

    // sin (2 pi vibratoPhase) follows the phase as a rotating phasor, set exactly again at every wrap.
    vibratoPhase += vibratoIncrement;
    if (vibratoPhase >= 1.0)
    {
        vibratoPhase -= 1.0;
        vibratoSin = std::sin (twoPi * vibratoPhase);
        vibratoCos = std::cos (twoPi * vibratoPhase);
    }
    else
    {
        // The new sine waits in a temporary because the cosine line still needs the old one.
        const double s = vibratoSin * vibratoStepCos + vibratoCos * vibratoStepSin;
        vibratoCos = vibratoCos * vibratoStepCos - vibratoSin * vibratoStepSin;
        vibratoSin = s;
    }

    const double jitter = profile.jitter;
    if (jitter > 0.0)
        walk += (nextRandom() - walk) * walkCoefficient;

    if (glideRatio != 1.0)
    {
        // The power shrinks the logarithm of the ratio, so the glide is even in musical intervals.
        // Snapping to 1 ends it and spares later samples the call.
        glideRatio = std::pow (glideRatio, glideCoefficient);
        if (std::abs (glideRatio - 1.0) < 0.00001)
            glideRatio = 1.0;
    }

    double f0 = glideRatio * basePitch * pitchFactor * jitterFactor * (1.0 + walk * 0.012 * jitter);
    if (vibratoCents > 0.0)
        f0 *= exp2OfSmall (vibratoSin * vibratoCents / 1200.0);
    currentF0 = f0;

    const double phaseStep = f0 * inverseSampleRate;
    glottalPhase += phaseStep;
    // Jitter and shimmer are redrawn only as a period ends, so pitch and loudness deviate from
    // cycle to cycle without roughening the inside of a pulse.
    if (glottalPhase >= 1.0)
    {
        glottalPhase -= std::floor (glottalPhase);
        jitterFactor = 1.0 + nextRandom() * jitter * 0.008;
        shimmerFactor = 1.0 + nextRandom() * profile.shimmer * 0.05;
    }

    // Source: a differentiated soft glottal pulse, or a band-limited sawtooth.
    const double ph = glottalPhase;
    double pulse, source;
    if (profile.sourceShape == 0)
    {
        pulse = ph < 0.42 ? (1.0 - std::cos (pi * ph / 0.42)) * 0.5
              : ph < 0.58 ? std::cos (pi * (ph - 0.42) / 0.32)
              : 0.0;
        // The difference between samples shrinks as periods get longer; multiplying by the samples
        // per period evens out the level across pitches, down to 60 Hz.
        source = (pulse - previousPulse) * (sampleRate / std::max (f0, 60.0)) * 0.12;
        previousPulse = pulse;
    }
    else
    {
        const double dt = phaseStep;
        source = 2.0 * ph - 1.0;
        // The jump at the wrap is rounded over one phase step on either side to reduce aliasing.
        // At phase 0 the correction lifts -1 to 0, and just before 1 it lowers 1 to 0, so both
        // sides meet.
        if (ph < dt)
        {
            const double u = ph / dt;
            source -= 2.0 * u - u * u - 1.0;
        }
        else if (ph > 1.0 - dt)
        {
            const double u = (ph - 1.0) / dt;
            source -= u * u + 2.0 * u + 1.0;
        }
        source *= 0.35;
        pulse = ph;
    }

    const double noise = nextRandom();
    const double excitation = (AV * profile.breath * 0.05 * (0.4 * pulse + 0.6) + AH * 0.25) * noise
                            + AV * source * shimmerFactor;
    const double y = resonators[4].process (resonators[3].process (resonators[2].process (
                         resonators[1].process (resonators[0].process (excitation)))));

    const double band1 = band1b.process (band1a.process (noise));
    const double band2 = band2b.process (band2a.process (noise));
    const double high = highPass.process (noise);

    if (burstCounter >= 0)
    {
        const double t = (double) burstCounter * inverseSampleRate;
        ++burstCounter;
        // A counter of -1 means no burst. The level rises over 5 ms and then decays with a 14 ms
        // time constant; at 80 ms it is below 0.5 % of its peak and can be cut.
        if (t > 0.08)
        {
            burstCounter = -1;
            burstLevel = 0.0;
        }
        else
        {
            double envelope;
            if (t < 0.005)
            {
                const double s = std::sin (pi * t / 0.01);
                envelope = s * s;
            }
            else
            {
                envelope = std::exp (-(t - 0.005) / 0.014);
            }
            burstLevel = envelope * burstAmplitude * 0.5;
        }
    }

    // While the voice sounds, frication pulses with it between 0.55 and 1; unvoiced frication
    // stays steady.
    const double gate = AV > 0.05 ? 0.45 * pulse + 0.55 : 1.0;

    double out = 0.6 * y + 3.0 * (y - previousCascade);   // lip radiation
    previousCascade = y;

    const double ring = profile.ring;
    if (ring > 0.0)
    {
        double carrier;
        if (profile.ringHz > 0.0)
        {
            carrier = std::sin (twoPi * ringPhase);
            ringPhase += profile.ringHz * inverseSampleRate;
            if (ringPhase >= 1.0)
                ringPhase -= std::floor (ringPhase);
        }
        else
        {
            carrier = std::sin (twoPi * glottalPhase);
        }
        // At the voice's own pitch the carrier follows the waveform it multiplies, so the product
        // leans to one side: its offset is blocked before it reaches the echo and the output. Once
        // the frames are used up the blocker settles faster, so the voice falls silent as soon.
        const double product = out * carrier * 0.55 * ring * (profile.ringHz > 0.0 ? 1.0 : 1.6);
        const bool settling = frameIndex >= (int64_t) frames.size();
        ringDcOutput = product - ringDcInput + (settling ? ringDcSettlingCoefficient : ringDcCoefficient) * ringDcOutput;
        ringDcInput = product;
        out = (1.0 - 0.55 * ring) * out + ringDcOutput;

        const auto lineLength = (int32_t) echoLine.size();
        int32_t delay = fixedEchoDelay;
        if (profile.pitchSyncEcho && f0 > 20.0)
        {
            double period = sampleRate / f0;
            // Halving keeps the delay inside the line and in step with the pitch: a period of 480
            // samples with a line of 400 becomes 240.
            while (period >= lineLength - 1)
                period *= 0.5;
            delay = std::max<int32_t> (1, (int32_t) std::lround (period));
        }
        int32_t read = echoWrite - delay;
        if (read < 0)
            read += lineLength;
        // The line is read before it is written, and stores the sum, so echoes repeat, each 0.55 *
        // ring times the last.
        out += echoLine[(size_t) read] * 0.55 * ring;
        echoLine[(size_t) echoWrite] = out;
        if (++echoWrite >= lineLength)
            echoWrite = 0;
    }

    // Noise joins after the ring and echo, keeping consonants clear of both; at full ring it drops
    // to 0.32 of its level.
    out += (1.0 - 0.68 * ring) * (gate * AF + burstLevel)
         * (band1 * noise1Gain + band2 * noise2Gain + high * broadbandGain) * 0.42;

    if (profile.crush)
    {
        crushPhase += crushIncrement;
        if (crushPhase >= 1.0)
        {
            crushPhase -= std::floor (crushPhase);
            // The held value is rounded to steps of 1/60, with a little noise added first to blur
            // the steps.
            crushHeld = std::round (out * 60.0 + nextRandom() * 0.5) / 60.0;
        }
        crushOutput += (crushHeld - crushOutput) * 0.35;
        return crushOutput;
    }

    return out;
}

void RobotVoice::renderBlock (float* buffer, int count) noexcept
{
    if (count <= 0)
        return;

    if (speechIsOver())
    {
        // Nothing plays or waits: pending controls would only act on a later, unrelated word.
        pendingEnd = pendingFinish = -1;
        // Output is added to the buffer, so returning early leaves what is already there
        // untouched.
        if (isSilent())
            return;
    }

    int j = 0;
    while (j < count)
    {
        applyDueControls (j);
        // Controls due at j take effect before its sample is rendered. The loop moves on only
        // through next, which therefore has to lie beyond j.
        const int next = nextQueueEvent (j, count);
        const double gain = profile.level;

        for (; j < next; ++j)
        {
            if (((j - updatePhase) & (updateInterval - 1)) == 0)
                updateParameters();
            buffer[j] += (float) (render() * gain);
        }
    }

    advanceQueue (count);
    // Carries the grid across blocks of any size: from phase 0, a block of 100 leaves 12, and 100
    // + 12 is again a multiple of 16. The second remainder keeps the result from 0 to 15.
    updatePhase = ((updatePhase - count) % updateInterval + updateInterval) % updateInterval;
}

} // namespace Plovis
