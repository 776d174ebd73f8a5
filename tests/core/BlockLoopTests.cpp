/*
 * Drives whole blocks through the processor and checks what surrounds the sound itself: transport
 * counters, bus layouts, latency reports, output level, state loads and the peak meter. The usual
 * path is to prepare, render, then read the public atomics or the returned buffer. A state load is
 * a two-flag exchange: loadingState asks for silence and a block clears it, then stateChanged
 * announces the end and the next block stops the notes. Comparisons between two processors need
 * both to have rendered the same number of blocks.
 */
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
            // Stored before the re-entry below, so a report nested inside that call finds two
            // entries and does not prepare yet again.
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
    // The count runs across blocks, 512 + 100, whereas the block length is that of the latest
    // block.
    EXPECT_EQ (info.sampleCountAtBlockEnd.load(), 612);
    EXPECT_EQ (info.blockLength.load(), 100);
    EXPECT_GT (info.timeStampMs.load(), 0.0);

    // Preparing again restarts the count, so the next block ends at 64 rather than 676.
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

    // checkBusesLayoutSupported also demands the processor's own number of buses, so the layout
    // with two inputs is put to isBusesLayoutSupported directly.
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

    // Clearing this flag is the audio side's acknowledgement; it happens within one block, and the
    // held note keeps its count for now.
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

    // A lead of 0.12 s: 48000 * 0.12 = 5760 samples here, and 44100 * 0.12 = 5292 further down.
    // Timing 2 has no lead, hence the 0 between them.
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
        // Destroys the processor before the message loop has run, so a report still queued has to
        // cope with its target being gone.
        processor.reset();
    }
    // Gives leftover reports their chance to be delivered, now that the three processors no longer
    // exist.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    SUCCEED();
}

namespace
{
/** A processor that has been playing a chord long enough to sound. */
struct SoundingProcessor
{
    explicit SoundingProcessor (float outputDb = 0.0f)
    {
        setPlain (processor, "output", outputDb);
        setPlain (processor, "echo", 0.0f);
        processor.prepareToPlay (48000.0, blockSize);

        juce::MidiBuffer chord;
        for (int key : { 60, 64, 67, 72 })
            chord.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 110), 0);
        // The chord's block and the 40 after it make 41 * 512 = 20992 samples, about 0.44 s of
        // sound before a test takes its first block.
        renderBlock (processor, blockSize, chord);

        for (int i = 0; i < 40; ++i)
            renderBlock (processor, blockSize);
    }

    juce::AudioBuffer<float> next() { return renderBlock (processor, blockSize); }

    static constexpr int blockSize = 512;
    PlovisProcessor processor;
};

float peakOf (const juce::AudioBuffer<float>& b)
{
    return std::max (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples()));
}
} // namespace

TEST (BlockLoop, OutputLevelScalesTheWholeBlock)
{
    SoundingProcessor unity (0.0f), quiet (-24.0f), loud (6.0f);

    for (int block = 0; block < 20; ++block)
    {
        // Advances the three processors together, since the samples can be compared only at equal
        // positions.
        const auto a = unity.next(), b = quiet.next(), c = loud.next();
        for (int i = 0; i < SoundingProcessor::blockSize; ++i)
        {
            // The factors are decibels as gain: 10^(-24/20) = 0.0630957 and 10^(6/20) = 1.9952623.
            // One check reads the left channel and the other the right.
            ASSERT_NEAR (b.getSample (0, i), a.getSample (0, i) * 0.0630957f, 1e-6f);
            ASSERT_NEAR (c.getSample (1, i), a.getSample (1, i) * 1.9952623f, 1e-5f);
        }
    }
}

TEST (BlockLoop, ALoadWhileSoundingFadesOneBlockThenStaysSilentUntilItIsDone)
{
    SoundingProcessor loading, reference;
    ASSERT_GT (peakOf (reference.next()), 0.01f);
    // Keeps this processor level with the reference, which the line above moved on by one block.
    loading.next();

    loading.processor.loadingState = true;
    const auto faded = loading.next();
    const auto unfaded = reference.next();
    const int n = SoundingProcessor::blockSize;

    // The ramp is linear over the block: full level at sample 0, half at 256 and 1/512 at 511, so
    // the silence that follows begins without a step.
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (faded.getSample (0, i), unfaded.getSample (0, i) * (1.0f - (float) i / (float) n), 1e-6f);

    for (int i = 0; i < 10; ++i)
        ASSERT_EQ (peakOf (loading.next()), 0.0f);

    // Ends the load. The chord was held through the silence, and this is the block that drops its
    // four counts.
    loading.processor.stateChanged = true;
    loading.next();
    for (int key : { 60, 64, 67, 72 })
        EXPECT_EQ (loading.processor.soundingCounts[(size_t) key].load(), 0);

    // Sound resumes with the next note.
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    renderBlock (loading.processor, n, note);
    float resumed = 0.0f;
    for (int i = 0; i < 40; ++i)
        resumed = std::max (resumed, peakOf (loading.next()));
    EXPECT_GT (resumed, 0.01f);
}

TEST (BlockLoop, MeterHoldsPeaksAndFallsWithAThreeTenthsSecondTimeConstant)
{
    SoundingProcessor sounding;
    const auto& info = sounding.processor.getTransportInfo();

    float blockPeak = 0.0f;
    for (int i = 0; i < 4; ++i)
        blockPeak = std::max (blockPeak, peakOf (sounding.next()));
    // At least, not equal: the meter may still be falling from a louder peak before these four
    // blocks.
    EXPECT_GE (info.outputPeak.load(), blockPeak);

    // Muting by a load gives exact silence after the fade block: the meter only decays.
    sounding.processor.loadingState = true;
    sounding.next();
    // Read after the fade block, so the decay measured below starts from a point with no new
    // signal behind it.
    const float start = info.outputPeak.load();
    ASSERT_GT (start, 0.0f);

    // 14400 / 512 = 28.125, rounded to 28 blocks.
    const int blocks = (int) std::round (0.3 * 48000.0 / SoundingProcessor::blockSize); // about 0.3 s
    for (int i = 0; i < blocks; ++i)
        sounding.next();

    // 28 blocks are 14336 samples, a little under 0.3 s, so the ratio is about 0.3695. The tight
    // check uses that exact time; the looser one compares with exp(-1), about 0.3679.
    const double expected = start * std::exp (-blocks * SoundingProcessor::blockSize / (48000.0 * 0.3));
    EXPECT_NEAR (info.outputPeak.load(), expected, expected * 1e-4);
    EXPECT_NEAR (info.outputPeak.load() / start, std::exp (-1.0), 0.01);
}
