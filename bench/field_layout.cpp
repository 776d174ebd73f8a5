// Time to lay a text out on the field with its word analysis, as happens on the message thread
// for every text change (twice: the engine's field and the editor's).
#include "core/DictionaryLoading.h"
#include "engine/Field.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string sampleText (size_t length)
{
    const std::string words = "the river remembers every stone it has passed over ";
    std::string text;

    while (text.size() < length)
        text += words;

    text.resize (length);
    return text;
}

void layOut (benchmark::State& state)
{
    const Plovis::Field field;
    const auto text = sampleText ((size_t) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (field.setText (text));

    state.SetLabel (std::to_string (state.range (0)) + " characters");
}

void buildField (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (Plovis::Field());
}

} // namespace

BENCHMARK (layOut)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (buildField)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    Plovis::loadPronouncingDictionaryOnce();   // lay out with the real pronunciations

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
