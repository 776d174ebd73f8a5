/*
 * Checks the stage that low-passes the signal and adds a tempo-synchronised ping-pong echo.
 * Signals are sent through process in blocks, as in playback, and the result is compared with the
 * filter's theoretical curve, the expected repeat levels or the delay the object reports. The
 * delay time, the lines' contents and the filter state live on between calls, so most tests start
 * from a newly prepared echo, and those on gliding and reset depend on what ran before.
 */
#include "engine/ToneEcho.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Plovis;
using namespace SignalProbe;

namespace
{
    struct EchoRun
    {
        std::vector<float> left, right;
    };

    // process works in place, so the channels are taken by value: the caller's input survives and
    // the processed copies are moved out. Both channels must have the same length, because only
    // the left one sets the loop.
    EchoRun runEcho (ToneEcho& echo, std::vector<float> left, std::vector<float> right, double toneHz, double amount,
                     double bpm = 120.0, double stepBeats = 0.25, int chunk = 512)
    {
        for (size_t i = 0; i < left.size(); i += (size_t) chunk)
        {
            const int n = (int) std::min (left.size() - i, (size_t) chunk);
            echo.process (left.data() + i, right.data() + i, n, toneHz, amount, bpm, stepBeats);
        }

        return { std::move (left), std::move (right) };
    }
}

TEST (ToneEcho, DelayIsThreeStepsHeldBelowTheCap)
{
    struct Case
    {
        double bpm, stepBeats, sampleRate, expectedSamples;
    };

    // The delay is 3 x stepBeats x 60 / bpm seconds: at 120 bpm and 0.25 beats, 0.375 s or 18000
    // samples. At 60 bpm and 2 beats it would be 6 s, so the cap of 0.95 s gives 45600. The 44100
    // Hz case shows that fractions are kept, and a tempo that is not a number ends at the cap.
    const Case cases[] = {
        { 120, 0.25, 48000, 18000 },
        { 60, 2.0, 48000, 45600 },
        { 180, 0.0625, 48000, 3000 },
        { 120, 0.25, 44100, 16537.5 },
        { std::numeric_limits<double>::quiet_NaN(), 0.25, 48000, 45600 },
    };

    for (const auto& c : cases)
    {
        ToneEcho echo;
        echo.prepare (c.sampleRate);
        EXPECT_DOUBLE_EQ (echo.targetDelay (c.bpm, c.stepBeats), c.expectedSamples) << c.bpm << " " << c.stepBeats;

        std::vector<float> l (64, 0.0f), r (64, 0.0f);
        echo.process (l.data(), r.data(), 64, 9000, 0.3, c.bpm, c.stepBeats);
        // The first block after prepare takes the target at once; a glide would still be on its
        // way after 64 samples.
        EXPECT_DOUBLE_EQ (echo.currentDelay(), c.expectedSamples);
    }
}

TEST (ToneEcho, WithoutEchoTheOutputIsTheToneLowPassScaledByNineTenths)
{
    const double sr = 48000, toneHz = 1000;

    for (double f : { 100.0, 500.0, 1000.0, 2000.0, 5000.0 })
    {
        ToneEcho echo;
        echo.prepare (sr);
        const auto n = (size_t) (0.25 * sr);
        auto run = runEcho (echo, sine (f, sr, n), sine (f, sr, n), toneHz, 0.0);

        // The resonance is 0.6 dB expressed as a factor, about 1.07. At the tone frequency itself
        // the low-pass gain equals Q, so with the 0.9 the result there is about -0.3 dB.
        const double Q = std::pow (10.0, 0.6 / 20.0);
        const double expected = 0.9 * analogMagnitude (warpedRatio (f, toneHz, sr), 0, 0, 1, 1, 1 / Q, 1);
        // Only the second half is measured, after the filter has settled. Dividing by the input's
        // amplitude of 0.5 turns the level into a gain.
        EXPECT_NEAR (toDb (sineAmplitude (run.left, f, sr, n / 2, n / 2) / 0.5), toDb (expected), 0.02) << f;
        EXPECT_EQ (run.left, run.right);
    }
}

TEST (ToneEcho, RepeatsPingPongEveryDelayAndDecayByTheFeedback)
{
    const double sr = 48000, amount = 0.5;
    const size_t D = 18000, burst = 960;
    ToneEcho echo;
    echo.prepare (sr);

    // A low burst, so that neither the open tone filter nor the 3.5 kHz feedback filter shapes it.
    const auto input = hannBurst (300, sr, burst, 7 * D + burst);
    auto run = runEcho (echo, input, input, 18000, amount);

    const double dry = peak (run.left, 0, burst + 100);
    // Peak around the k-th multiple of the delay, relative to the dry burst. Odd repeats belong on
    // the left and even ones on the right.
    const auto repeat = [&] (const std::vector<float>& y, size_t k) { return peak (y, k * D, burst + 100) / dry; };

    EXPECT_NEAR (repeat (run.left, 1), 0.4, 0.01);
    EXPECT_LT (repeat (run.right, 1), 1e-6);
    EXPECT_NEAR (repeat (run.right, 2), 0.4, 0.01);
    EXPECT_LT (repeat (run.left, 2), 1e-6);

    // Each round trip through both lines multiplies by 0.7 x the echo amount.
    for (size_t k = 1; k <= 2; ++k)
    {
        const double roundTrip = std::pow (0.7 * amount, (double) k);
        // With amount 0.5 a round trip multiplies by 0.35, so repeats 3 and 4 come to 0.14 and
        // repeats 5 and 6 to 0.049. The tolerance shrinks along with them.
        EXPECT_NEAR (repeat (run.left, 2 * k + 1), 0.4 * roundTrip, 0.01 * roundTrip) << k;
        EXPECT_NEAR (repeat (run.right, 2 * k + 2), 0.4 * roundTrip, 0.01 * roundTrip) << k;
    }
}

TEST (ToneEcho, TempoChangeGlidesTheDelayWithoutJumps)
{
    const double sr = 48000;
    ToneEcho echo;
    echo.prepare (sr);
    auto run = runEcho (echo, sine (200, sr, 48000, 0.5), sine (200, sr, 48000, 0.5), 18000, 0.5);
    ASSERT_DOUBLE_EQ (echo.currentDelay(), 18000);

    // 120 -> 60 bpm: the target doubles and the delay covers 1 - 1/e of the way in 50 ms.
    std::vector<float> l = sine (200, sr, 2400, 0.5), r = l;
    // 2400 samples are 50 ms, exactly one time constant, so the delay should have gone 63.2 % of
    // the way, to about 29378 samples.
    echo.process (l.data(), r.data(), 2400, 18000, 0.5, 60, 0.25);
    EXPECT_NEAR ((echo.currentDelay() - 18000) / 18000, 1.0 - std::exp (-1.0), 0.002);

    double largestStep = 0;

    for (size_t i = 1; i < l.size(); ++i)
        largestStep = std::max (largestStep, (double) std::abs (l[i] - l[i - 1]));

    // The gliding read runs a few times faster than the write, raising the repeat's pitch for a moment;
    // a jump of the read position on this 200 Hz tone would step by several tenths at once.
    EXPECT_LT (largestStep, 0.15);

    // Another 2 s, or 40 time constants, leave a remainder too small to show at this magnitude.
    // The buffers are simply processed again, as only the delay is read afterwards.
    for (int chunk = 0; chunk < 40; ++chunk)
        echo.process (l.data(), r.data(), 2400, 18000, 0.5, 60, 0.25);

    EXPECT_DOUBLE_EQ (echo.currentDelay(), 36000);
}

TEST (ToneEcho, ResetSilencesTheLinesAndForgetsTheDelay)
{
    ToneEcho echo;
    echo.prepare (48000);
    // 9600 samples are fewer than the 18000 of the delay, so the burst is still waiting in the
    // lines when the reset comes.
    const auto input = hannBurst (300, 48000, 960, 9600);
    runEcho (echo, input, input, 9000, 0.85);

    echo.reset();
    // -1 marks that no delay has been set yet, which lets the next block jump to its target.
    EXPECT_EQ (echo.currentDelay(), -1.0);

    // One second of silence outlasts the 45600-sample delay, so anything left in the lines would
    // be heard.
    auto run = runEcho (echo, std::vector<float> (48000, 0.0f), std::vector<float> (48000, 0.0f), 9000, 0.85, 60, 2);
    EXPECT_EQ (peak (run.left, 0, 48000), 0.0);
    EXPECT_EQ (peak (run.right, 0, 48000), 0.0);
    // Gliding up from 18000 would still be measurably short after one second, so an exact match
    // shows that the old delay was forgotten.
    EXPECT_DOUBLE_EQ (echo.currentDelay(), 45600);
}
