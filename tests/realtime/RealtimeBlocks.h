/*
 * Runs a processor at 48 kHz in stereo blocks of 512 samples and enters the real-time context just
 * around processBlock. The MIDI buffer is filled before the scope opens, because adding events may
 * allocate and would then count against the processor. SetUp sizes the buffers that the blocks
 * reuse.
 */
#pragma once

#include "realtime/RealtimeScope.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace quilloxtest
{
/** Drives the processor block by block with every block inside a real-time scope. Whatever a
    test does between blocks stands for the message thread. */
class RealtimeBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        __rtsan_init();
        processor.prepareToPlay (48000.0, blockSize);
        buffer.setSize (2, blockSize);
        midi.ensureSize (4096);
    }

    void block (std::initializer_list<juce::MidiMessage> messages = {})
    {
        midi.clear();
        int position = 0;
        // Messages land 7 samples apart, at 7, 14, 21 and so on, and the modulo keeps a long list
        // inside the block: the 74th would be at 518 and wraps to 6.
        for (const auto& m : messages)
            midi.addEvent (m, (position += 7) % blockSize);

        RealtimeScope scope;
        processor.processBlock (buffer, midi);
    }

    void blocks (int count)
    {
        for (int i = 0; i < count; ++i)
            block();
    }

    static juce::MidiMessage on (int key, int velocity = 100) { return juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity); }
    static juce::MidiMessage off (int key) { return juce::MidiMessage::noteOff (1, key); }
    static juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }

    static constexpr int blockSize = 512;
    PlovisProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
} // namespace quilloxtest
