// Cost of the pronouncing dictionary: the first processor construction (gunzip plus parse),
// a second construction (which must skip both), and the parts on their own.

#include "core/DictionaryLoading.h"
#include "core/PlovisProcessor.h"
#include "speech/Dictionary.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
    // Times two processor constructions from main, then lets the benchmark library measure
    // unpacking, parsing and word lookup separately. The constructions come first because the
    // lookup benchmarks read the shared Dictionary::instance(), which is filled by then, while the
    // parse benchmark fills a dictionary of its own. The end time is taken before the processor is
    // destroyed, so teardown is not counted.
    double millisecondsToConstructProcessor()
    {
        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<PlovisProcessor>();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::milli> (end - start).count();
    }

    void unpackEmbedded (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (Plovis::unpackEmbeddedDictionary().getSize());
    }
    BENCHMARK (unpackEmbedded)->Unit (benchmark::kMillisecond);

    void parseWholeFile (benchmark::State& state)
    {
        // Unpacked once outside the loop so that only the parse is timed. The same dictionary
        // object is parsed into on each pass, so later passes start from one that has already been
        // used.
        const auto text = Plovis::unpackEmbeddedDictionary();
        Plovis::Dictionary dictionary;
        for (auto _ : state)
            dictionary.parse (static_cast<const char*> (text.getData()), text.getSize());
        state.counters["entries"] = (double) dictionary.size();
    }
    BENCHMARK (parseWholeFile)->Unit (benchmark::kMillisecond);

    void lookupMixedWords (benchmark::State& state)
    {
        const char* words[] = { "the", "river", "remembers", "every", "stone", "moonriver", "sooo", "qwrtz",
                                "xkcd", "hello", "can't", "riverstone", "zyzzyva", "blorptastic", "mp" };
        const auto& dictionary = Plovis::Dictionary::instance();
        for (auto _ : state)
            for (const char* w : words)
                benchmark::DoNotOptimize (dictionary.lookup (w, true));
        // Each pass looks up all 15 words, so the reported rate is per word, not per pass.
        state.SetItemsProcessed (state.iterations() * (int64_t) std::size (words));
    }
    BENCHMARK (lookupMixedWords);

    // A pasted 100,000-letter word: spelled out, or through the rules after the compound search.
    void lookupPastedWord (benchmark::State& state)
    {
        std::string word;
        // Both patterns land exactly on 100,000 letters: 5,000 appends of the 20 consonants, or
        // 25,000 of the four-letter one.
        while (word.size() < 100000)
            word += state.range (0) == 0 ? "bcdfghjklmnpqrstvwxz" : "toto";
        const auto& dictionary = Plovis::Dictionary::instance();
        for (auto _ : state)
            benchmark::DoNotOptimize (dictionary.lookup (word, true));
    }
    BENCHMARK (lookupPastedWord)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    // Declared first so that it outlives both timed processors and the benchmarks run below.
    juce::ScopedJuceInitialiser_GUI juce;

    const auto first = millisecondsToConstructProcessor();
    const auto second = millisecondsToConstructProcessor();
    std::printf ("first processor construction (gunzip + parse): %.2f ms\n", first);
    std::printf ("second processor construction: %.2f ms\n", second);
    std::printf ("dictionary entries: %zu\n", Plovis::Dictionary::instance().size());
    std::fflush (stdout);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
