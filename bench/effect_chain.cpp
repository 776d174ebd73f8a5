// Cost of the effect stages per sample: the reverb alone (with and without shimmer, and ringing out
// after a long silence, where a missing denormal guard would show), and the whole chain at its heaviest.
#include "engine/CleanBusJoin.h"
#include "engine/Equaliser.h"
#include "engine/SoundEffects.h"
#include "engine/ToneEcho.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace
{
    // Drives the effect stages with repeatable noise in stereo blocks of this many samples, at 48
    // kHz. Each benchmark prepares its own stages before the timed loop, so no reverb tail or echo
    // carries over from another one. The stages work in place on the left and right buffers, which
    // is why the input is written afresh before each block.
    constexpr int chunk = 512;

    void fillNoise (std::vector<float>& x, uint32_t& state)
    {
        for (auto& v : x)
        {
            // A xorshift generator: the state must not be zero, which would stay zero for ever. A
            // seed of 1 becomes 8193, is unchanged by the right shift, then becomes 270369, giving
            // about -0.49994. The state is the caller's, so the noise continues from block to
            // block.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = (float) ((double) state / 4294967296.0 - 0.5);
        }
    }

    void reverbOnly (benchmark::State& state, double shimmer, bool silent)
    {
        juce::ScopedNoDenormals noDenormals;
        Plovis::Reverb reverb;
        reverb.prepare (48000);
        std::vector<float> left (chunk), right (chunk);
        uint32_t seed = 1;

        // A loud second, then (for the silent case) two minutes of nothing before measuring.
        for (int i = 0; i < 94; ++i)
        {
            // 94 blocks of 512 are 48,128 samples, just over a second.
            fillNoise (left, seed);
            right = left;
            reverb.process (left.data(), right.data(), chunk, 0.0, 1.0, shimmer);
        }

        if (silent)
            for (int i = 0; i < 120 * 94; ++i)
            {
                // Cleared before each block because the last call left the reverb's output here,
                // which would otherwise be fed back in as input.
                std::fill (left.begin(), left.end(), 0.0f);
                std::fill (right.begin(), right.end(), 0.0f);
                reverb.process (left.data(), right.data(), chunk, 0.0, 1.0, shimmer);
            }

        for (auto _ : state)
        {
            // Filling the input is inside the timed loop, so the noise cases also pay for the
            // generator and the silent case only for a clear.
            if (silent)
                std::fill (left.begin(), left.end(), 0.0f);
            else
                fillNoise (left, seed);

            right = left;
            reverb.process (left.data(), right.data(), chunk, 0.6, 1.0, shimmer);
            benchmark::DoNotOptimize (left.data());
        }

        state.SetItemsProcessed (state.iterations() * chunk);
    }

    void fullChain (benchmark::State& state)
    {
        juce::ScopedNoDenormals noDenormals;
        Plovis::SoundEffects fx;
        Plovis::ToneEcho echo;
        Plovis::Equaliser eq;
        fx.prepare (48000);
        echo.prepare (48000);
        eq.prepare (48000);

        Plovis::SoundEffects::Parameters p;
        p.bits = 8;
        p.drive = 1.0;
        p.reverbAmount = 0.85;
        p.reverbSize = 1.0;
        p.shimmer = 1.0;

        std::vector<float> left (chunk), right (chunk), clean (chunk, 0.1f);
        uint32_t seed = 1;

        for (auto _ : state)
        {
            fillNoise (left, seed);
            right = left;
            fx.process (left.data(), right.data(), chunk, p);
            echo.process (left.data(), right.data(), chunk, 9000, 0.85, 120, 0.25);
            // The clean signal joins after the effects and the echo, so it skips both but still
            // passes through the equaliser.
            Plovis::joinCleanBus (left.data(), right.data(), clean.data(), chunk);
            eq.process (left.data(), right.data(), chunk, 12, 12, 12);
            benchmark::DoNotOptimize (left.data());
        }

        state.SetItemsProcessed (state.iterations() * chunk);
    }
}

// The values after each case name become shimmer and silent.
BENCHMARK_CAPTURE (reverbOnly, plain, 0.0, false);
BENCHMARK_CAPTURE (reverbOnly, shimmer, 1.0, false);
BENCHMARK_CAPTURE (reverbOnly, afterTwoMinutesOfSilence, 1.0, true);
BENCHMARK (fullChain);

BENCHMARK_MAIN();
