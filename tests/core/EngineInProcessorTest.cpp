/*
 * Checks how the processor feeds its engine: where notes land in a block, how long blocks are cut
 * into chunks, and how song time follows the host. The tests render through the processor and then
 * drain its ReadEvents, whose sample positions count from the start of playback rather than of the
 * block. Draining empties the queue, so a test that cares about later events drains once
 * beforehand. A ripple's end event falls on a chunk boundary, which the chunk tests use to see
 * where the cuts are.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace ProcessorTest;
using namespace quilloxtest;

namespace
{
    juce::MidiMessage on (int key) { return juce::MidiMessage::noteOn (1, key, (juce::uint8) 100); }

    // The flag is a pointer to member, so one helper serves begin and end events; positions keep
    // the order in which the events were drained.
    std::vector<int64_t> positionsOf (const std::vector<Plovis::ReadEvent>& events, bool Plovis::ReadEvent::*flag)
    {
        std::vector<int64_t> positions;

        for (const auto& e : events)
            if (e.*flag)
                positions.push_back (e.samplePosition);

        return positions;
    }

    /** Eleven notes at one sample: the ten-ripple limit finishes the first at once, so its end
        event lands at the end of the chunk that was rendering when it was finished.
    */
    void elevenNotesAt (juce::MidiBuffer& midi, int sample, int firstKey)
    {
        for (int i = 0; i < 11; ++i)
            midi.addEvent (on (firstKey + i), sample);
    }
} // namespace

TEST (EngineInProcessor, NotesStartTheirRipplesAtTheirOwnSampleInTheBlock)
{
    PreparedProcessor p;
    renderBlock (*p.processor, 512);   // the block below starts at sample 512

    struct Case { int position; int64_t expected; };
    // Positions are offset by the 512 samples already rendered, so 100 becomes 612. The one at 562
    // lies past the block and is held to its end, 1024.
    const Case cases[] { { 100, 612 }, { 100, 612 }, { 300, 812 }, { 512 + 50, 1024 }, { 511, 1023 } };

    juce::MidiBuffer midi;
    int key = 40;

    for (const auto& c : cases)
        midi.addEvent (on (key++), c.position);

    renderBlock (*p.processor, 512, midi);

    std::vector<int64_t> expected;

    for (const auto& c : cases)
        expected.push_back (c.expected);

    // The cases are not in time order: 1024 is listed before 1023, while the events come out by
    // position.
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (positionsOf (drainReadEvents (*p.processor), &Plovis::ReadEvent::isRippleBegin), expected);
    EXPECT_EQ (p.processor->getEngine().getSampleClock(), 1024);
}

TEST (EngineInProcessor, ABlockOf4096RendersAsTwoChunks)
{
    PreparedProcessor p (48000.0, 4096);

    juce::MidiBuffer midi;
    elevenNotesAt (midi, 0, 40);
    renderBlock (*p.processor, 4096, midi);

    const auto events = drainReadEvents (*p.processor);
    EXPECT_EQ (positionsOf (events, &Plovis::ReadEvent::isRippleBegin).size(), 11u);
    // The eleventh note ends the first one while the chunk from 0 to 2048 is pending, so the end
    // event shows that the first cut is at 2048, not 4096.
    EXPECT_EQ (positionsOf (events, &Plovis::ReadEvent::isRippleEnd), std::vector<int64_t> { 2048 });
    EXPECT_EQ (p.processor->getEngine().getSampleClock(), 4096);
}

TEST (EngineInProcessor, TheSpanAfterAnEventIsChunkedFromTheEvent)
{
    PreparedProcessor p (48000.0, 4096);

    juce::MidiBuffer midi;
    elevenNotesAt (midi, 3000, 40);
    renderBlock (*p.processor, 4096, midi);

    // 0..3000 renders before the notes (2048 + 952), then 3000..4096 as one chunk.
    EXPECT_EQ (positionsOf (drainReadEvents (*p.processor), &Plovis::ReadEvent::isRippleEnd), std::vector<int64_t> { 4096 });
}

TEST (EngineInProcessor, TheSongClockFollowsTheHostThroughTempoChangesJumpsAndLoops)
{
    PreparedProcessor p (48000.0, 512);
    TestPlayHead head;
    p.processor->setPlayHead (&head);
    const auto& engine = p.processor->getEngine();
    const double block = 512.0 / 48000.0;

    struct Step
    {
        const char* what;
        double ppq, bpm;
        double expectedSongTimeAtEnd;
    };

    // Song time is ppq * 60 / bpm plus the block just rendered. At 60 bpm beat 32 is 32 s, while
    // at 120 bpm beat 1 is 0.5 s. The position comes from the host at the current tempo, not from
    // adding up earlier blocks.
    const Step steps[] {
        { "start", 0.0, 120.0, block },
        { "plays on", block * 2.0, 120.0, 2.0 * block },
        { "half tempo", block * 4.0, 60.0, block * 4.0 + block },
        { "jump forward", 32.0, 60.0, 32.0 + block },
        { "jump back", 1.0, 120.0, 0.5 + block },
        { "near a loop end", 3.99, 120.0, 3.99 * 0.5 + block },
    };

    for (const auto& s : steps)
    {
        head.play (s.ppq, s.bpm);
        renderBlock (*p.processor, 512);
        EXPECT_NEAR (engine.getSongTime(), s.expectedSongTimeAtEnd, 1e-9) << s.what;
        EXPECT_EQ (engine.lastTempo, s.bpm) << s.what;
    }
}

TEST (EngineInProcessor, ALoopWrapRestartsTheSongInsideTheBlockAndTheNextBlockFollowsTheHost)
{
    PreparedProcessor p (48000.0, 512);
    TestPlayHead head;
    head.loop (0.0, 4.0);
    p.processor->setPlayHead (&head);

    // At 120 bpm the 0.01 beat left before the loop end lasts 0.005 s, which is 240 samples at
    // 48000 Hz.
    head.play (3.99);
    renderBlock (*p.processor, 512);

    // The wrap came 240 samples in; the host then reports the loop start plus the rest.
    const double afterWrap = (512 - 240) / 48000.0 * 2.0;
    // The remaining 272 samples, at two beats per second, put the host about 0.0113 beats past the
    // loop start.
    head.play (afterWrap);
    renderBlock (*p.processor, 512);

    EXPECT_NEAR (p.processor->getEngine().getSongTime(), afterWrap * 0.5 + 512.0 / 48000.0, 1e-9);
}

TEST (EngineInProcessor, ATextChangeReachesTheEnginesFieldAndLeavesRipplesPlaying)
{
    PreparedProcessor p;
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    renderBlock (*p.processor, 512, midi);
    // Discards the begin event of the note, leaving the queue empty for the check after the text
    // change.
    drainReadEvents (*p.processor);

    p.processor->setText ("stone");
    renderBlock (*p.processor, 512);

    const auto& engine = p.processor->getEngine();
    EXPECT_EQ (engine.field.text->text, U"stone");
    // The ripple started before the change is still in the list, and no end event was sent for it.
    EXPECT_EQ (engine.rippleList.size(), 1u);
    EXPECT_TRUE (positionsOf (drainReadEvents (*p.processor), &Plovis::ReadEvent::isRippleEnd).empty());
}

TEST (EngineInProcessor, PrepareEndsThePlayingRipplesForTheEditor)
{
    PreparedProcessor p;
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    midi.addEvent (on (64), 10);
    renderBlock (*p.processor, 512, midi);
    drainReadEvents (*p.processor);

    // The engine drops its ripples here, so it must send their end events, or a reader of the
    // queue would keep showing them. Ids match the keys, in the order they were played.
    p.processor->prepareToPlay (44100.0, 512);

    const auto events = drainReadEvents (*p.processor);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_TRUE (events[0].isRippleEnd && events[1].isRippleEnd);
    EXPECT_EQ (events[0].rippleId, 60);
    EXPECT_EQ (events[1].rippleId, 64);
    EXPECT_TRUE (p.processor->getEngine().rippleList.empty());
}

TEST (EngineInProcessor, SingEarlyPlacesEveryEventALeadLater)
{
    PreparedProcessor p;
    setPlain (*p.processor, "robotTiming", 4.0f);

    juce::MidiBuffer midi;
    midi.addEvent (on (60), 100);
    renderBlock (*p.processor, 512, midi);

    // The lead is 5760 samples, 0.12 s at 48000 Hz. The event is available after this one block
    // although its position, 5860, lies well beyond the block's end.
    EXPECT_EQ (positionsOf (drainReadEvents (*p.processor), &Plovis::ReadEvent::isRippleBegin), std::vector<int64_t> { 100 + 5760 });
}
