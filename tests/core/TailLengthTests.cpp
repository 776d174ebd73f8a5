// The tail the processor reports: what the current settings ring for after the last key-up, down
// to -60 dB, never less than ten seconds, asked for from any thread.
#include "core/FactoryPresetTable.h"
#include "support/AllocationCounter.h"
#include "support/AudioMeasures.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace quilloxtest;
namespace am = audiomeasure;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double tailRate = 22050.0;

int programNamed (const juce::String& name)
{
    const auto& table = Plovis::getFactoryPresetTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return (int) i + 1;
    return -1;
}

/** Plays C4 with E4 and G4 for a second and renders on until the reported tail has passed;
    returns how far below the loudest 50 ms the last 50 ms lie, in dB. */
double fallAtTheTail (PlovisProcessor& processor, double tail, double rate)
{
    renderBlock (processor, blockSize); // takes the load

    // Both counts round up to whole blocks, so the render never stops short of the tail. At 22050
    // Hz the keys are held for 44 blocks (43.07 rounded up), and a ten second tail adds 431,
    // giving 475 blocks in all.
    const int keyUp = (int) std::ceil (rate / blockSize);
    const int end = keyUp + (int) std::ceil (tail * rate / blockSize);
    std::vector<float> mono;

    for (int b = 0; b < end; ++b)
    {
        // A new buffer for each block keeps the note-ons in block 0 and the note-offs in block
        // keyUp from being sent twice.
        juce::MidiBuffer midi;
        for (int key : { 60, 64, 67 })
        {
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            if (b == keyUp)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        }

        const auto block = renderBlock (processor, blockSize, midi);
        for (int i = 0; i < blockSize; ++i)
            mono.push_back (0.5f * (block.getSample (0, i) + block.getSample (1, i)));
    }

    const auto window = (size_t) (0.05 * rate);
    double loudest = 0.0;
    // The windows lie end to end, and a remainder shorter than one window is left out of the
    // search for the loudest.
    for (size_t from = 0; from + window <= mono.size(); from += window)
        loudest = std::max (loudest, am::rms (mono, from, window));

    // The last window is counted back from the final sample, so it need not line up with the
    // windows above. A positive result means the sound has fallen.
    return am::gainToDb (loudest) - am::gainToDb (am::rms (mono, mono.size() - window, window));
}
} // namespace

TEST (TailLength, NeverUnderTenSecondsAndLongerWhereTheSettingsRingLonger)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    EXPECT_GE (processor->getTailLengthSeconds(), 10.0);

    setPlain (*processor, "space", 100.0f);
    setPlain (*processor, "size", 100.0f);
    // Kept before the echo is turned up, so that the next check compares the same reverb with and
    // without repeats.
    const double longReverb = processor->getTailLengthSeconds();
    EXPECT_GT (longReverb, 30.0) << "a 30 s reverb";

    setPlain (*processor, "echo", 85.0f);
    EXPECT_GT (processor->getTailLengthSeconds(), longReverb) << "the echo's repeats follow the reverb";

    // Size stays at 100 here, so the exact ten seconds also show that a long reverb adds nothing
    // to the tail once space is at 0.
    setPlain (*processor, "space", 0.0f);
    setPlain (*processor, "echo", 0.0f);
    setPlain (*processor, "decay", 0.0f);
    setPlain (*processor, "pad", 0.0f);
    setPlain (*processor, "robot", 0.0f);
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), 10.0) << "short sounds still report ten seconds";
}

TEST (TailLength, EveryFactoryProgramFallsSixtyDecibelsWithinItsReportedTail)
{
    // Every program reports a finite tail of ten seconds or more, and is heard to fall 60 dB in it
    // (at a low rate, to keep the many seconds of tails quick to render).
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);

    int longest = 1;
    double longestTail = 0.0;
    for (int program = 1; program < processor->getNumPrograms(); ++program)
    {
        processor->setCurrentProgram (program);
        const double tail = processor->getTailLengthSeconds();
        // Checked apart from the lower bound, because an infinite tail would pass that one.
        EXPECT_TRUE (std::isfinite (tail)) << processor->getProgramName (program);
        EXPECT_GE (tail, 10.0) << processor->getProgramName (program);
        if (tail > longestTail)
            longestTail = tail, longest = program;
    }
    std::cout << "longest reported tail: " << longestTail << " s (" << processor->getProgramName (longest) << ")\n";

    for (int program = 1; program < processor->getNumPrograms(); ++program)
    {
        ASSERT_GE (program, 1);
        SCOPED_TRACE (processor->getProgramName (program).toStdString());
        // A new processor for each program keeps one program's ringing out of the next one's
        // measurement. The tail is asked for again at the low rate, since that is the rate at
        // which the fall is rendered.
        auto heard = std::make_unique<PlovisProcessor>();
        heard->prepareToPlay (tailRate, blockSize);
        heard->setCurrentProgram (program);
        const double tail = heard->getTailLengthSeconds();
        EXPECT_GE (fallAtTheTail (*heard, tail, tailRate), 60.0) << "after " << tail << " s";
    }
}

TEST (TailLength, AnyThreadMayAskWithoutAllocatingWhileTheAudioRuns)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);

    {
        // The scope ends before the second thread starts, so the count covers just this one query
        // and its check.
        qtest::ScopedAllocationCount allocations;
        const double tail = processor->getTailLengthSeconds();
        EXPECT_GE (tail, 10.0);
        EXPECT_EQ (allocations.count(), 0);
    }

    std::atomic<bool> done { false };
    // The asking thread only counts bad answers; the main thread judges the total after the join.
    std::atomic<int> bad { 0 };
    std::thread asker ([&]
    {
        // Negating the whole condition makes a NaN count as bad, as well as an infinity or a tail
        // under ten seconds.
        while (! done.load())
            if (const double tail = processor->getTailLengthSeconds(); ! (std::isfinite (tail) && tail >= 10.0))
                ++bad;
    });

    for (int b = 0; b < 200; ++b)
    {
        // The settings change before each block, so the asker meets many combinations: space
        // climbs from 0 to 99 twice, while echo jumps about in steps of 7 and stays between 0 and
        // 84.
        setPlain (*processor, "space", (float) (b % 100));
        setPlain (*processor, "echo", (float) ((b * 7) % 85));
        juce::MidiBuffer midi;
        if (b % 20 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        renderBlock (*processor, blockSize, midi);
    }

    // The flag must be set before the join, or the asker would loop for ever and the join would
    // never return.
    done = true;
    asker.join();
    EXPECT_EQ (bad.load(), 0);
}
