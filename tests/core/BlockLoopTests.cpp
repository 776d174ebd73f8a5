#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quilloxtest;

namespace
{
struct LatencyRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
        {
            latencies.push_back (p->getLatencySamples());

            // Some hosts re-activate the plug-in from inside the latency report.
            if (reenter && latencies.size() == 1)
                p->prepareToPlay (48000.0, 256);
        }
    }

    bool reenter = false;
    std::vector<int> latencies;
};
} // namespace

TEST (BlockLoop, PublishesSampleCountTimeAndBlockLength)
{
    PlovisProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    renderBlock (processor, 512);
    renderBlock (processor, 100);

    const auto& info = processor.getTransportInfo();
    EXPECT_EQ (info.sampleCountAtBlockEnd.load(), 612);
    EXPECT_EQ (info.blockLength.load(), 100);
    EXPECT_GT (info.timeStampMs.load(), 0.0);

    processor.prepareToPlay (48000.0, 512);
    renderBlock (processor, 64);
    EXPECT_EQ (info.sampleCountAtBlockEnd.load(), 64);
}

TEST (BlockLoop, BeforePrepareAndWithEmptyBlocksTheMeterStaysFinite)
{
    PlovisProcessor processor; // not prepared: renders at its default rate

    TestPlayHead head;
    head.play (0.0);
    processor.setPlayHead (&head);

    renderBlock (processor, 0);
    renderBlock (processor, 256);
    EXPECT_TRUE (std::isfinite (processor.getTransportInfo().outputPeak.load()));
    EXPECT_EQ (processor.getTransportInfo().outputPeak.load(), 0.0f);
}

TEST (BlockLoop, RendersSilenceWithOneStereoOutput)
{
    PlovisProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    const auto block = renderBlock (processor, 512);

    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
}

TEST (BlockLoop, AcceptsOnlyAStereoMainOutput)
{
    PlovisProcessor processor;
    using Set = juce::AudioChannelSet;
    const auto layout = [] (std::initializer_list<Set> inputs, std::initializer_list<Set> outputs)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.addArray (inputs);
        l.outputBuses.addArray (outputs);
        return l;
    };

    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout ({}, { Set::stereo() })));
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout ({ Set::mono(), Set::stereo() }, { Set::stereo() })));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout ({}, { Set::mono() })));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout ({}, { Set::create5point1() })));
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout ({ Set::stereo() }, {})));
}

TEST (BlockLoop, LoadWhileQuietIsAcknowledgedAtOnceAndStopsNotes)
{
    PlovisProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    renderBlock (processor, 256, midi);
    ASSERT_EQ (processor.soundingCounts[60].load(), 1);

    processor.loadingState = true;
    renderBlock (processor, 256);
    EXPECT_FALSE (processor.loadingState.load());
    EXPECT_EQ (processor.soundingCounts[60].load(), 1); // still held until the load is done

    processor.stateChanged = true;
    renderBlock (processor, 256);
    EXPECT_FALSE (processor.stateChanged.load());
    EXPECT_EQ (processor.soundingCounts[60].load(), 0);
}

TEST (BlockLoop, RestartRequestIsConsumedByATransportStart)
{
    PlovisProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    TestPlayHead head;
    processor.setPlayHead (&head);

    processor.songRestartRequested = true;
    head.play (0.0);
    renderBlock (processor, 256);
    EXPECT_FALSE (processor.songRestartRequested.load());
}

TEST (BlockLoop, SingEarlyLatencyIsReportedOutsideTheEngineLock)
{
    PlovisProcessor processor;
    LatencyRecorder recorder;
    recorder.reenter = true;
    processor.addListener (&recorder);

    setPlain (processor, "robotTiming", 4.0f);
    processor.prepareToPlay (48000.0, 256); // re-entered from the report: must not deadlock

    EXPECT_EQ (processor.getLatencySamples(), 5760);
    ASSERT_FALSE (recorder.latencies.empty());
    EXPECT_EQ (recorder.latencies.front(), 5760);

    setPlain (processor, "robotTiming", 2.0f);
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    setPlain (processor, "robotTiming", 4.0f);
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor.getLatencySamples(), 5292);

    processor.removeListener (&recorder);
}

TEST (BlockLoop, DestroyingWithAPendingReportIsSafe)
{
    // The constructor queues its first report; nothing pumps the message loop before destruction.
    for (int i = 0; i < 3; ++i)
    {
        auto processor = std::make_unique<PlovisProcessor>();
        processor->setText ("changed " + juce::String (i));
        processor.reset();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    SUCCEED();
}
