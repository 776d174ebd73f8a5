/*
 * Feeds short runs of MIDI messages through a prepared processor and checks which notes are left
 * sounding after the block. The evidence is soundingCounts, which soundingNotes expands into a
 * sorted list where a note counted twice appears twice. Held keys, latches and the pedal carry
 * over from one play call to the next within a test, so the order of the calls is part of what is
 * tested. The fixture starts each test with a fresh processor.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
juce::MidiBuffer midiOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    // Successive sample positions put each message one sample after the one before it, so a
    // note-off listed after its note-on is also later in time.
    int position = 0;
    for (const auto& m : messages)
        midi.addEvent (m, position++);
    return midi;
}

// The cast picks JUCE's overload with a velocity of 0 to 127; the other overload takes a float
// from 0 to 1.
juce::MidiMessage on (int key, int velocity = 100) { return juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity); }
juce::MidiMessage off (int key) { return juce::MidiMessage::noteOff (1, key); }
juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }
} // namespace

class NoteInput : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 512); }

    void play (std::initializer_list<juce::MidiMessage> messages) { renderBlock (processor, 256, midiOf (messages)); }

    std::vector<int> soundingNotes() const
    {
        std::vector<int> notes;
        // Going up from note 0 gives ascending order, so expected lists have to be written sorted.
        for (int n = 0; n < 128; ++n)
            for (int c = 0; c < processor.soundingCounts[(size_t) n].load(); ++c)
                notes.push_back (n);
        return notes;
    }

    int totalSounding() const { return (int) soundingNotes().size(); }

    PlovisProcessor processor;
};

TEST_F (NoteInput, ANoteSoundsUntilItsNoteOff)
{
    play ({ on (60) });
    EXPECT_EQ (soundingNotes(), std::vector<int> { 60 });
    play ({ off (60) });
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, RetriggerReleasesTheKeyFirst)
{
    // Both note-ons share a block with no note-off between them; a count of 2 would mean that the
    // first was never released.
    play ({ on (60), on (60) });
    EXPECT_EQ (processor.soundingCounts[60].load(), 1);
}

TEST_F (NoteInput, KeysBelow21StartNothing)
{
    play ({ on (20), off (20), on (0) });
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, ChordsInSemitonesAndInKey)
{
    struct Case { int chord; bool keyLock; int key; std::vector<int> notes; };
    // With keyLock on, the default C major supplies the notes: 61 snaps to 60, and every second
    // scale step from there gives 60, 64, 67. With it off, Power on 120 asks for 120, 127 and 132;
    // the last is clamped, so 127 counts twice.
    const Case cases[] = {
        { 4, false, 120, { 120, 127, 127 } },   // Power clamps its octave
        { 2, false, 60, { 60, 64, 67 } },
        { 1, false, 60, { 60, 63, 67 } },
        { 6, false, 60, { 60, 64, 67, 71 } },
        { 2, true, 61, { 60, 64, 67 } },        // root snaps down to C on a tie
        { 1, true, 61, { 60, 64, 67 } },        // in key, Minor and Major agree
        { 5, true, 62, { 62, 65, 69, 72 } },    // D minor seventh in C major
        { 0, true, 61, { 61 } },                // no chord: the key itself, not snapped
    };

    for (const auto& c : cases)
    {
        setPlain (processor, "chord", (float) c.chord);
        setPlain (processor, "keyLock", c.keyLock ? 1.0f : 0.0f);
        play ({ on (c.key) });
        EXPECT_EQ (soundingNotes(), c.notes) << "chord " << c.chord << " lock " << c.keyLock << " key " << c.key;
        // The single note-off has to release the whole chord, or its remains would show up in the
        // next case's list.
        play ({ off (c.key) });
        EXPECT_EQ (totalSounding(), 0);
    }
}

TEST_F (NoteInput, HoldLatchesAndTheSecondNoteOnStops)
{
    setPlain (processor, "hold", 1.0f);
    play ({ on (64) });
    play ({ off (64) });
    EXPECT_EQ (processor.soundingCounts[64].load(), 1);
    // The latched note ignored its note-off; this second note-on of the same key ends it and
    // starts nothing new.
    play ({ on (64) });
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, SwitchingHoldOffReleasesLatchedKeys)
{
    setPlain (processor, "hold", 1.0f);
    play ({ on (64), on (67) });
    EXPECT_EQ (totalSounding(), 2);
    setPlain (processor, "hold", 0.0f);
    // No note-off is sent: rendering an empty block after the switch is enough to release both
    // latched keys.
    play ({});
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, HostLoopDoesNotUnlatch)
{
    TestPlayHead head;
    processor.setPlayHead (&head);
    setPlain (processor, "hold", 1.0f);

    head.play (0.0);
    play ({ on (64) });
    // Moving on to 0.05 first is what makes the return to 0.0 a jump backwards. Without that jump,
    // the repeated note-on would stop the latched note.
    head.play (0.05);
    play ({});
    head.play (0.0); // jumped back: the host replays the latching note
    play ({ on (64) });
    EXPECT_EQ (processor.soundingCounts[64].load(), 1);
    // The play head is a local that dies before the fixture's processor, so the processor must let
    // go of the pointer first.
    processor.setPlayHead (nullptr);
}

TEST_F (NoteInput, SustainHoldsReleasesUntilPedalUp)
{
    // Controller 64 is the sustain pedal. It comes first in the block so that the note-off already
    // finds it down.
    play ({ cc (64, 127), on (60), off (60) });
    EXPECT_EQ (totalSounding(), 1);
    play ({ cc (64, 0) });
    EXPECT_EQ (totalSounding(), 0);

    // A pending key played again is no longer pending: pedal up leaves it sounding.
    play ({ cc (64, 127), on (62), off (62), on (62), cc (64, 0) });
    EXPECT_EQ (soundingNotes(), std::vector<int> { 62 });
}

TEST_F (NoteInput, AllNotesOffAndAllSoundOffReleaseLikeKeyUps)
{
    for (int controller : { 123, 120 })
    {
        SCOPED_TRACE (controller);
        setPlain (processor, "hold", 1.0f);
        play ({ on (60), on (72) });
        // Both notes are latched and the pedal goes down, yet neither may keep them alive once
        // controller 123 (All Notes Off) or 120 (All Sound Off) arrives.
        play ({ cc (64, 127), cc (controller, 0) });
        EXPECT_EQ (totalSounding(), 0);

        // The pedal is still down: a new note-off waits for it.
        setPlain (processor, "hold", 0.0f);
        play ({ on (67), off (67) });
        EXPECT_EQ (totalSounding(), 1);
        play ({ cc (controller, 0) });
        EXPECT_EQ (totalSounding(), 0);
        // Nothing is left to release here; lifting the pedal also resets it for the second
        // controller's pass.
        play ({ cc (64, 0) });
        EXPECT_EQ (totalSounding(), 0);
    }
}

TEST_F (NoteInput, ModWheelIsExact)
{
    play ({ cc (1, 127) });
    EXPECT_EQ (processor.modWheelValue.load(), 1.0f);
    play ({ cc (1, 0) });
    EXPECT_EQ (processor.modWheelValue.load(), 0.0f);
}

TEST_F (NoteInput, NoteNumbersOutsideTheMidiRangeAreIgnored)
{
    // 0x90 is a note-on for channel 1. A MIDI data byte has seven bits, so 200 lies beyond the
    // highest note, 127.
    const juce::uint8 bytes[] = { 0x90, 200, 100 };
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage (bytes, 3), 0);
    renderBlock (processor, 64, midi);
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, NoteOffInABlockThatCannotRenderIsHonoured)
{
    play ({ on (60) });
    // One channel makes this the block that cannot render; its MIDI must still be read, or note 60
    // would hang.
    juce::AudioBuffer<float> mono (1, 64);
    auto midi = midiOf ({ off (60) });
    processor.processBlock (mono, midi);
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, PrepareReleasesEverything)
{
    setPlain (processor, "hold", 1.0f);
    play ({ on (60), cc (64, 127), on (62) });
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (totalSounding(), 0);
}

TEST_F (NoteInput, NotesPlayedOnScreenReachTheBlockInOrder)
{
    processor.keyboardState.noteOn (1, 60, 0.8f);
    processor.keyboardState.noteOn (1, 64, 0.8f);
    // The MIDI passed in is empty, so both notes can only come from keyboardState.
    play ({});
    EXPECT_EQ (soundingNotes(), (std::vector<int> { 60, 64 }));

    processor.keyboardState.noteOff (1, 60, 0.0f);
    processor.keyboardState.noteOn (1, 60, 0.5f); // off then on within one block: the note sounds again
    play ({});
    EXPECT_EQ (soundingNotes(), (std::vector<int> { 60, 64 }));

    processor.keyboardState.allNotesOff (1);
    play ({});
    EXPECT_EQ (totalSounding(), 0);
}
