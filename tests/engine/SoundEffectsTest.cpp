#include "engine/DriveCurve.h"
#include "engine/SoundEffects.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

#include <set>

using namespace Plovis;
using namespace SignalProbe;

namespace
{
    struct Stereo
    {
        std::vector<float> left, right;
    };

    Stereo stereo (const std::vector<float>& x) { return { x, x }; }

    void run (SoundEffects& fx, Stereo& s, const SoundEffects::Parameters& p, int chunk = 512)
    {
        for (size_t i = 0; i < s.left.size(); i += (size_t) chunk)
            fx.process (s.left.data() + i, s.right.data() + i, (int) std::min (s.left.size() - i, (size_t) chunk), p);
    }

    SoundEffects::Parameters withDrive (double drive) { SoundEffects::Parameters p; p.drive = drive; return p; }
    SoundEffects::Parameters withBits (int bits) { SoundEffects::Parameters p; p.bits = bits; return p; }

    SoundEffects::Parameters withReverb (double amount)
    {
        SoundEffects::Parameters p;
        p.reverbAmount = amount;
        p.reverbSize = 0.8;
        return p;
    }
}

TEST (Drive, TransferCurveKeepsSmallSignalsAndBendsLargeOnesUnevenly)
{
    struct Point
    {
        double drive, input, output;
    };

    // f = 10^(1.6 d), b = 0.35 d, k = 0.06 / (tanh (0.06 f + b) - tanh b): y = (tanh (x f + b) - tanh b) k.
    const Point points[] = {
        { 1.0, 0.0, 0.0 },     { 1.0, 0.06, 0.06 },        { 1.0, 1.0, 0.060762 },  { 1.0, -1.0, -0.12236 },
        { 0.5, 0.0, 0.0 },     { 0.5, 0.06, 0.06 },        { 0.5, 1.0, 0.150339 },  { 0.5, -1.0, -0.21334 },
        { 0.1, 0.5, 0.421216 }, { 0.1, -0.06, -0.060364 }, { 0.25, -0.5, -0.37305 },
    };

    for (const auto& p : points)
        EXPECT_NEAR (DriveCurve (p.drive) (p.input), p.output, 2e-6) << p.drive << " " << p.input;

    const DriveCurve full (1.0);
    EXPECT_NEAR (full.gain, 39.81, 0.01);
    EXPECT_NEAR (full.makeUp, 0.09156, 1e-5);
}

TEST (Drive, OffTheOutputIsTheSoftClipAloneAndOnItAddsEvenHarmonicsWithoutDc)
{
    const double sr = 48000;
    const auto input = sine (500, sr, 24000, 0.8);

    SoundEffects clean;
    clean.prepare (sr);
    auto plain = stereo (input);
    run (clean, plain, withDrive (0.0));

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (plain.left[i], (float) std::tanh (0.8 * (double) input[i])) << i;

    // The symmetric soft clip makes only odd harmonics; the biased drive curve adds the second.
    EXPECT_LT (sineAmplitude (plain.left, 1000, sr, 12000, 12000), 1e-5);

    // At full drive a sine of 0.03 lands on the curve's bend, where the second harmonic is about 0.127
    // of the fundamental (worked out from the curve); at larger levels the curve flattens into a square.
    SoundEffects driven;
    driven.prepare (sr);
    auto hot = stereo (sine (500, sr, 24000, 0.03));
    run (driven, hot, withDrive (1.0));
    EXPECT_NEAR (sineAmplitude (hot.left, 1000, sr, 12000, 12000) / sineAmplitude (hot.left, 500, sr, 12000, 12000), 0.127, 0.005);

    // The curve's offset is gone once the 10 Hz blocker has settled.
    double mean = 0;

    for (size_t i = 12000; i < 24000; ++i)
        mean += hot.left[i];

    EXPECT_LT (std::abs (mean / 12000), 1e-3);
}

TEST (BitReduction, OutputTakesOnlyTheLevelsOfItsDepth)
{
    std::vector<float> ramp (8192);

    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) (-4.0 + 8.0 * (double) i / (double) (ramp.size() - 1));

    for (int bits : { 2, 3, 4, 6, 8, 12, 16 })
    {
        SoundEffects fx;
        fx.prepare (48000);
        auto s = stereo (ramp);
        run (fx, s, withBits (bits));

        const double q = std::pow (2.0, bits - 1);
        std::set<float> levels;

        for (size_t i = 0; i < ramp.size(); ++i)
        {
            const double clipped = std::tanh (0.8 * (double) ramp[i]);
            const double y = s.left[i];

            if (bits >= 16)
            {
                ASSERT_EQ ((float) clipped, s.left[i]);
                continue;
            }

            ASSERT_EQ (y * q, std::round (y * q)) << bits << " bits at " << ramp[i];
            ASSERT_LE (std::abs (y - clipped), 0.5 / q + 1e-7);
            levels.insert (s.left[i]);
        }

        // The ramp crosses every step up to full scale while steps are coarser than its own.
        if (bits <= 8)
            EXPECT_EQ ((int) levels.size(), 2 * (int) q + 1) << bits;
    }

    SoundEffects two;
    two.prepare (48000);
    auto s = stereo (ramp);
    run (two, s, withBits (2));
    EXPECT_EQ (std::set<float> (s.left.begin(), s.left.end()), (std::set<float> { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f }));
}

TEST (ReverbStage, AtZeroTheDryPassesUntouched)
{
    const auto input = hannBurst (600, 48000, 4800, 48000);
    SoundEffects fx;
    fx.prepare (48000);
    auto dry = stereo (input);
    run (fx, dry, withReverb (0.0));

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (dry.left[i], (float) std::tanh (0.8 * (double) input[i]));
}

TEST (SoundEffects, AStageSwitchedBackOnStartsFromRestInsteadOfOldState)
{
    // The DC blocker's histories and the reverb's frozen tail must not meet the new signal.
    struct Case
    {
        const char* stage;
        SoundEffects::Parameters on, off;
        std::vector<float> excitation;
    };

    const Case cases[] = {
        { "drive", withDrive (1.0), withDrive (0.0), std::vector<float> (4800, 0.9f) },
        { "reverb", withReverb (1.0), withReverb (0.0), hannBurst (600, 48000, 4800, 48000) },
    };

    for (const auto& c : cases)
    {
        SoundEffects fx;
        fx.prepare (48000);
        auto excited = stereo (c.excitation);
        run (fx, excited, c.on);
        ASSERT_GT (peak (excited.left, excited.left.size() - 4800, 4800), 1e-3) << c.stage;

        auto paused = stereo (std::vector<float> (4800, 0.0f));
        run (fx, paused, c.off);

        auto resumed = stereo (std::vector<float> (48000, 0.0f));
        run (fx, resumed, c.on);
        EXPECT_EQ (peak (resumed.left, 0, 48000), 0.0) << c.stage;
        EXPECT_EQ (peak (resumed.right, 0, 48000), 0.0) << c.stage;
    }
}
