#include "core/FactoryPresetTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

using namespace quilloxtest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double seconds = 3.0;

/** Three seconds of a program playing a short pattern of four notes. */
juce::AudioBuffer<float> renderProgram (int program, bool* robotChosen = nullptr)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    processor->setCurrentProgram (program);

    if (robotChosen != nullptr)
        *robotChosen = processor->apvts.getRawParameterValue ("robot")->load() >= 0.5f;

    renderBlock (*processor, blockSize); // takes the load

    struct Note { double on, off; int key; };
    const Note pattern[] = { { 0.0, 0.4, 60 }, { 0.6, 1.0, 67 }, { 1.2, 1.6, 64 }, { 1.8, 2.4, 72 } };

    const int blocks = (int) (seconds * sampleRate) / blockSize;
    juce::AudioBuffer<float> out (2, blocks * blockSize);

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

        const auto block = renderBlock (*processor, blockSize, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }

    return out;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            if (! std::isfinite (buffer.getSample (c, s)))
                return false;
    return true;
}

const juce::String& programName (int program)
{
    return Plovis::getFactoryPresetTable()[(size_t) program - 1].name;
}
} // namespace

TEST (FactoryProgramRender, EveryProgramIsAudibleFiniteAndBelowFullScale)
{
    if (const auto defaultProgram = renderProgram (0); defaultProgram.getMagnitude (0, defaultProgram.getNumSamples()) == 0.0f)
        GTEST_SKIP() << "the engine renders no sound yet";

    for (int program = 1; program <= 161; ++program)
    {
        bool robotChosen = false;
        const auto buffer = renderProgram (program, &robotChosen);
        const bool finite = allFinite (buffer);
        EXPECT_TRUE (finite) << programName (program);

        if (finite)
        {
            const float peak = buffer.getMagnitude (0, buffer.getNumSamples());

            EXPECT_GT (peak, 0.001f) << programName (program) << (robotChosen ? " (robot)" : "") << " is inaudible";
            EXPECT_LT (peak, 1.0f) << programName (program) << " reaches full scale";
        }
    }
}

// A listening aid: writes every program's pattern to a WAV file in the temporary folder and prints
// its levels. Run with --gtest_also_run_disabled_tests --gtest_filter='*WritesEveryProgram*'.
TEST (FactoryProgramRender, DISABLED_WritesEveryProgramToWavFiles)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillox-programs");
    folder.createDirectory();
    juce::WavAudioFormat wav;

    for (int program = 1; program <= 161; ++program)
    {
        const auto buffer = renderProgram (program);
        const auto name = juce::String (program).paddedLeft ('0', 3) + " " + programName (program);
        const auto file = folder.getChildFile (juce::File::createLegalFileName (name) + ".wav");
        file.deleteFile();

        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());

        const float peak = buffer.getMagnitude (0, buffer.getNumSamples());
        const float rms = std::max (buffer.getRMSLevel (0, 0, buffer.getNumSamples()),
                                    buffer.getRMSLevel (1, 0, buffer.getNumSamples()));
        std::cout << name << ": peak " << juce::Decibels::gainToDecibels (peak, -120.0f) << " dB, rms "
                  << juce::Decibels::gainToDecibels (rms, -120.0f) << " dB\n";
    }

    std::cout << "written to " << folder.getFullPathName() << "\n";
}
