/*
 * Renders audio without pause on one thread while the test thread changes text, parameters,
 * programs, state and keyboard notes. The two sides share the processor, and the render thread
 * reports back through atomics. Preparing the processor and capturing its state come first, before
 * the render thread exists.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace quilloxtest;

namespace
{
/** Renders blocks with notes on a thread of its own until stopped, as a host's audio thread would. */
class RenderThread
{
public:
    explicit RenderThread (PlovisProcessor& p) : processor (p), thread ([this] { run(); }) {}

    // The flag must be cleared before the join, or run() would loop on and the join would not
    // return.
    ~RenderThread()
    {
        running = false;
        thread.join();
    }

    bool allFinite() const { return finite.load(); }
    int blocksRendered() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        int key = 48;

        while (running)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 96 - key, (juce::uint8) 0), 100);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, key), 200);
            key = key >= 72 ? 48 : key + 1;

            processor.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                if (! std::isfinite (buffer.getMagnitude (c, 0, 256)))
                    finite = false;
            ++blocks;
        }
    }

    PlovisProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    // Declared last because members are initialised in order: run() starts at once and reads the
    // atomics above.
    std::thread thread;
};
} // namespace

TEST (MessageThreadWhileRendering, TextStateProgramsAndParametersChangeSafely)
{
    PlovisProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    RenderThread audio (processor);

    for (int i = 0; i < 60; ++i)
    {
        processor.setText ("change " + juce::String (i) + (i % 2 == 0 ? " and a longer line of text" : ""));
        setPlain (processor, "voice", (float) (i % 11));
        setPlain (processor, "robot", (float) (i % 7));
        setPlain (processor, "robotTiming", (float) (i % 5));
        setPlain (processor, "output", (float) -(i % 24));
        processor.setCurrentProgram (i % processor.getNumPrograms());
        if (i % 10 == 0)
            processor.setStateInformation (state.getData(), (int) state.getSize());
        processor.keyboardState.noteOn (1, 60 + i % 12, 0.7f);
        // Releases the key pressed six rounds earlier: round 6 releases 60, which round 0 pressed.
        processor.keyboardState.noteOff (1, 60 + (i + 6) % 12, 0.0f);
        // Lets queued message-thread work run while blocks are being rendered.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The changes may finish before much audio has been rendered, so wait for a minimum number of
    // blocks before judging the result.
    while (audio.blocksRendered() < 50)
        std::this_thread::yield();

    EXPECT_TRUE (audio.allFinite());
}
