// One editor frame of the content panel while 16 held notes ripple over the field: the
// refresh (drain, release, animation, printout) plus a paint of the panel, at 1x and at
// the largest zoom. The adaptive timer stays at 16 ms while the average is below 2.5 ms.
#include "core/PlovisProcessor.h"
#include "editor/PlovisEditor.h"
#include "EditorBenchMain.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 400;  // two blocks make one 60 Hz frame of audio

void refreshAndPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;

    PlovisProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    PlovisContent content (processor);
    content.stopTimer();  // frames come from the loop below

    juce::AudioBuffer<float> audio (2, blockSize);
    const auto render = [&] (juce::MidiBuffer midi)
    {
        audio.clear();
        processor.processBlock (audio, midi);
    };

    juce::MidiBuffer notes;
    for (int i = 0; i < 16; ++i)
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 4 * i, (juce::uint8) 100), i * 20);
    render (notes);

    juce::Image target (juce::Image::RGB, juce::roundToInt (1280 * scale), juce::roundToInt (816 * scale), true);
    const auto frame = [&]
    {
        content.refreshControls (1.0 / 60.0);
        // What a frame repaints: the field and the printout redraw themselves every frame,
        // the rest only on a change, as the window's peer would clip it.
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        juce::RectangleList<int> dirty (content.fieldView.getBounds());
        dirty.add (content.printout.getBounds());
        g.reduceClipRegion (dirty);
        content.paintEntireComponent (g, true);
    };

    // Warm the glyph caches and let the ripples spread.
    for (int i = 0; i < 120; ++i)
    {
        render ({});
        render ({});
        frame();
    }

    double worstMs = 0.0, totalMs = 0.0;
    int frames = 0;

    for (auto _ : state)
    {
        // The audio of one frame, untimed: the engine's cost is not the editor's.
        render ({});
        render ({});

        const double start = juce::Time::getMillisecondCounterHiRes();
        frame();
        const double ms = juce::Time::getMillisecondCounterHiRes() - start;
        state.SetIterationTime (ms / 1000.0);
        worstMs = std::max (worstMs, ms);
        totalMs += ms;
        ++frames;
    }

    state.counters["avg_ms"] = totalMs / std::max (frames, 1);
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK (refreshAndPaint)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Each run builds and prepares a processor of its own, so the shared one stays unused.
    PlovisProcessor* shared = nullptr;
    return runEditorBenchmarks (argc, argv, shared);
}
