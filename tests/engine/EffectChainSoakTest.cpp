/*
 * Tests the effects that follow the voices, first the joining of the clean bass bus alone and then
 * the whole chain under its heaviest feedback. The soak run feeds one second of noise and then
 * silence through reverb and shimmer, echo, bus join and equaliser, in chunks, while recording the
 * peak, bad values and the energy of each second. The test then judges stability from those
 * figures at two sample rates.
 */
#include "engine/CleanBusJoin.h"
#include "engine/Equaliser.h"
#include "engine/SoundEffects.h"
#include "engine/ToneEcho.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Plovis;
using namespace SignalProbe;

TEST (CleanBusJoin, SoftClipsTheBassSineIntoBothChannels)
{
    const float clean[] = { 0.0f, 0.01f, -0.01f, 0.5f, 3.0f, -100.0f };
    // The channels start with different contents, which shows that the bus is added to them and
    // does not replace them.
    float left[] = { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f };
    float right[] = { -0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f };
    joinCleanBus (left, right, clean, 6);

    for (int i = 0; i < 6; ++i)
    {
        // For small input tanh is close to its argument, so the 1.2 cancels and 0.9 remains. For
        // large input tanh approaches 1, which leaves 0.9 / 1.2 = 0.75.
        const double y = std::tanh (1.2 * clean[i]) * 0.9 / 1.2;
        EXPECT_FLOAT_EQ (left[i], (float) (0.1f + y));
        EXPECT_FLOAT_EQ (right[i], (float) (-0.2f + y));
    }

    EXPECT_NEAR (left[1] - 0.1f, 0.009, 1e-5);      // a slope of 0.9 for small signals
    EXPECT_NEAR (left[5] - 0.1f, -0.75, 1e-6);      // and never beyond 0.75
}

namespace
{
    struct SoakResult
    {
        bool finite = true, subnormal = false;
        double largest = 0.0;
        std::vector<double> secondEnergy;
    };

    // The whole effect chain at its most regenerative: the largest reverb, full shimmer, full echo and
    // both EQ shelves up, fed one second of noise and then left to ring for the rest of a minute.
    SoakResult soak (double sr)
    {
        SoundEffects fx;
        ToneEcho echo;
        Equaliser eq;
        fx.prepare (sr);
        echo.prepare (sr);
        eq.prepare (sr);

        SoundEffects::Parameters p;
        p.reverbAmount = 0.85;
        p.reverbSize = 1.0;
        p.shimmer = 1.0;

        constexpr int chunk = 512;
        std::vector<float> left (chunk), right (chunk), clean (chunk);
        // The xorshift generator below needs a seed other than zero, since zero would stay zero. A
        // fixed seed makes runs repeatable.
        uint32_t noise = 1;
        SoakResult result;
        const auto perSecond = (int64_t) sr;
        double energyThisSecond = 0;

        for (int64_t done = 0; done < 60 * perSecond; done += chunk)
        {
            for (int i = 0; i < chunk; ++i)
            {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Scales the 32-bit value to the range -0.5 to 0.5. After the first second the
                // input is pure silence.
                const float x = done + i < perSecond ? (float) ((double) noise / 4294967296.0 - 0.5) : 0.0f;
                left[(size_t) i] = right[(size_t) i] = x;
                clean[(size_t) i] = 0.5f * x;
            }

            fx.process (left.data(), right.data(), chunk, p);
            echo.process (left.data(), right.data(), chunk, 18000, 0.85, 120, 0.25);
            // The clean bus joins after reverb and echo, so it bypasses both, but it still passes
            // through the equaliser.
            joinCleanBus (left.data(), right.data(), clean.data(), chunk);
            eq.process (left.data(), right.data(), chunk, 12, 0, 12);

            for (int i = 0; i < chunk; ++i)
            {
                for (float y : { left[(size_t) i], right[(size_t) i] })
                {
                    result.finite = result.finite && std::isfinite (y);
                    result.subnormal = result.subnormal || std::fpclassify (y) == FP_SUBNORMAL;
                    result.largest = std::max (result.largest, (double) std::abs (y));
                    energyThisSecond += (double) y * y;
                }

                // Tested per sample because a second is not a whole number of chunks: 44100 / 512
                // is about 86.1.
                if ((done + i + 1) % perSecond == 0)
                {
                    result.secondEnergy.push_back (energyThisSecond);
                    energyThisSecond = 0;
                }
            }
        }

        return result;
    }
}

TEST (EffectChainSoak, LargestReverbWithFullShimmerAndEchoStaysFiniteBoundedAndDecays)
{
    for (double sr : { 44100.0, 96000.0 })
    {
        const auto r = soak (sr);
        EXPECT_TRUE (r.finite) << sr;
        EXPECT_FALSE (r.subnormal) << sr;
        EXPECT_LT (r.largest, 8.0) << sr;

        ASSERT_GE (r.secondEnergy.size(), 59u);

        // Once the noise stops, every ten seconds end quieter than they began: nothing builds up.
        for (size_t s = 2; s + 10 < r.secondEnergy.size(); s += 10)
            EXPECT_LT (r.secondEnergy[s + 10], r.secondEnergy[s]) << sr << " at " << s << " s";

        // Index 1 is the first second without noise. The last one must hold less than a thousandth
        // of its energy, a drop of more than 30 dB.
        EXPECT_LT (r.secondEnergy.back(), 1e-3 * r.secondEnergy[1]) << sr;
    }
}
