/*
 * Measures the equaliser's gain with sines and compares it with the analog curves of its three
 * bands, using frequency ratios warped for the sample rate. Other tests cover the bypass at zero
 * gain, the state after a switch back on and gains that change between chunks. The gains go in
 * with each process call, while prepare sets the rate.
 */
#include "engine/Equaliser.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

using namespace Plovis;
using namespace SignalProbe;

namespace
{
    // The bands are bilinear transforms of these analog sections: shelves with Q 0.7, the mud cut with Q 0.55.
    double lowShelfDb (double gainDb, double f, double sr)
    {
        // A is the square root of the linear gain, hence 40 and not 20: 12 dB gives A = 1.995. Far
        // below lowHz the section tends to A x A = 3.98, the full 12 dB; at lowHz it is A, half of
        // that in dB.
        const double A = std::pow (10.0, gainDb / 40.0), k = std::sqrt (A) / 0.7;
        return toDb (A * analogMagnitude (warpedRatio (f, Equaliser::lowHz, sr), 1, k, A, A, k, 1));
    }

    double mudCutDb (double cutDb, double f, double sr)
    {
        // A positive cutDb lowers the level: 12 dB gives A = 0.501, and at mudHz the ratio of the
        // middle terms is A x A = 0.251, or -12 dB.
        const double A = std::pow (10.0, -cutDb / 40.0);
        return toDb (analogMagnitude (warpedRatio (f, Equaliser::mudHz, sr), 1, A / 0.55, 1, 1, 1 / (A * 0.55), 1));
    }

    double airShelfDb (double gainDb, double f, double sr)
    {
        // The low shelf's terms in reverse order, so the full gain lies far above airHz.
        const double A = std::pow (10.0, gainDb / 40.0), k = std::sqrt (A) / 0.7;
        return toDb (A * analogMagnitude (warpedRatio (f, Equaliser::airHz, sr), A, k, 1, 1, k, A));
    }

    // Steady-state gain of a sine through a freshly prepared equaliser, left and right alike.
    double measuredGainDb (Equaliser& eq, double f, double sr, double lowDb, double mudDb, double airDb)
    {
        const auto n = (size_t) (0.5 * sr);
        auto left = sine (f, sr, n, 0.25);
        auto right = left;

        // The last chunk may be short: 24000 samples at 48 kHz leave 448.
        for (size_t i = 0; i < n; i += 512)
            eq.process (left.data() + i, right.data() + i, (int) std::min<size_t> (512, n - i), lowDb, mudDb, airDb);

        EXPECT_EQ (left, right);
        // The first half is skipped to let the filters settle; dividing by the input's 0.25 makes
        // an unchanged sine 0 dB.
        return toDb (sineAmplitude (left, f, sr, n / 2, n / 2) / 0.25);
    }

    struct EqCase
    {
        double sampleRate, lowDb, mudDb, airDb;
    };
}

TEST (Equaliser, GainsAtAndAroundEachBandFollowTheAnalogShelvesAndCut)
{
    const EqCase cases[] = {
        { 48000, 12, 0, 0 },  { 48000, -12, 0, 0 }, { 48000, 0, 12, 0 },   { 48000, 0, 6, 0 },
        { 48000, 0, 0, 12 },  { 48000, 0, 0, -12 }, { 44100, 12, 12, 12 }, { 96000, -6, 3, 9 },
        { 44100, 0, 0, 0.5 },
    };

    for (const auto& c : cases)
    {
        for (double f : { 60.0, 120.0, 240.0, 200.0, 400.0, 800.0, 1750.0, 3500.0, 7000.0, 16000.0 })
        {
            Equaliser eq;
            eq.prepare (c.sampleRate);
            // The bands follow each other, so their gains in dB add up.
            const double expected = lowShelfDb (c.lowDb, f, c.sampleRate) + mudCutDb (c.mudDb, f, c.sampleRate)
                                    + airShelfDb (c.airDb, f, c.sampleRate);
            EXPECT_NEAR (measuredGainDb (eq, f, c.sampleRate, c.lowDb, c.mudDb, c.airDb), expected, 0.2)
                << c.sampleRate << " Hz rate, bands " << c.lowDb << "/" << c.mudDb << "/" << c.airDb << " at " << f << " Hz";
        }
    }
}

TEST (Equaliser, EachBandMeetsItsNamedGain)
{
    // At its own frequency a shelf gives half its gain, the mud band its whole cut; far away, the full shelf.
    Equaliser eq;
    eq.prepare (48000);
    EXPECT_NEAR (measuredGainDb (eq, 120, 48000, 12, 0, 0), 6.0, 0.05);
    eq.prepare (48000);
    EXPECT_NEAR (measuredGainDb (eq, 400, 48000, 0, 12, 0), -12.0, 0.05);
    eq.prepare (48000);
    EXPECT_NEAR (measuredGainDb (eq, 3500, 48000, 0, 0, -12), -6.0, 0.05);
    eq.prepare (48000);
    EXPECT_GE (measuredGainDb (eq, 20, 48000, 12, 0, 0), 11.5);
    eq.prepare (48000);
    EXPECT_GE (measuredGainDb (eq, 16000, 48000, 0, 0, 12), 11.0);
}

TEST (Equaliser, ARateChangeMovesTheBandsWithIt)
{
    Equaliser eq;
    eq.prepare (48000);
    // The result is not needed; the run makes the equaliser take up these gains at 48 kHz.
    measuredGainDb (eq, 400, 48000, 0, 12, 0);

    // The same gains after the host moves to 96 kHz: the cut must still sit at 400 Hz, not at 800.
    eq.prepare (96000);
    EXPECT_NEAR (measuredGainDb (eq, 400, 96000, 0, 12, 0), -12.0, 0.05);
    EXPECT_NEAR (measuredGainDb (eq, 800, 96000, 0, 12, 0), mudCutDb (12, 800, 96000), 0.05);
}

TEST (Equaliser, AllGainsAtZeroPassTheSignalUntouched)
{
    // Gains of 0.01 dB either way count as zero and the samples must match exactly; the 0.02 dB
    // below is enough to switch it on.
    for (double lowDb : { 0.0, 0.01, -0.01 })
    {
        Equaliser eq;
        eq.prepare (48000);
        const auto input = sine (1000, 48000, 2048);
        auto left = input, right = input;
        eq.process (left.data(), right.data(), 2048, lowDb, 0.01, 0.0);
        EXPECT_EQ (left, input);
        EXPECT_FALSE (eq.isActive());
    }

    Equaliser eq;
    eq.prepare (48000);
    const auto input = sine (1000, 48000, 2048);
    auto left = input, right = input;
    eq.process (left.data(), right.data(), 2048, 0.02, 0.0, 0.0);
    EXPECT_NE (left, input);
    EXPECT_TRUE (eq.isActive());
}

TEST (Equaliser, SwitchedBackOnItStartsFromSilenceInsteadOfOldHistory)
{
    Equaliser eq;
    eq.prepare (48000);
    auto left = sine (80, 48000, 4096, 0.9), right = left;
    eq.process (left.data(), right.data(), 4096, 12, 0, 0);

    std::vector<float> silentLeft (512, 0.0f), silentRight (512, 0.0f);
    // A chunk at zero gain switches it off. If the loud sine's state survived, the third call
    // would ring although its input is silent.
    eq.process (silentLeft.data(), silentRight.data(), 512, 0, 0, 0);
    eq.process (silentLeft.data(), silentRight.data(), 512, 12, 0, 0);

    EXPECT_EQ (peak (silentLeft, 0, 512), 0.0);
    EXPECT_EQ (peak (silentRight, 0, 512), 0.0);
}

TEST (Equaliser, GainChangesMidStreamStayFinite)
{
    Equaliser eq;
    eq.prepare (44100);
    auto left = sine (300, 44100, 44100), right = left;

    // 86 x 512 = 44032 stays inside the 44100 samples. The gains cycle with periods 7 and 5, so 35
    // combinations occur.
    for (int chunk = 0; chunk < 86; ++chunk)
    {
        const double g = (chunk % 7) * 4.0 - 12.0;
        eq.process (left.data() + chunk * 512, right.data() + chunk * 512, 512, g, (chunk % 5) * 3.0, -g);
    }

    for (float x : left)
        ASSERT_TRUE (std::isfinite (x));

    EXPECT_LT (peak (left, 0, left.size()), 4.0);
}
