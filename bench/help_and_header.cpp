// Message-thread costs of the family pieces that run all the time: one look of the help
// strip under the pointer (about fifteen a second in every open editor) over the whole
// content tree, and a paint of the header while the pointer moves over the preset pill.
#include "core/PlovisProcessor.h"
#include "EditorBenchMain.h"
#include "editor/PlovisEditor.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace
{
// Built in main, inside the framework's lifetime.
PlovisProcessor* benchProcessor = nullptr;

// Where the pointer rests: over a control deep in the tree, over bare background, or elsewhere.
std::optional<juce::Point<int>> pointerFor (PlovisContent& content, int where)
{
    switch (where)
    {
        case 0:  return content.getLocalPoint (&content.footer.getSizeButton(), juce::Point<int> (40, 12));
        case 1:  return juce::Point<int> (640, 250);
        default: return std::nullopt;
    }
}

void helpStripLook (benchmark::State& state)
{
    PlovisEditor editor (*benchProcessor);
    auto& strip = editor.content.footer.getInfoStrip();
    const auto pointer = pointerFor (editor.content, (int) state.range (0));
    strip.locatePointer = [pointer] { return pointer; };

    for (auto _ : state)
        strip.timerCallback();
}
BENCHMARK (helpStripLook)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void headerPaintWithPillHovered (benchmark::State& state)
{
    PlovisEditor editor (*benchProcessor);
    editor.setScale (state.range (0) / 100.0);
    auto& header = editor.content.header;
    auto& pill = header.getPresetPill();
    const auto area = editor.getLocalArea (&header, header.getLocalBounds());
    float x = 0.0f;

    for (auto _ : state)
    {
        x = x > 390.0f ? 5.0f : x + 7.0f;
        pill.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 17.0f }, {},
                                          1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &pill, &pill, juce::Time(), { x, 17.0f },
                                          juce::Time(), 0, false));
        benchmark::DoNotOptimize (editor.createComponentSnapshot (area, true, 1.0f));
    }
}
BENCHMARK (headerPaintWithPillHovered)->Arg (70)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return runEditorBenchmarks (argc, argv, benchProcessor);
}
