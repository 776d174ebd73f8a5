#pragma once

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

/** Runs the benchmarks of an editor program with the framework's GUI side initialised and
    HOME in a temporary folder, which keeps the user's own family settings out of it. */
inline int runEditorBenchmarks (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quillox-bench-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return 0;
}
