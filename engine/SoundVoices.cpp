/*
 * Turns a Sound filled in by startSound into samples, added to the output a chunk at a time.
 * renderSound plays the digital kinds itself, one digitalSample per step, and passes the kinds
 * from glass on to a loop compiled for that kind. Age, phases, filter states and envelopes live in
 * the Sound and its VoiceBuffer and carry over between chunks, while Phasors and sweep factors are
 * rebuilt from them when a chunk starts. For kinds with a buffer, setupNamedVoice must run before
 * the first render. A sound ends once its age reaches lengthSamples, by running out or because its
 * release has faded away.
 */
#include "engine/Phasor.h"
#include "engine/PolyBlep.h"
#include "engine/SoundEngine.h"
#include "engine/XorShift.h"

#include <algorithm>
#include <cmath>

// Synthesis of every sound kind: the eight digital sounds and the ten named voices.

namespace Plovis
{
namespace
{
    constexpr double twoPi = 6.283185307179586;

    double onePoleCoefficient (double hz, double sampleRate)
    {
        return 1.0 - std::exp (-twoPi * std::min (hz, 0.45 * sampleRate) / sampleRate);
    }

    // White noise through a one-pole low-pass keeps the variance a / (2 - a) of its input, so at a
    // higher rate the same cutoff passes less of it. This gain brings the filtered noise back to the
    // level it has at 44.1 kHz.
    double lowPassedNoiseGain (double hz, double sampleRate)
    {
        const auto variance = [hz] (double rate)
        {
            const double a = onePoleCoefficient (hz, rate);
            return a / (2.0 - a);
        };
        // For a cutoff of 5000 Hz at 96 kHz the variances are about 0.342 and 0.162, which makes a
        // gain of about 1.45. At 44.1 kHz it is 1.
        return std::sqrt (variance (44100.0) / variance (sampleRate));
    }

    double decayPerSample (double seconds, double sampleRate)
    {
        return std::exp (-1.0 / (seconds * sampleRate));
    }

    void rotate (double& re, double& im, double c, double s) noexcept
    {
        // The new real part waits in r because the next line still needs the old one. With c and s
        // the cosine and sine of the step, the length of the vector is kept.
        const double r = re * c - im * s;
        im = re * s + im * c;
        re = r;
    }

    double saw (double phase, double increment) noexcept
    {
        // A plain ramp from -1 to 1, with polyBlep smoothing the jump at the wrap to cut aliasing.
        // It needs the phase as it stands before this sample's increment is added.
        return 2.0 * phase - 1.0 - polyBlep (phase, increment);
    }

    /** min (1, j / attackSamples), dividing only while the attack lasts. */
    double attackRamp (int j, double attackSamples) noexcept
    {
        return j < attackSamples ? j / attackSamples : 1.0;
    }

    /** 2^x - 1 for |x| <= 0.02, by its series to the seventh power: as exact as pow in double precision. */
    double exp2MinusOne (double x) noexcept
    {
        const double y = x * 0.6931471805599453;
        // The terms are 1/n! of y = x ln 2, nested so that no power is computed. The constant 1 is
        // left out, so the result is the relative change in pitch itself.
        return y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0 + y * (1.0 / 120.0 + y * (1.0 / 720.0 + y / 5040.0))))));
    }

    /** 0.4 sin θ + 0.2 sin (2θ + 0.6) + 0.1 sin (3θ + 1.1), from the sine and cosine of θ. */
    double humHarmonics (double s1, double c1) noexcept
    {
        // The double and triple angle identities give the upper harmonics without further sine
        // calls.
        const double s2 = 2.0 * s1 * c1, c2 = c1 * c1 - s1 * s1;
        const double s3 = s1 * (3.0 - 4.0 * s1 * s1), c3 = c1 * (4.0 * c1 * c1 - 3.0);
        constexpr double cos06 = 0.8253356149096783, sin06 = 0.5646424733950354; // of 0.6
        constexpr double cos11 = 0.4535961214255773, sin11 = 0.8912073600614354; // of 1.1
        return 0.4 * s1 + 0.2 * (s2 * cos06 + c2 * sin06) + 0.1 * (s3 * cos11 + c3 * sin11);
    }
} // namespace

// Adds samples first to n - 1 of one sound to the output and moves its age on by as many. The
// digital kinds share one envelope here; their waveforms come from digitalSample.
void SoundEngine::renderSound (Sound& s, float* left, float* right, int first, int n)
{
    if (s.kind >= SoundKind::glass)
    {
        renderNamedVoice (s, left, right, first, n);
        return;
    }

    // An attack of 1.5 ms, 72 samples at 48 kHz, so that a waveform starting away from zero does
    // not click.
    const int attack = (int) std::floor (0.0015 * sampleRate + 0.5);
    const double length = (double) s.lengthSamples;

    // What would cost an exponential or a sine per sample, carried through the chunk instead: the
    // chirp's modulator (its phases advance before they sound) and the decay of its index, and the
    // pitch sweep of "fall" (4^(1 - j/N)) and "rise" (4^(j/N)).
    const bool chirp = s.kind == SoundKind::chirp;
    const double modulatorIncrement = chirp ? 3.01 * s.frequency / sampleRate : 0.0;
    const bool falls = s.kind == SoundKind::fall, sweeps = falls || s.kind == SoundKind::rise;
    // Starting values come from the stored age and phase2, so rounding from the repeated
    // multiplications lasts no longer than one chunk. The modulator starts one increment ahead
    // because digitalSample moves the carrier before it sounds.
    DigitalChunk chunk { chirp ? Phasor (twoPi * (s.phase2 + modulatorIncrement), twoPi * modulatorIncrement) : Phasor(),
                         chirp ? std::exp (-s.age / (0.035 * sampleRate)) : 0.0,
                         chirp ? std::exp (-1.0 / (0.035 * sampleRate)) : 0.0,
                         sweeps ? std::pow (4.0, falls ? 1.0 - s.age / length : s.age / length) : 1.0,
                         sweeps ? std::pow (4.0, (falls ? -1.0 : 1.0) / length) : 1.0 };

    for (int i = first; i < n && s.age < s.lengthSamples; ++i)
    {
        if (s.releaseAt >= 0 && now + i >= s.releaseAt)
        {
            // A coefficient above 0 is the fast fade set by cutSounds; otherwise the default
            // release applies.
            s.releaseGain *= s.releaseCoefficient > 0.0 ? s.releaseCoefficient : defaultRelease;
            if (s.releaseGain < 0.0001)
            {
                // Setting the age to the full length is what makes render remove the sound and
                // return any buffer it holds.
                s.age = s.lengthSamples;
                break;
            }
        }

        const int j = s.age;
        const double fall = 1.0 - j / length;
        // The cube makes the fall steep at first: halfway through, the envelope is at 0.125, about
        // 18 dB down.
        double envelope = fall * fall * fall;
        if (j < attack)
            envelope *= (double) j / attack;

        const double x = digitalSample (s, chunk) * envelope * s.gain * s.releaseGain;
        left[i] += (float) (x * s.gainLeft);
        right[i] += (float) (x * s.gainRight);
        ++s.age;
    }
}

// Returns one raw sample and moves the sound's phases and the chunk's carried values on by one
// step. It must be called once per sample, in order; envelope, gain and release are left to the
// caller.
double SoundEngine::digitalSample (Sound& s, DigitalChunk& chunk)
{
    const double sr = sampleRate;
    const double f = s.frequency;
    const int j = s.age;

    switch (s.kind)
    {
        case SoundKind::warble:
        {
            // Switches 22 times a second between f and 1.5 f, a fifth higher, starting on f. At 48
            // kHz one stretch lasts about 2182 samples.
            const bool up = ((int) std::floor (22.0 * j / sr)) % 2 == 1;
            s.phase = wrapPhase (s.phase + (up ? 1.5 * f : f) / sr);
            return s.phase < 0.5 ? 0.4 : -0.4;
        }
        case SoundKind::tick:
        {
            const double c = s.noiseCoefficient;
            // A two-state resonant filter fed with noise. The low state is updated first and the
            // band state then uses the new value, an order its stability limit depends on. The
            // 0.08 is the damping: a smaller value rings longer.
            s.noiseLow += c * s.noiseBand;
            s.noiseBand += (2.0 * xorshiftUniform (*random) - 1.0 - s.noiseLow - 0.08 * s.noiseBand) * c;
            return s.noiseBand * s.noiseGain;
        }
        case SoundKind::blip:
            s.phase = wrapPhase (s.phase + f / sr);
            // A quarter of the period at 0.6 and three quarters at -0.2 average to zero, so the
            // pulse carries no DC.
            return s.phase < 0.25 ? 0.6 : -0.2;
        case SoundKind::beep:
            // The pitch starts about 1.34 times too high and settles with a time constant of 6 ms.
            s.phase = wrapPhase (s.phase + std::pow (2.0, 0.42 * std::exp (-j / (0.006 * sr))) * f / sr);
            // A triangle: 0.7 at phase 0, -0.7 at phase 0.5.
            return 0.7 * (4.0 * std::abs (s.phase - 0.5) - 1.0);
        case SoundKind::chirp:
        {
            s.phase = wrapPhase (s.phase + f / sr);
            // phase2 is moved on beside the Phasor because the next chunk builds its modulator
            // from it.
            s.phase2 = wrapPhase (s.phase2 + 3.01 * f / sr);
            const double x = 0.5 * std::sin (twoPi * s.phase + 4.0 * chunk.index * chunk.modulator.sine());
            chunk.modulator.advance();
            chunk.index *= chunk.indexDecay;
            return x;
        }
        case SoundKind::fall:
            // Starts at four times f and ends near f: a 440 Hz sound sweeps from 1760 Hz down. The
            // cap applies to the swept pitch, as startSound limits f alone.
            s.phase = wrapPhase (s.phase + std::min (0.45 * sr, chunk.sweep * f) / sr);
            chunk.sweep *= chunk.sweepStep;
            return 0.6 * std::sin (twoPi * s.phase);
        case SoundKind::staticNoise:
            // Draws a new level 2 f times a second and holds it in between.
            s.holdPhase += 2.0 * f / sr;
            if (s.holdPhase >= 1.0)
            {
                s.holdPhase -= std::floor (s.holdPhase);
                // For a draw u in 0..1 the floor gives -1 below 0.25, 0 up to 0.75 and 1 from
                // there on, so the levels are -0.45, 0 and 0.45.
                s.heldValue = 0.45 * std::floor (2.0 * xorshiftUniform (*random) - 0.5);
            }
            return s.heldValue;
        case SoundKind::rise:
            // The same sweep turned round and halved: from f / 2 up to nearly 2 f, so 440 Hz runs
            // from 220 Hz towards 880 Hz.
            s.phase = wrapPhase (s.phase + std::min (0.45 * sr, chunk.sweep * f / 2.0) / sr);
            chunk.sweep *= chunk.sweepStep;
            return 0.6 * std::sin (twoPi * s.phase);
        default:
            return 0.0;
    }
}

//==============================================================================
// One loop per kind: each is compiled on its own, without the per-sample choice of kind and
// without the state the other kinds carry through the loop.
template <int32_t kind>
void SoundEngine::renderNamedVoiceOf (Sound& s, float* left, float* right, int first, int n)
{
    const double sr = sampleRate;
    const double f = s.frequency;
    const double v = s.velocity;
    const double l = s.level;
    const double increment = f / sr;
    // The last 30 ms, 1440 samples at 48 kHz, fade out in a straight line.
    const int endFade = (int) std::floor (0.03 * sr + 0.5);
    // Stays null for kinds without a buffer; the piano, music box and harp cases dereference it
    // unchecked.
    VoiceBuffer* buffer = s.bufferIndex >= 0 ? &voiceBuffers[(size_t) s.bufferIndex] : nullptr;
    // The hum's 3.8 Hz vibrato, sin (2π × 3.8 × age / sr), by rotation from this chunk's first sample.
    const bool hum = kind == SoundKind::hum;
    const double vibratoStep = twoPi * 3.8 / sr;
    Phasor vibrato = hum ? Phasor (vibratoStep * s.age, vibratoStep) : Phasor();
    // The main sine, sin (2π × phase), of "Soft", "Warm" (its sub-octave), "Hum" (whose vibrato
    // only bends each step a little) and the clean sine of the bass voices, likewise.
    const bool sine = hum || kind == SoundKind::soft || kind == SoundKind::warm
                   || kind == SoundKind::sawBass || kind == SoundKind::metalBass;
    // Must equal the step by which the warm case moves s.phase, since the next chunk restarts the
    // sine from that phase.
    const double sineIncrement = kind == SoundKind::warm ? f / (2.0 * sr) : increment;
    Phasor mainSine = sine ? Phasor (twoPi * s.phase, twoPi * sineIncrement) : Phasor();

    for (int i = first; i < n && s.age < s.lengthSamples; ++i)
    {
        const int j = s.age;
        // Filter cutoffs are worked out on one sample in 16 to save exponentials. Counting by age,
        // not by position in the chunk, puts the updates at the same places however the chunks
        // fall, and sets them on the first sample.
        const bool refresh = (j % 16) == 0;
        double x = 0.0, clean = 0.0, e = 1.0;

        switch (kind)
        {
            case SoundKind::glass:
            {
                for (size_t p = 0; p < 4; ++p)
                {
                    x += s.glassAmplitude[p] * s.glassEnvelope[p] * s.glassImaginary[p];
                    rotate (s.glassReal[p], s.glassImaginary[p], s.glassCos[p], s.glassSin[p]);
                    s.glassEnvelope[p] *= s.glassDecay[p];
                }
                // The beating partner follows the envelope of the first partial, so both die away
                // together.
                x += 0.18 * s.glassEnvelope[0] * s.beatImaginary;
                rotate (s.beatReal, s.beatImaginary, s.beatCos, s.beatSin);

                s.noiseState += (noise() - s.noiseState) * s.noiseLowPass;
                // The envelope is squared, so the strike noise dies twice as fast as filterDecay
                // alone says: 6 ms in place of 12.
                x += 0.25 * s.filterEnvelope * s.filterEnvelope * s.noiseState;
                s.filterEnvelope *= s.filterDecay;
                e = attackRamp (j, 96.0);
                break;
            }
            case SoundKind::pluck:
            {
                const double raw = 0.4 * saw (s.phase, increment);
                s.phase = wrapPhase (s.phase + increment);
                if (refresh)
                {
                    // With velocity, level and envelope at 1 the cutoff is 11.5 f, 2530 Hz for a
                    // 220 Hz note, and it sinks towards 1.5 f.
                    const double cutoff = std::min ({ 9000.0, (s.filterEnvelope * 10.0 * v * l + 1.5) * f, 0.45 * sr });
                    s.smoothing = 1.0 - std::exp (-twoPi * cutoff / sr);
                }
                // Three one-pole stages in a row, each fed by the one before, for a slope of about
                // 18 dB per octave.
                s.filter1 += (raw - s.filter1) * s.smoothing;
                s.filter2 += (s.filter1 - s.filter2) * s.smoothing;
                s.filter3 += (s.filter2 - s.filter3) * s.smoothing;
                x = s.filter3;
                e = attackRamp (j, 96.0) * s.amplitudeEnvelope;
                break;
            }
            case SoundKind::warm:
            {
                // The outer two saws are tuned 8 cents below and above the note.
                const double i1 = f * 0.99539 / sr, i2 = increment, i3 = f * 1.00463 / sr;
                const double y = 0.3 * mainSine.sine()
                               + 0.16 * (saw (s.sawPhase1, i1) + saw (s.sawPhase2, i2) + saw (s.sawPhase3, i3));
                s.phase = wrapPhase (s.phase + f / (2.0 * sr));
                mainSine.advance();
                s.sawPhase1 = wrapPhase (s.sawPhase1 + i1);
                s.sawPhase2 = wrapPhase (s.sawPhase2 + i2);
                s.sawPhase3 = wrapPhase (s.sawPhase3 + i3);
                if (refresh)
                {
                    // At full velocity, level and envelope a 220 Hz note gets 7.2 f, 1584 Hz. The
                    // floor of 250 Hz keeps very low notes audible.
                    const double cutoff = std::min (std::clamp ((s.filterEnvelope * 5.0 * l * (0.6 * v + 0.4) + 2.2) * f, 250.0, 5000.0), 0.45 * sr);
                    s.smoothing = 1.0 - std::exp (-twoPi * cutoff / sr);
                }
                s.filter1 += (y - s.filter1) * s.smoothing;
                s.filter2 += (s.filter1 - s.filter2) * s.smoothing;
                x = s.filter2;
                e = attackRamp (j, 0.02 * sr) * s.amplitudeEnvelope;
                break;
            }
            case SoundKind::soft:
                // 2 sin θ cos θ is sin 2θ, so this is the fundamental with 12 percent of its
                // octave.
                x = 0.5 * (mainSine.sine() + 0.12 * 2.0 * mainSine.sine() * mainSine.cosine());
                s.phase = wrapPhase (s.phase + increment);
                mainSine.advance();
                e = attackRamp (j, 0.05 * sr) * s.amplitudeEnvelope;
                break;
            case SoundKind::feltPiano:
            case SoundKind::musicBox:
            {
                auto& b = *buffer;
                for (size_t p = 0; p < (size_t) b.partialCount; ++p)
                {
                    // The partials start at their peak, because addPartial sets the imaginary part
                    // to 1. The 48-sample attack below takes away the click this would make.
                    x += (b.fastEnvelope[p] + b.slowEnvelope[p]) * b.imaginary[p];
                    rotate (b.real[p], b.imaginary[p], b.rotationCos[p], b.rotationSin[p]);
                    b.fastEnvelope[p] *= b.fastDecay[p];
                    b.slowEnvelope[p] *= b.slowDecay[p];
                }
                // Once the hammer noise is inaudible it is skipped, and no more random numbers are
                // drawn for it.
                if (b.burstAmplitude > 0.00001)
                {
                    b.burstState1 += (noise() - b.burstState1) * b.burstLowPass;
                    b.burstState2 += (b.burstState1 - b.burstState2) * b.burstLowPass;
                    x += b.burstState2 * b.burstAmplitude;
                    b.burstAmplitude *= b.burstDecay;
                }
                if (kind == SoundKind::feltPiano)
                {
                    if (refresh)
                    {
                        // A hard 220 Hz note opens at 23 f, 5060 Hz, and closes towards 55 percent
                        // of that as the envelope falls.
                        const double cutoff = std::min (std::clamp ((18.0 * v * l + 5.0) * f * (0.45 * s.filterEnvelope + 0.55), 900.0, 14000.0), 0.45 * sr);
                        s.smoothing = 1.0 - std::exp (-twoPi * cutoff / sr);
                    }
                    s.filter1 += (x - s.filter1) * s.smoothing;
                    s.filter2 += (s.filter1 - s.filter2) * s.smoothing;
                    x = s.filter2;
                }
                e = attackRamp (j, 48.0);
                break;
            }
            case SoundKind::harp:
            {
                auto& b = *buffer;
                double excitation = 0.0;
                const bool excited = b.excitationCount > 0;
                if (excited)
                {
                    --b.excitationCount;
                    // The burst is low-passed noise fed into the string loop for one period; after
                    // that the loop rings by itself.
                    b.burstState1 += (noise() * b.excitationNoiseGain - b.burstState1) * b.excitationLowPass;
                    excitation = (0.5 * v + 0.5) * 0.9 * b.burstState1;
                    b.excitationSum += excitation;
                }

                // stringDelay whole samples, then the allpass for the fraction.
                const int stringLength = (int) b.stringLine.size();
                // tuneString keeps stringDelay at 1 or more, so this slot was filled by an earlier
                // sample and not by the write below.
                int newer = b.writeIndex - (int) b.stringDelay;
                if (newer < 0)
                    newer += stringLength;
                const int older = newer > 0 ? newer - 1 : stringLength - 1;
                // A first-order allpass over two neighbouring samples. It delays by a fraction of
                // a sample without changing the loudness of any frequency, so tuning does not
                // alter the decay.
                const double read = b.tuningCoefficient * (b.stringLine[(size_t) newer] - b.tuningState)
                                  + b.stringLine[(size_t) older];
                b.tuningState = read;

                // The low-pass in the loop makes high harmonics die sooner than low ones, and
                // loopGain sets the rest of the decay.
                b.loopState += (read - b.loopState) * b.loopSmoothing;
                const double written = b.loopState * b.loopGain + excitation;
                b.stringLine[(size_t) b.writeIndex] = (float) written;
                if (++b.writeIndex == stringLength)
                    b.writeIndex = 0;

                // The burst's random offset would ring in the loop as DC long after the note:
                // once the burst is in the string, its mean comes out of it.
                if (excited && b.excitationCount == 0)
                    removeBurstOffset (b);
                // No attack ramp is applied: the burst starts the note, and e stays at 1 until the
                // end fade.
                x = 0.7 * written;
                break;
            }
            case SoundKind::hum:
            {
                s.noiseState += (noise() - s.noiseState) * s.noiseLowPass;
                const double y = humHarmonics (mainSine.sine(), mainSine.cosine()) + 0.12 * s.noiseState;
                // A swing of 0.012 octaves, about 14 cents each way, within the range exp2MinusOne
                // is made for.
                const double bend = exp2MinusOne (0.012 * vibrato.sine());
                s.phase = wrapPhase (s.phase + increment * (1.0 + bend));
                // The sine gets the same extra step as s.phase, or the two would drift apart and
                // jump at the next chunk.
                mainSine.advance (twoPi * increment * bend);
                vibrato.advance();
                s.filter1 += (y - s.filter1) * s.smoothing;
                s.filter2 += (s.filter1 - s.filter2) * s.smoothing;
                x = s.filter2;
                e = attackRamp (j, 0.03 * sr) * s.amplitudeEnvelope;
                break;
            }
            case SoundKind::sawBass:
            {
                // Two saws 6 cents below and above the note, which beat slowly against each other.
                const double i1 = f * 0.99654 / sr, i2 = f * 1.00347 / sr;
                const double input = 0.9 * (saw (s.sawPhase1, i1) + saw (s.sawPhase2, i2));
                s.sawPhase1 = wrapPhase (s.sawPhase1 + i1);
                s.sawPhase2 = wrapPhase (s.sawPhase2 + i2);
                if (refresh)
                {
                    // A full-strength 55 Hz note opens at 24 f, 1320 Hz, and closes towards 110
                    // Hz. The limit of 0.4 of the sample rate keeps the tangent finite.
                    const double cutoff = std::clamp ((s.filterEnvelope * 22.0 * v * l + 2.0) * f, 40.0, 0.4 * sr);
                    s.smoothing = std::tan (3.141592653589793 * cutoff / sr);
                }
                const double k = s.smoothing;
                // A state-variable low-pass whose high-pass output h is solved from this sample's
                // input, so it needs no delay in its feedback. The 0.45 is the damping, a
                // resonance of about 2.2; smoothing holds the tangent here, not a one-pole step.
                const double h = (input - (0.45 + k) * s.filter1 - s.filter2) / (1.0 + (0.45 + k) * k);
                const double bp = k * h + s.filter1;
                const double lp = k * bp + s.filter2;
                // Both states are updated after h, bp and lp are known, as all three use the old
                // values.
                s.filter1 = k * h + bp;
                s.filter2 = k * bp + lp;
                x = lp;
                clean = 0.4 * mainSine.sine();
                s.phase = wrapPhase (s.phase + increment);
                mainSine.advance();
                // The decaying part covers 45 percent of the level; the other 55 percent holds
                // until the end fade or a release.
                e = (0.45 * s.amplitudeEnvelope + 0.55) * attackRamp (j, 0.003 * sr);
                break;
            }
            case SoundKind::metalBass:
            {
                // The modulator feeds its own last output back into its phase, which enriches its
                // spectrum. filter3 holds that output, as this kind has no filter.
                const double m = std::sin (twoPi * s.phase2 + 0.6 * s.filter3);
                s.filter3 = m;
                // At full velocity and level the modulation depth falls from 7 to 2 radians, so
                // the tone starts bright and darkens.
                x = 1.65 * std::sin ((s.filterEnvelope * 5.0 * v * l + 2.0) * m + twoPi * s.phase);
                clean = 0.4 * mainSine.sine();
                s.phase = wrapPhase (s.phase + increment);
                mainSine.advance();
                s.phase2 = wrapPhase (s.phase2 + increment);
                e = (0.45 * s.amplitudeEnvelope + 0.55) * attackRamp (j, 0.002 * sr);
                break;
            }
            default:
                break;
        }

        // The glass case has already taken its step; a second one here would double the speed of
        // its noise decay.
        if (kind != SoundKind::glass)
            s.filterEnvelope *= s.filterDecay;
        s.amplitudeEnvelope *= s.amplitudeDecay;

        // A sound shorter than the fade starts partway down it: 480 samples against 1440 begin at
        // a third of the level.
        if (s.lengthSamples - j <= endFade)
            e *= (double) (s.lengthSamples - j) / endFade;

        if (s.releaseAt >= 0 && now + i >= s.releaseAt)
        {
            s.releaseGain *= s.releaseCoefficient > 0.0 ? s.releaseCoefficient : defaultRelease;
            if (s.releaseGain < 0.0001)
            {
                s.age = s.lengthSamples;
                break;
            }
        }

        const double out = x * e * s.gain * s.releaseGain;
        left[i] += (float) (out * s.gainLeft);
        right[i] += (float) (out * s.gainRight);

        // The bass voices' sine bypasses the effects; it follows the sound's fade like the rest of it.
        if (clean != 0.0)
            cleanBus[(size_t) i] += (float) (clean * e * s.gain * s.releaseGain);

        ++s.age;
    }
}

void SoundEngine::renderNamedVoice (Sound& s, float* left, float* right, int first, int n)
{
    // Turns the kind known at run time into the template argument. A named kind without a line
    // here would not only be silent: its age would stand still, so render would not remove it.
    switch (s.kind)
    {
        case SoundKind::glass:     renderNamedVoiceOf<SoundKind::glass> (s, left, right, first, n); break;
        case SoundKind::pluck:     renderNamedVoiceOf<SoundKind::pluck> (s, left, right, first, n); break;
        case SoundKind::warm:      renderNamedVoiceOf<SoundKind::warm> (s, left, right, first, n); break;
        case SoundKind::soft:      renderNamedVoiceOf<SoundKind::soft> (s, left, right, first, n); break;
        case SoundKind::feltPiano: renderNamedVoiceOf<SoundKind::feltPiano> (s, left, right, first, n); break;
        case SoundKind::musicBox:  renderNamedVoiceOf<SoundKind::musicBox> (s, left, right, first, n); break;
        case SoundKind::harp:      renderNamedVoiceOf<SoundKind::harp> (s, left, right, first, n); break;
        case SoundKind::hum:       renderNamedVoiceOf<SoundKind::hum> (s, left, right, first, n); break;
        case SoundKind::sawBass:   renderNamedVoiceOf<SoundKind::sawBass> (s, left, right, first, n); break;
        case SoundKind::metalBass: renderNamedVoiceOf<SoundKind::metalBass> (s, left, right, first, n); break;
        default:                   break;
    }
}

//==============================================================================
void SoundEngine::addPartial (VoiceBuffer& b, double f, double amplitude, double seconds, double fastShare)
{
    // Partials too high to render or beyond the table are dropped without notice, so callers may
    // ask for any multiple of the pitch.
    if (b.partialCount >= VoiceBuffer::maxPartials || f >= std::min (15000.0, 0.45 * sampleRate))
        return;

    const auto p = (size_t) b.partialCount++;
    b.real[p] = 0.0;
    b.imaginary[p] = 1.0;
    b.rotationCos[p] = std::cos (twoPi * f / sampleRate);
    b.rotationSin[p] = std::sin (twoPi * f / sampleRate);
    // The amplitude is split between two decays, the fast one taking 22 percent of the slow one's
    // time: a quick drop after the strike, then a long tail.
    b.fastEnvelope[p] = amplitude * fastShare;
    b.slowEnvelope[p] = amplitude * (1.0 - fastShare);
    b.fastDecay[p] = decayPerSample (0.22 * seconds, sampleRate);
    b.slowDecay[p] = decayPerSample (seconds, sampleRate);
}

void SoundEngine::removeBurstOffset (VoiceBuffer& b) noexcept
{
    if (b.excitationLength <= 0)
        return;

    // A burst longer than the line (a very low string) has its last stretch in it.
    const auto mean = (float) (b.excitationSum / b.excitationLength);
    const int stringLength = (int) b.stringLine.size();
    // writeIndex already points past the last sample written, so k = 1 is the newest. Adding
    // stringLength before the remainder keeps the index from going negative.
    for (int k = 1; k <= std::min (b.excitationLength, stringLength); ++k)
        b.stringLine[(size_t) ((b.writeIndex - k + stringLength) % stringLength)] -= mean;
}

// Splits the loss per period between the low-pass and loopGain, then splits the delay of one
// period between the low-pass, whole samples and an allpass. The delay comes last because it
// depends on the smoothing chosen.
void SoundEngine::tuneString (VoiceBuffer& b, double frequency, double ringSeconds) const
{
    const double sr = sampleRate;
    const double w = twoPi * frequency / sr;
    const double cosW = std::cos (w);

    // What one pass around the loop may keep of the fundamental for it to fall 60 dB in ringSeconds.
    const double perPass = std::pow (0.001, 1.0 / (ringSeconds * frequency));

    // The gain squared at the fundamental of the loop's one-pole low-pass, s += (read - s) × a.
    const auto smoothingPower = [cosW] (double a)
    {
        const double feedback = 1.0 - a;
        return a * a / (1.0 - 2.0 * feedback * cosW + feedback * feedback);
    };

    // The same smoothing at every rate (0.5 at 48 kHz), opened where it alone would take more than
    // half of the pass's loss, so that the loop gain that makes up the rest stays below 1.
    double smoothing = 1.0 - std::pow (0.5, 48000.0 / sr);
    // Power is compared with perPass itself, not its square, which is what puts the limit at half
    // the loss in dB. The test for perPass below 1 also keeps q off zero.
    if (smoothingPower (smoothing) < perPass && perPass < 1.0)
    {
        // The a at which smoothingPower (a) = perPass, from its quadratic in 1 - a.
        const double p = 1.0 - perPass * cosW, q = 1.0 - perPass;
        // The two roots are reciprocals of each other; the minus sign picks the one not above 1,
        // which gives a stable filter. The max guards the square root against rounding below zero.
        smoothing = 1.0 - (p - std::sqrt (std::max (0.0, p * p - q * q))) / q;
    }

    b.loopSmoothing = smoothing;
    b.loopGain = perPass / std::sqrt (smoothingPower (smoothing));

    // The whole loop is one period at the fundamental: the low-pass's phase delay there, whole
    // samples, and an allpass for the fraction left (kept within 0.5..1.5, where it is flattest).
    const double feedback = 1.0 - smoothing;
    const double smoothingDelay = std::atan2 (feedback * std::sin (w), 1.0 - feedback * cosW) / w;
    const double longest = (double) b.stringLine.size() - VoiceBuffer::stringHeadroom;
    const double rest = std::clamp (sr / frequency - smoothingDelay, 1.5, longest);
    // A rest of 100.3 samples becomes 99 whole and 1.3 for the allpass, with a coefficient of
    // about -0.13; 100.7 becomes 100 and 0.7, with about 0.18.
    const double whole = std::floor (rest - 0.5);
    const double fraction = rest - whole;
    b.stringDelay = whole;
    b.tuningCoefficient = (1.0 - fraction) / (1.0 + fraction);
}

// Prepares a buffer taken from the free list, and the Sound fields that go with it, for one note.
// d stretches or shortens the ringing times.
void SoundEngine::setupNamedVoice (Sound& s, VoiceBuffer& b, double d)
{
    const double sr = sampleRate;
    const double t = s.frequency;
    // The pitch as a fractional key number, 69 at 440 Hz and 57 at 220 Hz, which the decay times
    // below are scaled by.
    const double note = 12.0 * std::log2 (t / 440.0) + 69.0;
    // Velocity counts in full, level only in part: a level of 0.55 still leaves 0.82 of the
    // strike.
    const double strike = (0.4 * s.level + 0.6) * s.velocity;

    // A reused buffer still holds its last note, and the loops read these fields without knowing
    // which kind filled them.
    b.partialCount = 0;
    b.burstAmplitude = b.burstState1 = b.burstState2 = 0.0;
    b.burstLowPass = b.burstDecay = 0.0;

    switch (s.kind)
    {
        case SoundKind::feltPiano:
        {
            // The stiffness of the string, which doubles every 18 semitones.
            const double inharmonicity = std::clamp (std::pow (2.0, (note - 60.0) / 18.0) * 0.00025, 0.00004, 0.004);
            // A harder strike damps the upper partials less: 0.24 per partial at full strike, 0.62
            // at none.
            const double damping = std::max (0.1, 0.62 - 0.38 * strike);
            // 7.5 s at key 48, halved for every 16 semitones up and held within 0.9 to 14 s before
            // d is applied.
            const double time = d * std::clamp (std::pow (2.0, -(note - 48.0) / 16.0) * 7.5, 0.9, 14.0);
            const double limit = std::min (15000.0, 0.45 * sr);

            for (int i = 1; i <= 8; ++i)
            {
                // Stiffness pushes partials sharp, the more so the higher they are: at key 60 the
                // eighth lies about 0.8 percent above 8 t. As they rise steadily, the first beyond
                // the limit ends the loop.
                const double fi = i * std::sqrt (1.0 + inharmonicity * i * i) * t;
                if (b.partialCount >= VoiceBuffer::maxPartials || fi >= limit)
                    break;

                const double ai = std::exp ((1 - i) * damping) * std::pow ((double) i, -1.05);
                // The first partial keeps the full time, the second gets it divided by 1.4, and
                // higher ones still less.
                const double ti = time / (0.4 * std::pow ((double) (i - 1), 1.3) + 1.0);
                addPartial (b, fi, ai, ti, i == 1 ? 0.55 : 0.7);

                if (i <= 2)
                    addPartial (b, (1.0 + 0.00045 * i) * fi, 0.55 * ai, 1.1 * ti, 0.6);
            }

            b.burstAmplitude = (0.65 * strike + 0.35) * 0.12;
            b.burstLowPass = 1.0 - std::exp (-twoPi * std::min ({ 600.0 + 2200.0 * strike, 6000.0, 0.45 * sr }) / sr);
            b.burstDecay = decayPerSample (0.012, sr);
            s.filterEnvelope = 1.0;
            s.filterDecay = decayPerSample (1.2, sr);
            s.smoothing = onePoleCoefficient (9000.0, sr);
            break;
        }
        case SoundKind::musicBox:
        {
            const double time = d * std::clamp (std::pow (2.0, (note - 72.0) / -24.0) * 3.2, 1.0, 6.0);
            // Scales the two high partials alone, so a soft strike sounds duller and not just
            // quieter.
            const double brightness = std::min (1.0, 0.55 * strike + 0.45);
            addPartial (b, t, 0.62, time, 0.3);
            addPartial (b, 2.0 * t, 0.08, 0.6 * time, 0.3);
            addPartial (b, 6.27 * t, 0.22 * brightness, 0.16 * time, 0.2);
            // From about 855 Hz up this partial passes 15 kHz and addPartial leaves it out.
            addPartial (b, 17.55 * t, 0.07 * brightness, 0.04 * time, 0.0);
            b.burstAmplitude = (0.6 * strike + 0.4) * 0.05;
            b.burstLowPass = onePoleCoefficient (7000.0, sr);
            b.burstDecay = decayPerSample (0.003, sr);
            break;
        }
        case SoundKind::harp:
        {
            // Emptied first, or the string would go on sounding the last note played in this
            // buffer.
            std::fill (b.stringLine.begin(), b.stringLine.end(), 0.0f);
            b.writeIndex = 0;
            b.loopState = b.tuningState = 0.0;
            // One period of noise, 436 samples for 110 Hz at 48 kHz. The count runs down while the
            // length stays for removeBurstOffset to average over.
            b.excitationCount = b.excitationLength = (int32_t) (sr / t);
            b.excitationSum = 0.0;
            // A harder strike lets more high frequencies into the burst, from 2.5 t up to 10.5 t.
            const double burstCutoff = std::clamp ((8.0 * strike + 2.5) * t, 300.0, 12000.0);
            b.excitationLowPass = onePoleCoefficient (burstCutoff, sr);
            b.excitationNoiseGain = lowPassedNoiseGain (burstCutoff, sr);
            const double ringSeconds = d * std::clamp (std::pow (2.0, -(note - 48.0) / 16.0) * 6.5, 0.9, 11.0);
            tuneString (b, t, ringSeconds);
            break;
        }
        case SoundKind::hum:
            // Hum writes to the Sound alone. Both filters follow the pitch up to a ceiling: the
            // tone's reaches its 1800 Hz at a 300 Hz note.
            s.amplitudeDecay = decayPerSample (d * 0.5, sr);
            s.noiseLowPass = onePoleCoefficient (std::min (3.0 * t, 6000.0), sr);
            s.smoothing = onePoleCoefficient (std::min (6.0 * t, 1800.0), sr);
            break;
        default:
            break;
    }
}

} // namespace Plovis
