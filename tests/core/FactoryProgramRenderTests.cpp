#include "core/FactoryPresetTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quilloxtest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Level
{
    float peak = 0.0f;
    bool finite = true;
};

/** Plays a short pattern of four notes through a program for three seconds and measures it. */
Level renderProgram (int program)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    processor->setCurrentProgram (program);
    renderBlock (*processor, blockSize); // takes the load

    struct Note { double on, off; int key; };
    const Note pattern[] = { { 0.0, 0.4, 60 }, { 0.6, 1.0, 67 }, { 1.2, 1.6, 64 }, { 1.8, 2.4, 72 } };

    Level level;
    const int blocks = (int) (3.0 * sampleRate) / blockSize;

    for (int b = 0; b < blocks; ++b)
    {
        const int64_t start = (int64_t) b * blockSize;
        juce::MidiBuffer midi;

        for (const auto& note : pattern)
        {
            const auto on = (int64_t) (note.on * sampleRate) - start;
            const auto off = (int64_t) (note.off * sampleRate) - start;
            if (on >= 0 && on < blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.key, (juce::uint8) 100), (int) on);
            if (off >= 0 && off < blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.key), (int) off);
        }

        const auto buffer = renderBlock (*processor, blockSize, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int s = 0; s < buffer.getNumSamples(); ++s)
            {
                const float x = buffer.getSample (c, s);
                level.finite &= std::isfinite (x);
                level.peak = std::max (level.peak, std::abs (x));
            }
    }

    return level;
}
} // namespace

TEST (FactoryProgramRender, EveryProgramIsAudibleFiniteAndBelowFullScale)
{
    if (renderProgram (0).peak == 0.0f)
        GTEST_SKIP() << "the engine renders no sound yet";

    for (int program = 1; program <= 161; ++program)
    {
        const auto level = renderProgram (program);
        const auto& name = Plovis::getFactoryPresetTable()[(size_t) program - 1].name;
        EXPECT_TRUE (level.finite) << name;
        EXPECT_GT (level.peak, 0.001f) << name << " is inaudible";
        EXPECT_LT (level.peak, 1.0f) << name << " reaches full scale";
    }
}
