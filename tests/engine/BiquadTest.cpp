/*
 * Runs a second-order filter section sample by sample and compares its output with an analytically
 * computed response, or its coefficients with those of a second section. It also checks that a new
 * section is transparent and that a new design leaves the stored samples alone.
 */
#include "engine/Biquad.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

using namespace Plovis;
using namespace SignalProbe;

TEST (Biquad, ANewSectionPassesItsInputThroughExactly)
{
    Biquad b;

    for (double x : { 0.0, 1.0, -0.37, 1e-9, 123.5 })
        EXPECT_EQ (b.process (x), x);
}

TEST (Biquad, LowPassFollowsTheAnalogResponseWithQInDecibels)
{
    // q is given in dB: at the cut-off the RBJ low-pass answers with exactly that much gain.
    for (double sr : { 44100.0, 48000.0, 96000.0 })
        for (double q : { 0.0, 0.6, 1.0 })
            for (double f : { 200.0, 1000.0, 2000.0, 4000.0 })
            {
                Biquad b;
                b.setLowPass (1000.0, q, sr);
                // A quarter of a second, of which only the second half is measured, after the
                // filter's start-up transient has died away.
                const auto n = (size_t) (0.25 * sr);
                auto y = sine (f, sr, n);

                for (auto& v : y)
                    v = (float) b.process (v);

                const double Q = std::pow (10.0, q / 20.0);
                const double expected = toDb (analogMagnitude (warpedRatio (f, 1000.0, sr), 0, 0, 1, 1, 1 / Q, 1));
                EXPECT_NEAR (toDb (sineAmplitude (y, f, sr, n / 2, n / 2) / 0.5), expected, 0.02) << sr << " " << q << " " << f;
            }
}

TEST (Biquad, LowPassCutOffIsHeldBelowNyquist)
{
    Biquad clamped, reference;
    clamped.setLowPass (30000.0, 0.0, 48000.0);
    // 23520 Hz is 0.49 times the sample rate, the highest cut-off the design accepts at 48 kHz.
    reference.setLowPass (23520.0, 0.0, 48000.0);

    EXPECT_DOUBLE_EQ (clamped.b0, reference.b0);
    EXPECT_DOUBLE_EQ (clamped.b1, reference.b1);
    EXPECT_DOUBLE_EQ (clamped.a1, reference.a1);
    EXPECT_DOUBLE_EQ (clamped.a2, reference.a2);
}

TEST (Biquad, RedesigningKeepsTheHistory)
{
    Biquad b;
    b.setLowPass (500.0, 0.0, 48000.0);
    // Two samples fill the history with values other than zero, so a reset would show.
    b.process (1.0);
    b.process (0.5);
    const double x1 = b.x1, y1 = b.y1;
    b.setLowPass (800.0, 0.0, 48000.0);
    EXPECT_EQ (b.x1, x1);
    EXPECT_EQ (b.y1, y1);
}
