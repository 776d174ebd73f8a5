#pragma once

#include "core/PlovisProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

/*  The main of an editor benchmark: points HOME at a fresh folder (so the user's own
    family settings stay out of it), starts the framework, builds one processor for
    the benchmarks to open editors on, runs them and cleans up.
*/
inline int runEditorBenchmarks (int argc, char** argv, PlovisProcessor*& processorForBenchmarks)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quillox-bench-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        PlovisProcessor instance;
        processorForBenchmarks = &instance;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        processorForBenchmarks = nullptr;
    }

    home.deleteRecursively();
    return 0;
}
