// The fit: the layout alone at growing text lengths, both modes (it should grow linearly),
// and the whole action in the editor on a pasted text, text box included.
#include "core/PlovisProcessor.h"
#include "editor/PlovisContent.h"
#include "editor/TextFit.h"

#include "EditorBenchMain.h"

#include <benchmark/benchmark.h>


namespace
{
juce::String wordsOfLength (int length)
{
    const char* words[] = { "robot ", "river, ", "stone. ", "remembers ", "a ", "over? " };
    juce::String text;
    for (int i = 0; text.length() < length; ++i)
        text += words[i % 6];
    return text.substring (0, length);
}

void layout (benchmark::State& state)
{
    const auto text = PlovisUI::toCodePoints (wordsOfLength ((int) state.range (0)));
    const bool onTheBeat = state.range (1) != 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (PlovisUI::layoutFitText (text, 16, 4.0, onTheBeat));

    state.SetComplexityN (state.range (0));
}
BENCHMARK (layout)->ArgsProduct ({ { 50, 2800, 20000, 100000 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

/** A paste of the given length into the editor's box, then the fit in both modes. */
void fitInTheEditor (benchmark::State& state)
{
    PlovisProcessor processor;
    PlovisContent content (processor);
    content.stopTimer();
    const auto paste = wordsOfLength ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        content.textBox.setText (paste, false);
        PlovisUI::setFitMode (processor, 0);
        state.ResumeTiming();

        content.applyFit();
        PlovisUI::setFitMode (processor, 1);
        content.applyFit();
    }
}
BENCHMARK (fitInTheEditor)->Arg (2800)->Arg (100000)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Each run builds a processor of its own, so the shared one stays unused.
    PlovisProcessor* shared = nullptr;
    return runEditorBenchmarks (argc, argv, shared);
}
