#include "engine/Reverb.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

using namespace Plovis;
using namespace SignalProbe;

namespace
{
    std::vector<float> impulseResponse (Reverb& reverb, double seconds, double sr, double size, double amount,
                                        double shimmer = 0.0)
    {
        const auto n = (size_t) (seconds * sr);
        std::vector<float> left (n, 0.0f), right (n, 0.0f);
        left[0] = right[0] = 1.0f;

        for (size_t i = 0; i < n; i += 2048)
            reverb.process (left.data() + i, right.data() + i, (int) std::min<size_t> (2048, n - i), size, amount, shimmer);

        for (size_t i = 0; i < n; ++i)
            left[i] += right[i];

        return left;
    }

    // Decay time from the slope of the energy envelope (50 ms windows, in dB) over [from, to) seconds.
    // The loop's 8 kHz damping takes a share of every pass that grows with the square of the frequency,
    // so the energy of a flat-spectrum impulse falls as exp (-t / tau) / sqrt (t): the sqrt is taken out
    // before the fit, leaving the decay of the low frequencies, which is the designed one.
    double measuredT60 (const std::vector<float>& y, double sr, double from, double to)
    {
        const auto window = (size_t) (0.05 * sr);
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int count = 0;

        for (size_t start = (size_t) (from * sr); start + window <= (size_t) (to * sr); start += window)
        {
            const double t = (double) start / sr;
            const double db = 10.0 * std::log10 (energy (y, start, window)) + 5.0 * std::log10 (t);
            sx += t;
            sy += db;
            sxx += t * t;
            sxy += t * db;
            ++count;
        }

        const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
        return -60.0 / slope;
    }
}

TEST (Reverb, DecayTimeFollowsTheSize)
{
    struct Case
    {
        double size, from, to;
    };

    for (double sr : { 44100.0, 96000.0 })
        for (const auto& c : { Case { 0.0, 0.1, 0.6 }, Case { 0.3, 0.2, 2.0 }, Case { 0.6, 0.5, 4.0 }, Case { 1.0, 1.0, 6.0 } })
        {
            Reverb reverb;
            reverb.prepare (sr);
            const auto ir = impulseResponse (reverb, c.to, sr, c.size, 1.0);
            const double expected = Reverb::decaySeconds (c.size);
            EXPECT_NEAR (measuredT60 (ir, sr, c.from, c.to), expected, 0.08 * expected) << sr << " " << c.size;
        }
}

TEST (Reverb, PrepareSizesEveryLineForTheRate)
{
    Reverb reverb;
    reverb.prepare (44100);

    const std::array<int, 8> allpasses { 130, 98, 348, 254, 152, 119, 369, 276 };
    EXPECT_EQ (reverb.getDiffuserLengths(), allpasses);

    const int storage[] = { 2192, 2727, 3215, 3785, 4411, 5046, 5808, 6713 };

    for (int j = 0; j < 8; ++j)
        EXPECT_EQ (reverb.getLineStorage (j), storage[j]) << j;

    EXPECT_EQ (reverb.getPreDelayStorage(), 11025);
    EXPECT_EQ (reverb.getShimmerStorage(), 8820);
}

TEST (Reverb, DryPassesAtOnceAndTheFirstEchoArrivesAfterPreDelayAndTheShortestLine)
{
    Reverb reverb;
    reverb.prepare (48000);
    std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
    left[0] = right[0] = 1.0f;
    reverb.process (left.data(), right.data(), 2048, 0.0, 0.85, 0.0);
    reverb.process (left.data() + 2048, right.data() + 2048, 2048, 0.0, 0.85, 0.0);

    // Dry gain 1 - 0.5 x 0.85^2. The pre-delay holds 959 samples, then line 0 reads 0.55 x 1447 = 795.85
    // behind, so its interpolation first touches the impulse at 959 + 795.
    EXPECT_FLOAT_EQ (left[0], 0.63875f);
    EXPECT_EQ (peak (left, 1, 1753), 0.0);
    EXPECT_EQ (peak (right, 1, 1753), 0.0);
    EXPECT_GT (std::abs (left[1754]), 1e-3);
}

TEST (Reverb, ShimmerAddsTheOctaveAboveToTheTail)
{
    const double sr = 48000;
    const auto tailEnergyAt = [&] (double frequency, double shimmer)
    {
        Reverb reverb;
        reverb.prepare (sr);
        auto left = hannBurst (440, sr, 14400, 96000), right = left;

        for (size_t i = 0; i < left.size(); i += 2048)
            reverb.process (left.data() + i, right.data() + i, (int) std::min<size_t> (2048, left.size() - i), 0.6, 1.0, shimmer);

        return sineAmplitude (left, frequency, sr, 48000, 48000);
    };

    const double octaveWith = tailEnergyAt (880, 1.0), octaveWithout = tailEnergyAt (880, 0.0);
    EXPECT_GT (toDb (octaveWith / octaveWithout), 30.0);
    EXPECT_GT (toDb (tailEnergyAt (1760, 1.0) / tailEnergyAt (1760, 0.0)), 20.0);
    // The note itself rings on either way.
    EXPECT_GT (tailEnergyAt (440, 0.0), 10.0 * octaveWithout);
}

TEST (Reverb, ResetSilencesTheTailAtOnce)
{
    Reverb reverb;
    reverb.prepare (48000);
    impulseResponse (reverb, 0.5, 48000, 1.0, 1.0, 1.0);
    reverb.reset();

    std::vector<float> left (48000, 0.0f), right (48000, 0.0f);

    for (size_t i = 0; i < left.size(); i += 2048)
        reverb.process (left.data() + i, right.data() + i, (int) std::min<size_t> (2048, left.size() - i), 1.0, 1.0, 1.0);

    EXPECT_EQ (peak (left, 0, left.size()), 0.0);
    EXPECT_EQ (peak (right, 0, right.size()), 0.0);
}
