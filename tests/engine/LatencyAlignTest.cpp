#include "engine/LatencyAlign.h"
#include "engine/SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    /** Index of the first sample whose magnitude exceeds a small threshold, or -1. */
    int firstNonZero (const std::vector<float>& samples)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs (samples[i]) > 1e-6f)
                return (int) i;

        return -1;
    }

    /** Runs an impulse at sample 0 through the align lines in chunks; returns all three outputs. */
    std::vector<std::vector<float>> alignImpulse (Plovis::LatencyAlign& align, int latency, int total, int chunk)
    {
        std::vector<std::vector<float>> out (3);

        for (int start = 0; start < total; start += chunk)
        {
            std::vector<std::vector<float>> buffers (3, std::vector<float> ((size_t) chunk, 0.0f));

            if (start == 0)
                for (auto& b : buffers)
                    b[0] = 1.0f;

            align.process (buffers[0].data(), buffers[1].data(), buffers[2].data(), chunk, latency);

            for (size_t k = 0; k < 3; ++k)
                out[k].insert (out[k].end(), buffers[k].begin(), buffers[k].end());
        }

        return out;
    }
} // namespace

TEST (LatencyAlign, DelaysSoundsPadAndCleanBusByTheLeadAcrossChunks)
{
    struct Case { double rate; int latency; int chunk; };

    for (const auto& c : { Case { 48000.0, 5760, 512 }, Case { 44100.0, 5292, 2048 }, Case { 48000.0, 100, 37 } })
    {
        Plovis::LatencyAlign align;
        align.prepare (c.rate);

        const auto out = alignImpulse (align, c.latency, 8192, c.chunk);

        for (const auto& channel : out)
            EXPECT_EQ (firstNonZero (channel), c.latency) << c.rate << " " << c.latency;

        EXPECT_EQ (align.getDelay(), c.latency);
    }
}

TEST (LatencyAlign, WithoutLatencyNothingIsDelayed)
{
    Plovis::LatencyAlign align;
    align.prepare (48000.0);

    const auto out = alignImpulse (align, 0, 1024, 256);

    EXPECT_EQ (firstNonZero (out[0]), 0);
    EXPECT_EQ (align.getDelay(), 0);
}

TEST (LatencyAlign, ADelayLongerThanTheLinesIsHeldToThem)
{
    Plovis::LatencyAlign align;
    align.prepare (48000.0);   // lines of 12004 samples

    const auto out = alignImpulse (align, 50000, 16384, 2048);

    EXPECT_EQ (align.getDelay(), 12002);
    EXPECT_EQ (firstNonZero (out[0]), 12002);
}

TEST (LatencyAlign, ANewDelayClearsWhatTheLinesHeld)
{
    Plovis::LatencyAlign align;
    align.prepare (48000.0);

    // An impulse enters with a 5760-sample delay, then the delay changes before it comes out.
    alignImpulse (align, 5760, 2048, 2048);
    const auto out = alignImpulse (align, 3000, 8192, 2048);

    // Only the new impulse comes out; the stale one is gone.
    EXPECT_EQ (firstNonZero (out[0]), 3000);

    auto rest = out[0];
    rest[3000] = 0.0f;
    EXPECT_EQ (firstNonZero (rest), -1);
}

TEST (SoundEngine, SpeechJoinsAfterTheAlignmentSoItIsNotDelayed)
{
    auto sound = std::make_unique<Plovis::SoundEngine>();
    sound->prepare (48000.0);
    sound->latency = 5760;

    std::vector<float> speechLeft (512, 0.0f), speechRight (512, 0.0f);
    speechLeft[10] = 0.5f;
    speechRight[20] = -0.25f;

    std::vector<float> left (512, 1.0f), right (512, 1.0f);
    sound->setSpeechBuses (speechLeft.data(), speechRight.data());
    sound->render (left.data(), right.data(), 512);

    // The speech passes the output stage's soft clip, undelayed.
    EXPECT_EQ (firstNonZero (left), 10);
    EXPECT_FLOAT_EQ (left[10], std::tanh (0.8f * 0.5f));
    EXPECT_EQ (firstNonZero (right), 20);
    EXPECT_FLOAT_EQ (right[20], std::tanh (0.8f * -0.25f));
    EXPECT_EQ (sound->now, 512);

    // Without buses nothing is added.
    sound->setSpeechBuses (nullptr, nullptr);
    sound->render (left.data(), right.data(), 512);
    EXPECT_EQ (firstNonZero (left), -1);
    EXPECT_EQ (firstNonZero (right), -1);
}
