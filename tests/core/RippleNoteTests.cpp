// Notes as a player sends them (chords, key lock, hold, the pedal, velocity, all-notes-off, the
// keys below the piano, retriggers and quick key-ups), seen through the ripples they start.

#include "RippleRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using quilloxtest::RippleRig;

// A beat at 120 bpm lasts half a second, 24000 samples, and a sixteenth is a quarter of that.
constexpr int sixteenth = 6000;   // samples per "1/16" at 120 bpm and 48 kHz

// A set hides two ripples that begin on the same note, so a test that cares about their number
// must also count ids or begin events.
std::set<int> rippleNotesBegun (const RippleRig& rig)
{
    std::set<int> notes;
    for (const auto& e : rig.begins())
        notes.insert (e.rippleNote);
    return notes;
}

//==============================================================================
struct ChordCase
{
    const char* name;
    int chord;
    bool keyLock;
    int key;
    // The notes expected to sound, which need not include the key pressed: with key lock on, key
    // 61 sounds 60, 64 and 67.
    std::set<int> notes;
};

class RippleChords : public ::testing::TestWithParam<ChordCase> {};

TEST_P (RippleChords, EveryChordNoteStartsItsOwnRipple)
{
    const auto& c = GetParam();
    RippleRig rig;
    rig.choose ("chord", c.chord);
    rig.set ("keyLock", c.keyLock ? 1.0f : 0.0f);
    rig.choose ("keyRoot", 0);
    rig.choose ("keyMode", 0);   // C major

    rig.noteOn (0, c.key);
    rig.renderTo (2048);

    EXPECT_EQ (rippleNotesBegun (rig), c.notes);

    std::set<int> ids;
    for (const auto& e : rig.begins())
        ids.insert (e.rippleId);
    EXPECT_EQ ((int) ids.size(), (int) c.notes.size());
    // Ids are built from the key pressed and not from the note sounded. When key 61 snaps to note
    // 60, the lowest id is still 61.
    EXPECT_EQ (*ids.begin(), c.key);   // the first chord note carries the key itself

    // The counts are indexed by the sounding note, unlike the ids above.
    for (int note : c.notes)
        EXPECT_EQ (rig.processor.soundingCounts[(size_t) note].load(), 1) << note;

    // The key-up names the key pressed, even where that number is not among the sounding notes.
    // The processor has to trace it back to each ripple the key started.
    rig.noteOff (2048, c.key);
    rig.renderTo (4096);

    EXPECT_EQ (rig.soundingTotal(), 0);
    EXPECT_EQ ((int) rig.ends().size(), (int) c.notes.size());
}

// Key 62 shows what key lock does to a major chord: four semitones up is 66, which C major lacks,
// so the locked chord takes 65 instead.
INSTANTIATE_TEST_SUITE_P (Chords, RippleChords, ::testing::Values (
    ChordCase { "MajorInSemitones", 2, false, 62, { 62, 66, 69 } },
    ChordCase { "MajorInTheKey", 2, true, 62, { 62, 65, 69 } },
    ChordCase { "KeyLockSnapsTheRoot", 2, true, 61, { 60, 64, 67 } },
    ChordCase { "Minor7", 5, false, 60, { 60, 63, 67, 70 } },
    ChordCase { "Off", 0, false, 60, { 60 } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (RippleNotes, HoldLatchesAKeyUntilItIsPlayedAgain)
{
    RippleRig rig;
    rig.set ("hold", 1.0f);
    rig.noteOn (0, 60);
    rig.noteOff (1000, 60);
    rig.renderTo (sixteenth * 4);

    EXPECT_EQ (rig.endsOf (60), 0);
    EXPECT_EQ (rig.processor.soundingCounts[60].load(), 1);
    // Reads fall on 0, 6000, 12000 and 18000, and the key went up at 1000. Three or more of them
    // mean that the latch kept the ripple going.
    EXPECT_GE (rig.readsOf (60).size(), 3u);

    rig.noteOn (sixteenth * 4, 60);   // the second press lets go
    rig.renderTo (sixteenth * 5);

    EXPECT_EQ (rig.endsOf (60), 1);
    EXPECT_EQ (rig.begins().size(), 1u);
    EXPECT_EQ (rig.soundingTotal(), 0);
}

TEST (RippleNotes, TurningHoldOffLetsEveryLatchedKeyGo)
{
    // No note-off is sent in this test, so clearing hold is the only thing that can end the two
    // ripples.
    RippleRig rig;
    rig.set ("hold", 1.0f);
    rig.noteOn (0, 60);
    rig.noteOn (0, 64);
    rig.renderTo (sixteenth);

    rig.set ("hold", 0.0f);
    rig.renderTo (sixteenth * 2);

    EXPECT_EQ (rig.ends().size(), 2u);
    EXPECT_EQ (rig.soundingTotal(), 0);
}

TEST (RippleNotes, SustainPedalKeepsReleasedKeysReadingUntilItLifts)
{
    RippleRig rig;
    rig.controller (0, 64, 127);
    rig.noteOn (0, 60);
    rig.noteOff (1000, 60);
    rig.renderTo (sixteenth * 4);

    EXPECT_EQ (rig.endsOf (60), 0);
    EXPECT_GE (rig.readsOf (60).size(), 3u);

    rig.controller (sixteenth * 4, 64, 0);
    rig.renderTo (sixteenth * 6);

    EXPECT_EQ (rig.endsOf (60), 1);
    EXPECT_EQ (rig.soundingTotal(), 0);
    // The pedal lifts at 24000 and rendering goes on to 36000, so a read at 30000 would mean that
    // the release came too late.
    EXPECT_LE (rig.readsOf (60).back().samplePosition, sixteenth * 4);
}

struct VelocityCase { int midiVelocity; float velocityAmount; double expected; };

class RippleVelocity : public ::testing::TestWithParam<VelocityCase> {};

TEST_P (RippleVelocity, TheVelocityAmountScalesTowardsAFixedTouch)
{
    const auto& c = GetParam();
    RippleRig rig;
    rig.set ("velocity", c.velocityAmount);
    rig.noteOn (0, 60, c.midiVelocity);
    rig.renderTo (1024);

    ASSERT_EQ (rig.begins().size(), 1u);
    EXPECT_NEAR (rig.begins()[0].velocity, c.expected, 1e-6);
    ASSERT_FALSE (rig.readsOf (60).empty());
    EXPECT_NEAR (rig.readsOf (60)[0].velocity, c.expected, 1e-6);
}

// The amount blends between a fixed 0.85 and the played velocity. At 50 percent, a full 127 gives
// 0.85 + 0.5 * (1 - 0.85) = 0.925; at 0 even the softest touch gives 0.85.
INSTANTIATE_TEST_SUITE_P (Amounts, RippleVelocity, ::testing::Values (
    VelocityCase { 64, 100.0f, 64.0 / 127.0 },
    VelocityCase { 127, 50.0f, 0.925 },
    VelocityCase { 1, 0.0f, 0.85 }));

class RippleAllNotesOff : public ::testing::TestWithParam<int> {};

TEST_P (RippleAllNotesOff, ReleasesEveryNoteAndLatchLikeKeyUps)
{
    RippleRig rig;
    rig.set ("hold", 1.0f);
    rig.noteOn (0, 60);
    rig.noteOff (100, 60);   // latched
    rig.noteOn (0, 72);      // held down
    rig.controller (sixteenth, GetParam(), 0);
    rig.renderTo (sixteenth * 3);

    EXPECT_EQ (rig.endsOf (60), 1);
    EXPECT_EQ (rig.endsOf (72), 1);
    EXPECT_EQ (rig.soundingTotal(), 0);

    // A key-up, not a hard stop: without stop on key up the loop reads on to its end.
    RippleRig looping ("abcd");
    // The loop reads at 0, 6000, 12000 and 18000, and the controller arrives at 6100, after two
    // reads. A hard stop would leave two, so the four expected below prove that it was treated as
    // a key-up.
    looping.set ("stopOnRelease", 0.0f);
    looping.choose ("length", 0);   // "4"
    looping.choose ("timing", 0);
    looping.noteOn (0, 60);
    looping.controller (sixteenth + 100, GetParam(), 0);
    looping.renderTo (sixteenth * 8);

    EXPECT_EQ (looping.readsOf (60).size(), 4u);
    EXPECT_EQ (looping.endsOf (60), 1);
}

// In MIDI, 120 is all sound off and 123 is all notes off; the processor is expected to treat both
// as key-ups.
INSTANTIATE_TEST_SUITE_P (Controllers, RippleAllNotesOff, ::testing::Values (120, 123));

TEST (RippleNotes, KeysBelowThePianoStartNothingAndRestartTheSong)
{
    // With read on, a new note starts where the last one stopped, unless the song restarted.
    const auto firstReadAfter = [] (bool restart)
    {
        RippleRig rig ("abcdefgh");
        rig.set ("readOn", 1.0f);
        rig.choose ("timing", 0);
        rig.noteOn (0, 60);
        // The third read falls on 12000, and 1000 samples later is too late for a key-up to undo
        // it. An earlier key-up could take back the "c" and move the place where the next note
        // starts.
        rig.noteOff (13000, 60);   // after "abc"
        if (restart)
            rig.noteOn (20000, 20);
        rig.noteOn (24000, 62);
        rig.renderTo (30000);

        // Only keys 60 and 62 may begin a ripple; key 20 has its effect on the text position
        // alone.
        EXPECT_EQ (rig.begins().size(), 2u);
        EXPECT_EQ (rig.processor.soundingCounts[20].load(), 0);
        return rig.readsOf (62).front().character;
    };

    EXPECT_EQ (firstReadAfter (false), (uint32_t) 'd');
    EXPECT_EQ (firstReadAfter (true), (uint32_t) 'a');
}

TEST (RippleNotes, WithReadOnTheNotesOfAChordShareOnePlaceInTheText)
{
    RippleRig rig ("the river remembers every stone");
    rig.set ("readOn", 1.0f);
    rig.set ("stopOnRelease", 0.0f);
    rig.choose ("timing", 0);
    rig.choose ("chord", 2);   // three notes from one key
    rig.noteOn (0, 60);
    rig.noteOff (4 * sixteenth + 1000, 60);
    rig.renderTo (5 * sixteenth);

    std::set<uint32_t> firstReads;
    // The ids of one key's chord notes lie 128 apart: 60, 60 + 128 and 60 + 256. Looking them up
    // by id keeps the three ripples separate.
    for (int id : { 60, 188, 316 })
        firstReads.insert (rig.readsOf (id).front().character);
    EXPECT_EQ (firstReads, std::set<uint32_t> { 't' });

    // A later note reads on from where the chord's reading stopped, and the chord gives way.
    rig.noteOn (5 * sixteenth + 4800, 72);
    rig.renderTo (7 * sixteenth);

    const auto& chordReads = rig.readsOf (60);
    // The reads of one chord note give the distance travelled, since the three move through the
    // text together. Adding up all three would count each letter three times.
    EXPECT_EQ (rig.readsOf (72).front().character, (uint32_t) "the river"[chordReads.size()]);
    EXPECT_EQ (rig.ends().size(), 3u);
}

TEST (RippleNotes, RetriggeringAKeyEndsItsRippleAndStartsAFreshOne)
{
    RippleRig rig;
    rig.noteOn (0, 60);
    rig.noteOn (10000, 60);
    rig.renderTo (13000);

    EXPECT_EQ (rig.begins().size(), 2u);
    EXPECT_EQ (rig.endsOf (60), 1);
    // One and not two: the first ripple's count has to be given back when the key is struck again.
    EXPECT_EQ (rig.processor.soundingCounts[60].load(), 1);
    EXPECT_GT (rig.readsOf (60).back().samplePosition, 10000);

    rig.noteOff (13000, 60);
    rig.renderTo (14000);
    // Both ripples carry id 60, so this total includes the end caused by the second press.
    EXPECT_EQ (rig.endsOf (60), 2);
    EXPECT_EQ (rig.soundingTotal(), 0);
}

TEST (RippleNotes, ANoteOffInABlockThatCannotRenderStillEndsItsRipple)
{
    RippleRig rig;
    rig.noteOn (0, 60);
    rig.renderTo (1024);

    // One channel instead of two makes this the block that cannot render. Its note-off must still
    // be taken in, because the host will not send it again.
    juce::AudioBuffer<float> mono (1, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
    rig.processor.processBlock (mono, midi);

    // An ordinary block follows, giving the processor the chance to carry out and report the end.
    rig.renderBlockOf (512);

    EXPECT_EQ (rig.endsOf (60), 1);
    EXPECT_EQ (rig.soundingTotal(), 0);
}

//==============================================================================
// Lock to beat, stop on key up, "1/16": reads at 0, 6000, 12000...
struct UndoCase
{
    const char* name;
    // Counted in samples from the third read at 12000, so 240 is a key-up at 12240, 5 ms after the
    // read.
    int64_t keyUpAfterThirdRead;   // -1: key-up after the first read instead
    // The same count for a second note, with -1 meaning that none is played.
    int64_t otherNoteAfterThirdRead;
    std::vector<int64_t> reads;
};

class RippleUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P (RippleUndo, AQuickKeyUpUnsaysTheLastRead)
{
    const auto& c = GetParam();
    RippleRig rig;
    rig.set ("echo", 0.0f);
    rig.noteOn (0, 60);

    if (c.keyUpAfterThirdRead < 0)
        rig.noteOff (240, 60);
    else
        rig.noteOff (2 * sixteenth + c.keyUpAfterThirdRead, 60);

    if (c.otherNoteAfterThirdRead >= 0)
        rig.noteOn (2 * sixteenth + c.otherNoteAfterThirdRead, 90);

    rig.renderTo (sixteenth * 4);

    EXPECT_EQ (rig.readTimesOf (60), c.reads);
    EXPECT_EQ (rig.endsOf (60), 1);
}

// At 48 kHz, 480 samples are 10 ms and 960 are 20 ms. A key-up 20 ms after the read normally
// leaves it standing, but undoes it when another note came in between at 10 ms. The last case is
// only 5 ms late, yet its read stays because it is the ripple's first.
INSTANTIATE_TEST_SUITE_P (KeyUps, RippleUndo, ::testing::Values (
    UndoCase { "FiveMillisecondsAfterARead", 240, -1, { 0, 6000 } },
    UndoCase { "TenMillisecondsAfterARead", 480, -1, { 0, 6000 } },   // past an 8 ms hold-back
    UndoCase { "TwentyMillisecondsIsTooLate", 960, -1, { 0, 6000, 12000 } },
    UndoCase { "TwentyMillisecondsWhilePlayingLegato", 960, 480, { 0, 6000 } },
    UndoCase { "TheFirstReadIsNeverUndone", -1, -1, { 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RippleUndo, TheUndoneReadsSoundStops)
{
    const auto levelAfterKeyUp = [] (bool keyUp)
    {
        RippleRig rig ("a");   // every read the same short beep
        // An echo would go on sounding after the read was cut off and could fill the stretch
        // measured below.
        rig.set ("echo", 0.0f);
        rig.noteOn (0, 60);
        if (keyUp)
            rig.noteOff (2 * sixteenth + 240, 60);
        // Stops at 17900, before the fourth read at 18000. The level is taken from 13000 to 14000,
        // where only the third read, or what is left of it, can be heard.
        rig.renderTo (sixteenth * 3 - 100);
        return quilloxtest::rmsOf (rig.output, 2 * sixteenth + 1000, 2 * sixteenth + 2000);
    };

    const double held = levelAfterKeyUp (false);
    // The held run is the reference and has to be audible itself; the undone read must then be at
    // least 40 dB below it.
    EXPECT_GT (held, 1e-3);
    EXPECT_LT (levelAfterKeyUp (true), held * 1e-2);   // 3 ms fade: silent 20 ms later
}

} // namespace
