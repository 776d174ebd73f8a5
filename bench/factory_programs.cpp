// What the processor costs as a host sees it: every factory program played with one fixed note
// pattern at 48 kHz in 512-sample blocks (render time over audio time per program, the median,
// the worst programs and the longest single block against its period), and setText on the
// message thread for a short and a long text.
//
// The program sweep plays 3 s per program; with a --benchmark_min_time below 0.1 s (the brief
// run the tests make) it plays 0.6 s per program.

#include "core/PlovisProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double blockPeriodSeconds = blockSize / sampleRate;

using Clock = std::chrono::steady_clock;

struct ProgramCost
{
    juce::String name;
    double load = 0.0;              // render time over audio time
    double longestBlockShare = 0.0; // the longest block's render time over its period
};

/** The pattern every program plays: every half second a note, every second one with a chord of
    three under it, each held for 0.4 s, walking up a scale. */
void addPatternEvents (juce::MidiBuffer& midi, int64_t blockStart)
{
    constexpr int64_t spacing = (int64_t) (0.5 * sampleRate);
    constexpr int64_t length = (int64_t) (0.4 * sampleRate);
    constexpr int keys[] { 60, 62, 64, 65, 67, 69, 71, 72 };

    const auto eventsIn = [&] (int64_t offset, auto&& add)
    {
        const int64_t first = (blockStart - offset + spacing - 1) / spacing;

        for (int64_t n = std::max<int64_t> (first, 0); n * spacing + offset < blockStart + blockSize; ++n)
            add (n, (int) (n * spacing + offset - blockStart));
    };

    const auto notesOf = [&] (int64_t n, auto&& each)
    {
        const int key = keys[n % 8];
        each (key);

        if (n % 2 == 1)
            for (int below : { 12, 17, 20 })
                each (key - below);
    };

    eventsIn (0, [&] (int64_t n, int at)
              { notesOf (n, [&] (int key) { midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), at); }); });
    eventsIn (length, [&] (int64_t n, int at)
              { notesOf (n, [&] (int key) { midi.addEvent (juce::MidiMessage::noteOff (1, key), at); }); });
}

ProgramCost playProgram (PlovisProcessor& processor, int program, double seconds)
{
    processor.setCurrentProgram (program);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // The load's fade and the all-notes-off it brings, not timed: a host hears those as one block.
    processor.processBlock (buffer, midi);

    ProgramCost cost { processor.getProgramName (program) };
    const int blocks = (int) (seconds / blockPeriodSeconds);
    double total = 0.0;

    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        addPatternEvents (midi, (int64_t) b * blockSize);

        const auto start = Clock::now();
        processor.processBlock (buffer, midi);
        const double elapsed = std::chrono::duration<double> (Clock::now() - start).count();

        total += elapsed;
        cost.longestBlockShare = std::max (cost.longestBlockShare, elapsed / blockPeriodSeconds);
    }

    cost.load = total / (blocks * blockPeriodSeconds);
    return cost;
}

void sweepEveryProgram (double secondsPerProgram)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);

    std::vector<ProgramCost> costs;

    for (int program = 0; program < processor->getNumPrograms(); ++program)
        costs.push_back (playProgram (*processor, program, secondsPerProgram));

    std::sort (costs.begin(), costs.end(), [] (const auto& a, const auto& b) { return a.load > b.load; });

    const auto& median = costs[costs.size() / 2];
    const auto longest = *std::max_element (costs.begin(), costs.end(), [] (const auto& a, const auto& b)
                                            { return a.longestBlockShare < b.longestBlockShare; });

    std::printf ("factory programs at 48 kHz, 512-sample blocks, %.1f s each (%zu programs)\n",
                 secondsPerProgram, costs.size());
    std::printf ("  median: %.3f %% of one core (%s)\n", 100.0 * median.load, median.name.toRawUTF8());
    std::printf ("  worst:  %.3f %% of one core (%s)\n", 100.0 * costs.front().load, costs.front().name.toRawUTF8());
    std::printf ("  longest block: %.2f %% of its period (%s)\n", 100.0 * longest.longestBlockShare,
                 longest.name.toRawUTF8());
    std::printf ("  heaviest ten:\n");

    for (size_t i = 0; i < std::min<size_t> (10, costs.size()); ++i)
        std::printf ("    %7.3f %%  longest block %6.2f %%  %s\n", 100.0 * costs[i].load,
                     100.0 * costs[i].longestBlockShare, costs[i].name.toRawUTF8());

    std::fflush (stdout);
}

juce::String textOfLength (int length, char variant)
{
    juce::String text;

    while (text.length() < length)
        text << "the river remembers every stone it has passed over " << juce::String::charToString (variant);

    return text.substring (0, length);
}

/** setText as the editor calls it for each edit; two texts alternate so that each call changes it. */
void setText (benchmark::State& state)
{
    auto processor = std::make_unique<PlovisProcessor>();
    const juce::String texts[] { textOfLength ((int) state.range (0), 'a'), textOfLength ((int) state.range (0), 'b') };
    int which = 0;

    for (auto _ : state)
        processor->setText (texts[which ^= 1]);

    state.SetLabel (std::to_string (state.range (0)) + " characters");
}
BENCHMARK (setText)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);

double minimumTimeAsked (int argc, char** argv)
{
    constexpr const char* flag = "--benchmark_min_time=";

    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], flag, std::strlen (flag)) == 0)
            return std::atof (argv[i] + std::strlen (flag));

    return 0.5;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;

    sweepEveryProgram (minimumTimeAsked (argc, argv) < 0.1 ? 0.6 : 3.0);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
