// Cost of the engine's fixed chain per block, idle and with every effect on, against block size
// (the per-chunk overhead shows at small blocks, the chunking at 4096); and the read-event ring's
// push, pop and full-ring drop, which the audio thread pays for every event.
#include "core/ReadEventQueue.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace
{
void renderBlocks (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const bool effects = state.range (1) != 0;

    juce::ScopedNoDenormals noDenormals;
    auto engine = std::make_unique<Plovis::Engine>();
    engine->prepare (48000.0);

    if (effects)
    {
        auto& s = engine->settings;
        s.space = 0.8;
        s.shimmer = 0.6;
        s.drive = 0.5;
        s.bits = 6;
        s.echo = 0.6;
        s.eqLowDb = 6.0;
        s.eqMudDb = 3.0;
        s.eqAirDb = -4.0;
    }

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    for (auto _ : state)
    {
        engine->render (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.SetLabel (std::string (effects ? "every effect on" : "idle") + ", items = samples");
}

void pushAndPop (benchmark::State& state)
{
    auto queue = std::make_unique<Plovis::ReadEventQueue>();
    std::vector<Plovis::ReadEvent> destination (Plovis::ReadEventQueue::numSlots);
    const Plovis::ReadEvent event;

    for (auto _ : state)
    {
        for (int i = 0; i < Plovis::ReadEventQueue::numSlots - 1; ++i)
            queue->push (event);

        benchmark::DoNotOptimize (queue->pop (destination.data(), (int) destination.size()));
    }

    state.SetItemsProcessed (state.iterations() * (Plovis::ReadEventQueue::numSlots - 1));
    state.SetLabel ("a full ring pushed and drained, items = events");
}

void pushIntoFullRing (benchmark::State& state)
{
    auto queue = std::make_unique<Plovis::ReadEventQueue>();
    const Plovis::ReadEvent event;

    while (queue->push (event)) {}

    for (auto _ : state)
        benchmark::DoNotOptimize (queue->push (event));

    state.SetLabel ("dropped");
}
} // namespace

BENCHMARK (renderBlocks)->ArgsProduct ({ { 16, 512, 4096 }, { 0, 1 } });
BENCHMARK (pushAndPop);
BENCHMARK (pushIntoFullRing);
BENCHMARK_MAIN();
