// Message-thread costs of the editor window: one zoom step while the corner is dragged
// (each new 0.01 step reads and writes the family Window settings file) and one full
// paint of the window at two scales.
#include "core/PlovisProcessor.h"
#include "EditorBenchMain.h"
#include "editor/PlovisEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// Built in main, inside the framework's lifetime.
PlovisProcessor* benchProcessor = nullptr;

PlovisProcessor& processor() { return *benchProcessor; }

void zoomStepWithSettingsWrite (benchmark::State& state)
{
    PlovisEditor editor (processor());
    int step = 0;

    for (auto _ : state)
    {
        // Alternate between 70 distinct 0.01 steps so every resize stores a new zoom.
        const auto width = juce::roundToInt (1280.0 * (0.7 + 0.01 * (step++ % 70)));
        editor.setSize (width, juce::roundToInt (width * 816.0 / 1280.0));
    }
}
BENCHMARK (zoomStepWithSettingsWrite)->Unit (benchmark::kMillisecond);

void paintWindow (benchmark::State& state)
{
    PlovisEditor editor (processor());
    editor.setScale (state.range (0) / 100.0);

    for (auto _ : state)
        benchmark::DoNotOptimize (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f));
}
BENCHMARK (paintWindow)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return runEditorBenchmarks (argc, argv, benchProcessor);
}
