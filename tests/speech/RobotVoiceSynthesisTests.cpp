/*
 * Renders short phoneme utterances through a robot voice and measures pitch, formants, noise
 * bands, envelopes, glides and decay. The usual path is to fill in a Say, queue it, render some
 * seconds and measure a stretch away from the onset. Other tests write the voice's fields directly
 * and step it one sample at a time, reading its state after each step. No voice is shared between
 * tests, so the order of calls within a test decides what it measures.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

using namespace VoiceTest;

namespace
{
    // The held vowel sounds for as long as it is rendered, so a test can measure late in the
    // signal without meeting the release. Each call builds a new voice, so equal arguments start
    // from equal state.
    std::vector<float> sing (const char* text, double pitch, const RobotProfile& profile, double seconds)
    {
        juce::ScopedNoDenormals noDenormals;
        auto voice = makeVoice();
        Say say;
        say.pitch = pitch;
        say.profile = profile;
        say.hold = true;
        queue (*voice, phonemes (text), say);
        return render (*voice, seconds);
    }

    /** Frequencies of the local maxima of the harmonic amplitudes between lowHz and highHz. */
    std::vector<double> harmonicPeaks (const std::vector<float>& x, int64_t from, int64_t to, double f0,
                                       double lowHz, double highHz)
    {
        // amplitude[k] belongs to harmonic k + 1. The loop runs past highHz so that the last
        // harmonic in the band still has a right-hand neighbour to be compared with.
        std::vector<double> amplitude;
        for (double hz = f0; hz < highHz + 2.0 * f0; hz += f0)
            amplitude.push_back (magnitudeAt (x, from, to, hz));

        std::vector<double> peaks;
        for (size_t k = 1; k + 1 < amplitude.size(); ++k)
        {
            const double hz = (double) (k + 1) * f0;
            // The fundamental is never reported, as it has no left-hand neighbour. The comparison
            // is strict on the left and loose on the right, so two equal neighbours count as one
            // peak, at the lower of them.
            if (hz >= lowHz && hz <= highHz && amplitude[k] > amplitude[k - 1] && amplitude[k] >= amplitude[k + 1])
                peaks.push_back (hz);
        }
        return peaks;
    }

    bool hasPeakNear (const std::vector<double>& peaks, double hz, double tolerance)
    {
        for (const auto p : peaks)
            if (std::abs (p - hz) <= tolerance)
                return true;
        return false;
    }

    double bandEnergy (const std::vector<float>& x, int64_t from, int64_t to, double lowHz, double highHz)
    {
        std::vector<double> frequencies;
        // The spectrum is sampled every 250 Hz rather than integrated, so the sum is meaningful
        // only against another signal over the same band. From 6000 to 12000 Hz that makes 25
        // points.
        for (double hz = lowHz; hz <= highHz; hz += 250.0)
            frequencies.push_back (hz);
        double sum = 0.0;
        for (const auto p : powerSpectrum (x, from, to, frequencies))
            sum += p;
        return sum;
    }
}

//==============================================================================
TEST (RobotVoiceSound, SungVowelHasTheRequestedFundamental)
{
    for (const int shape : { 0, 1 })
        for (const double pitch : { 82.41, 110.0, 220.0, 392.0 })
        {
            RobotProfile profile;
            profile.sourceShape = shape;
            const auto out = sing ("AA1", pitch, profile, 0.8);
            // The 0.4 s measured is far longer than 20 ms, the longest period fundamental() tries
            // by default. The tolerance of 0.5 % is 0.55 Hz at 110 Hz.
            const double f0 = fundamental (out, samples (0.3), samples (0.7));
            EXPECT_NEAR (f0, pitch, pitch * 0.005) << "shape " << shape;
        }
}

TEST (RobotVoiceSound, SteadyVowelsPeakAtTheirFormants)
{
    struct Vowel { const char* text; double f1, f2, f3; };
    for (const double scale : { 1.0, 0.78 })
        for (const auto& v : { Vowel { "IY1", 260, 2350, 3050 }, Vowel { "AA1", 720, 1180, 2550 },
                               Vowel { "UW1", 330, 1000, 2250 }, Vowel { "AE1", 660, 1650, 2450 } })
        {
            RobotProfile profile;
            profile.formantScale = scale;
            const auto out = sing (v.text, 110.0, profile, 1.0);
            const auto peaks = harmonicPeaks (out, samples (0.4), samples (0.9), 110.0, 150.0, 3400.0);
            for (const double formant : { v.f1, v.f2, v.f3 })
            {
                const double hz = formant * scale;
                // The spectrum is known only at harmonics 110 Hz apart, so the tolerance never
                // falls below that spacing. The first formant of IY1 at scale 0.78 is 260 * 0.78 =
                // 202.8 Hz, where 15 % would allow only 30 Hz.
                EXPECT_TRUE (hasPeakNear (peaks, hz, std::max (0.15 * hz, 110.0)))
                    << v.text << " scale " << scale << ": no spectral peak near " << hz << " Hz";
            }
        }
}

namespace
{
    std::vector<float> hiss (const char* text, double lowpassHz)
    {
        juce::ScopedNoDenormals noDenormals;
        auto voice = makeVoice();
        Say say;
        say.profile.speed = 0.25;   // 400 ms of S
        say.profile.lowpassHz = lowpassHz;
        queue (*voice, phonemes (text), say);
        return render (*voice, 0.4);
    }

    double noisePeakHz (const std::vector<float>& out)
    {
        std::vector<double> frequencies;
        for (double hz = 1000.0; hz <= 12000.0; hz += 100.0)
            frequencies.push_back (hz);
        // These 12000 samples hold 22 half-overlapping windows of 1024, and averaging them evens
        // out the randomness of the noise. A single window could peak almost anywhere in the band.
        const auto power = powerSpectrum (out, samples (0.1), samples (0.35), frequencies);
        return frequencies[(size_t) (std::max_element (power.begin(), power.end()) - power.begin())];
    }
}

TEST (RobotVoiceSound, FricativesPeakInTheirNoiseBands)
{
    EXPECT_NEAR (noisePeakHz (hiss ("S", 20000.0)), 5600.0, 900.0);
    EXPECT_NEAR (noisePeakHz (hiss ("SH", 20000.0)), 2700.0, 500.0);
}

TEST (RobotVoiceSound, LowpassLimitMovesTheNoiseBands)
{
    auto voice = makeVoice();
    // Both fields have to be set before updateFilters(), which works out the coefficients checked
    // below.
    voice->profile.lowpassHz = 3400.0;
    voice->noise1Hz = 5600.0;
    voice->updateFilters();

    Plovis::NoiseFilter expected;
    // 5600 / 9000 * 0.25 + 0.75 is 0.9056, and times 3400 that gives 3079 Hz, the same centre the
    // rendered hiss is held to below. band1a and band1b must both match this one design.
    Plovis::bandPassCoefficients (expected, (5600.0 / 9000.0 * 0.25 + 0.75) * 3400.0, 2.2, rate);
    EXPECT_NEAR (voice->band1a.a1, expected.a1, 1e-12);
    EXPECT_NEAR (voice->band1b.b0, expected.b0, 1e-12);
    // This overwrites expected, so the band checks have to come first. 2720 Hz is 0.8 of the 3400
    // Hz limit.
    Plovis::highPassCoefficients (expected, 2720.0, rate);
    EXPECT_NEAR (voice->highPass.a1, expected.a1, 1e-12);

    // What a listener hears: the hiss of an S moves down to about 3.1 kHz and loses its top.
    const auto open = hiss ("S", 20000.0);
    const auto limited = hiss ("S", 3400.0);
    EXPECT_NEAR (noisePeakHz (limited), 3079.0, 400.0);
    const auto top = [] (const std::vector<float>& x) { return bandEnergy (x, samples (0.1), samples (0.35), 6000, 12000); };
    // 10 dB means that the open hiss has more than ten times the energy of the limited one between
    // 6 and 12 kHz.
    EXPECT_GT (10.0 * std::log10 (top (open) / top (limited)), 10.0);
}

TEST (RobotVoiceSound, EchoLineAndDelayInWholeSamples)
{
    struct Case { double rate; size_t line; int delay; };
    // The delays are 4.5 ms in whole samples: 44100 * 0.0045 = 198.45 becomes 198. The line length
    // scales with the rate too: 512 * 44100 / 48000 = 470.4 becomes 470.
    for (const auto& c : { Case { 48000.0, 512, 216 }, Case { 44100.0, 470, 198 }, Case { 96000.0, 1024, 432 } })
    {
        auto voice = makeVoice (c.rate);
        EXPECT_EQ (voice->echoLine.size(), c.line);
        EXPECT_EQ (voice->fixedEchoDelaySamples(), c.delay) << c.rate;
    }
}

TEST (RobotVoiceSound, BurstEnvelopePeaksAt5msAndStopsAfter80ms)
{
    auto voice = makeVoice();
    // Setting the counter to 0 starts a burst by hand, without an utterance. The value -1 checked
    // at the end is the counter's state once the burst is over.
    voice->burstCounter = 0;
    voice->burstAmplitude = 1.0;
    std::vector<double> level;
    for (int i = 0; i < samples (0.1); ++i)
    {
        voice->render();
        level.push_back (voice->burstLevel);
    }
    const auto peak = std::max_element (level.begin(), level.end()) - level.begin();
    // At 48 kHz, 240 samples are 5 ms and 672 samples are 14 ms, so the decay is measured from the
    // peak and not from the start of the burst.
    EXPECT_EQ (peak, 240);
    EXPECT_NEAR (level[(size_t) peak], 0.5, 1e-9);
    EXPECT_NEAR (level[240 + 672] / level[240], std::exp (-1.0), 1e-3) << "1/e over 14 ms";
    EXPECT_EQ (voice->burstCounter, -1);
    EXPECT_EQ (level.back(), 0.0);
}

//==============================================================================
TEST (RobotVoiceSound, DecaysToExactSilenceAfterTheWordEnds)
{
    // Denormals are flushed to zero on this thread while this object lives. Without it a decaying
    // filter could linger on tiny values, which endOfSound() would count as sound.
    juce::ScopedNoDenormals noDenormals;
    for (const auto& robot : robotProfiles())
    {
        auto voice = makeVoice();
        Say say;
        say.profile = robot.profile;
        say.hold = true;
        queue (*voice, phonemes ("HH EH0 L OW1"), say);
        render (*voice, 0.5, 512);
        EXPECT_FALSE (voice->isSilent());

        // The word is held until this call, so the times measured in the tail count from the
        // release.
        voice->endWord (false);
        const auto tail = render (*voice, 1.0, 512);
        EXPECT_LT (endOfSound (tail), samples (0.25)) << robot.name << ": exact zeros soon after the release";
        // decibels() bottoms out at -240 dB, so a stretch of exact zeros passes as well.
        EXPECT_LT (decibels (rms (tail, samples (0.15), samples (0.25))), -80.0) << robot.name;
        EXPECT_TRUE (voice->isSilent()) << robot.name;
    }
}

TEST (RobotVoiceSound, ASilentVoiceRendersNothingAndChangesNothing)
{
    auto voice = makeVoice();
    std::vector<float> buffer (512, 0.0f);
    voice->renderBlock (buffer.data(), 512);
    EXPECT_EQ (endOfSound (buffer), 0);
    // Zero output alone could also come from computing silence. The untouched random state and
    // update phase show that no work was done.
    EXPECT_EQ (voice->randomState, 22222u);
    EXPECT_EQ (voice->updatePhase, 0);
}

TEST (RobotVoiceSound, ALegatoNoteWaitsForTheVowelRunThenGlides)
{
    juce::ScopedNoDenormals noDenormals;
    auto voice = makeVoice();
    Say say;
    say.pitch = 200.0;
    say.hold = true;
    queue (*voice, phonemes ("AA1"), say);
    render (*voice, 0.3);
    voice->pendingPitch = 300.0;

    // During the held vowel the pitch stays.
    std::vector<double> f0;
    std::vector<float> buffer (1);
    // Blocks of one sample let currentF0 be read after each sample, where a longer block would
    // show only its last value.
    for (int i = 0; i < samples (0.3); ++i)
    {
        buffer[0] = 0.0f;
        voice->renderBlock (buffer.data(), 1);
        f0.push_back (voice->currentF0);
    }
    EXPECT_NEAR (*std::min_element (f0.begin(), f0.end()), 200.0, 1e-6);
    EXPECT_NEAR (*std::max_element (f0.begin(), f0.end()), 200.0, 1e-6);

    // Ended, the vowel gives way to the release and the new note glides in without a jump. The
    // samples are taken one by one, past the point where the faded voice would be skipped.
    voice->endWord (false);
    // Dropping the readings of the held vowel makes the indices below count from endWord():
    // samples (0.039) is 1872 samples after it.
    f0.clear();
    for (int i = 0; i < samples (0.3); ++i)
    {
        voice->render();
        f0.push_back (voice->currentF0);
    }
    double largestStep = 0.0;
    for (size_t i = 1; i < f0.size(); ++i)
        largestStep = std::max (largestStep, std::abs (f0[i] / f0[i - 1] - 1.0));
    // The step is relative to the previous sample. Going straight from 200 to 300 Hz would be a
    // step of 0.5, fifty times the limit.
    EXPECT_LT (largestStep, 0.01);
    EXPECT_NEAR (f0[(size_t) samples (0.039)], 200.0, 1e-6) << "the old pitch until the vowel ends, 40 ms on";
    EXPECT_GT (f0[(size_t) samples (0.1)], 280.0);
    EXPECT_NEAR (f0.back(), 300.0, 1e-6);
    EXPECT_EQ (voice->glideRatio, 1.0);
}

TEST (RobotVoiceSound, VibratoSwingsThePitchBy70CentsAt5_5Hz)
{
    juce::ScopedNoDenormals noDenormals;
    auto voice = makeVoice();
    Say say;
    say.pitch = 220.0;
    say.hold = true;
    queue (*voice, phonemes ("AA1"), say);
    render (*voice, 0.2);

    voice->vibratoCents = 70.0;
    std::vector<double> f0;
    std::vector<float> buffer (1);
    for (int i = 0; i < samples (2.0); ++i)
    {
        buffer[0] = 0.0f;
        voice->renderBlock (buffer.data(), 1);
        f0.push_back (voice->currentF0);
    }
    const auto [low, high] = std::minmax_element (f0.begin(), f0.end());
    // 70 cents is a factor of 2^(70/1200) = 1.0413, so the pitch should swing between about 211.3
    // and 229.1 Hz.
    EXPECT_NEAR (1200.0 * std::log2 (*high / 220.0), 70.0, 0.01);
    EXPECT_NEAR (1200.0 * std::log2 (*low / 220.0), -70.0, 0.01);

    int upwardCrossings = 0;
    // A cycle counts where the pitch goes from below 220 Hz to 220 Hz or above, so a reading of
    // exactly 220 Hz cannot count twice.
    for (size_t i = 1; i < f0.size(); ++i)
        upwardCrossings += (f0[i - 1] < 220.0 && f0[i] >= 220.0) ? 1 : 0;
    EXPECT_EQ (upwardCrossings, 11) << "5.5 cycles a second for two seconds";
}

TEST (RobotVoiceSound, RetuneBetweenVowelsIsHeardOnTheNextVowel)
{
    juce::ScopedNoDenormals noDenormals;
    auto voice = makeVoice();
    Say say;
    say.pitch = 150.0;
    queue (*voice, phonemes ("AA1 M AA1 M AA1"), say);
    auto out = render (*voice, 0.05);
    voice->pendingPitch = 225.0;
    // This appends to the same buffer, so the times below count from the start of the utterance,
    // with the new pitch requested 50 ms into the first vowel.
    renderInto (*voice, out, samples (0.9));

    // The first vowel (about 165 ms) keeps 150 Hz; the last ones are sung at 225 Hz.
    EXPECT_NEAR (fundamental (out, samples (0.06), samples (0.14)), 150.0, 1.0);
    EXPECT_NEAR (fundamental (out, samples (0.55), samples (0.65)), 225.0, 1.5);
}

TEST (RobotVoiceSound, RenderingIsDeterministic)
{
    const auto robot = robotProfiles()[0].profile;   // jitter, shimmer and breath draw random numbers
    const auto a = sing ("S IY1", 180.0, robot, 0.4);
    const auto b = sing ("S IY1", 180.0, robot, 0.4);
    // The samples are compared without a tolerance, which works only while every new voice starts
    // from the same random state.
    EXPECT_EQ (a, b);
}

TEST (RobotVoiceSound, StaysFiniteAcrossRatesSpeedsAndRobots)
{
    juce::ScopedNoDenormals noDenormals;
    for (const double sampleRate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const double speed : { 0.25, 1.0, 50.0 })
            for (auto robot : robotProfiles())
            {
                robot.profile.speed = speed;
                robot.profile.lilt = 1.0;
                robot.profile.contourEnd = 2;
                auto voice = makeVoice (sampleRate);
                voice->vibratoCents = 70.0;
                Say say;
                say.pitch = 600.0;
                say.profile = robot.profile;
                queue (*voice, phonemes ("S T R EH1 NG K TH S , CH IY1 Z . HH"), say);
                // The same Say is reused, so the second utterance keeps the pitch and profile. It
                // adds a target of 1 ms for a whole phrase and a start offset longer than one
                // render chunk.
                say.targetSeconds = 0.001;
                say.startOffset = 3000;
                queue (*voice, phonemes ("P L AY1 D OW1 N T"), say);
                const auto out = render (*voice, 0.6);
                bool finite = true;
                for (const auto s : out)
                    finite = finite && std::isfinite (s);
                EXPECT_TRUE (finite) << robot.name << " at " << sampleRate << " Hz, speed " << speed;
                // Silence is finite too, so this keeps a voice that renders nothing from passing.
                EXPECT_GT (rms (out, 0, (int64_t) out.size()), 0.0);
            }
}
