/*
 * Checks which notes from an on-screen keyboard survive when audio blocks come late, and at which
 * sample each one lands. play() moves the fake clock and works a real keyboard state, the queue
 * collects from that state, and takeBlock() pops one block as text to compare. What an earlier
 * block played matters later: a note that has sounded is still owed its note-off.
 */
#include "core/ScreenNoteQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Global so that the plain function handed to the queue as its clock can read it. It carries over
// between tests, so play() sets it before each key event.
juce::uint32 fakeNowMs = 0;
juce::uint32 fakeClock() { return fakeNowMs; }

// The expected positions match offset / (span + 1) * 1000, rounded: over a span of 500 ms the
// newest note lands at 500 / 501 * 1000 = 998, still inside the block.
constexpr int blockLength = 1000;

/** A real keyboard state played by hand at chosen times, and the queue on it. */
class ScreenNotes : public ::testing::Test
{
protected:
    struct Step
    {
        juce::uint32 atMs;
        bool on;
        int note;
    };

    void play (std::initializer_list<Step> steps)
    {
        for (const auto& s : steps)
        {
            fakeNowMs = s.atMs;
            if (s.on)
                keys.noteOn (1, s.note, 0.8f);
            else
                keys.noteOff (1, s.note, 0.0f);
        }
    }

    void click (juce::uint32 atMs, int note) { play ({ { atMs, true, note }, { atMs, false, note } }); }

    /** The next block's notes as "+60@0 -60@998". */
    juce::String takeBlock()
    {
        juce::StringArray taken;
        const int count = queue.popForBlock (out, blockLength);
        for (int i = 0; i < count; ++i)
        {
            const auto& note = out[(size_t) i];
            taken.add ((note.message.isNoteOn() ? "+" : "-") + juce::String (note.message.getNoteNumber()) + "@"
                       + juce::String (note.samplePosition));
        }
        return taken.joinIntoString (" ");
    }

    juce::MidiKeyboardState keys;
    ScreenNoteQueue queue { keys, &fakeClock };
    std::array<ScreenNoteQueue::Note, ScreenNoteQueue::capacity> out;
};

TEST_F (ScreenNotes, NotesMoreThanHalfASecondOlderThanTheNewestAreDroppedTheRestSpreadByArrival)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* block;
    };
    // The counter wraps at 4294967296, so 4294967000 to 200 is 496 ms and both notes play; from
    // 4294966000 it is 1496 ms and the first is dropped.
    const std::vector<Case> cases {
        { "500 ms older still plays", { { 1000, true, 60 }, { 1000, false, 60 }, { 1500, true, 62 }, { 1500, false, 62 } },
          "+60@0 -60@0 +62@998 -62@998" },
        { "501 ms older is dropped with its note-off", { { 999, true, 60 }, { 999, false, 60 }, { 1500, true, 62 }, { 1500, false, 62 } },
          "+62@0 -62@0" },
        { "a long press: the note-on is too old, so its note-off ends nothing", { { 0, true, 60 }, { 600, false, 60 } }, "" },
        { "a press still held plays however long ago it began", { { 0, true, 60 } }, "+60@0" },
        { "across the wrap of the millisecond counter", { { 4294967000u, true, 60 }, { 200, true, 62 } }, "+60@0 +62@998" },
        { "across the wrap, too old", { { 4294966000u, true, 60 }, { 200, true, 62 } }, "+62@0" },
    };

    for (const auto& c : cases)
    {
        for (const auto& s : c.steps)
            play ({ s });
        EXPECT_EQ (takeBlock(), c.block) << c.name;
        // Channel 0 means all channels. Some cases leave keys down; releasing them and discarding
        // the note-offs gives the next case an empty start.
        keys.allNotesOff (0);
        takeBlock();
    }
}

TEST_F (ScreenNotes, FortyClicksOverTwoSecondsLeaveTheLastHalfSecondsEleven)
{
    for (int i = 0; i < 40; ++i)
        click ((juce::uint32) (10000 + 50 * i), 40 + i);

    EXPECT_EQ (takeBlock(), "+69@0 -69@0 +70@100 -70@100 +71@200 -71@200 +72@299 -72@299 +73@399 -73@399 +74@499 -74@499 "
                            "+75@599 -75@599 +76@699 -76@699 +77@798 -77@798 +78@898 -78@898 +79@998 -79@998");
}

TEST_F (ScreenNotes, ANoteThatPlayedGetsItsNoteOffHoweverLateAtTheBlockStart)
{
    play ({ { 0, true, 60 } });
    ASSERT_EQ (takeBlock(), "+60@0");

    // No block runs while the key is released and two more clicks follow well after.
    play ({ { 100, false, 60 } });
    click (650, 62);
    click (700, 64);
    // The release is 600 ms older than the newest click, but without it note 60 would hang. It
    // stays out of the spread, which starts at 650 ms: 50 / 51 * 1000 = 980.
    EXPECT_EQ (takeBlock(), "-60@0 +62@0 -62@0 +64@980 -64@980");
}

TEST_F (ScreenNotes, AFullRingRefusesNewNotesButKeepsRoomForTheNoteOffsOfThoseItTook)
{
    play ({ { 0, true, 60 } }); // held throughout

    for (int i = 0; i < ScreenNoteQueue::capacity; ++i)
        click (1, 62);

    play ({ { 2, true, 64 }, { 2, false, 64 }, { 3, false, 60 } });

    const auto block = juce::StringArray::fromTokens (takeBlock(), " ", {});
    ASSERT_EQ (block[0], "+60@0");
    // Released 3 ms into a span of 3 ms: 3 / 4 * 1000 = 750.
    EXPECT_EQ (block[block.size() - 1], "-60@750");
    EXPECT_EQ (block.indexOf ("+64@0"), -1) << "the ring had no room for it";

    int ons = 0, offs = 0;
    for (const auto& note : block)
    {
        ons += note.startsWith ("+62") ? 1 : 0;
        offs += note.startsWith ("-62") ? 1 : 0;
    }
    EXPECT_EQ (ons, offs) << "every note taken ends";
    EXPECT_GT (ons, ScreenNoteQueue::capacity / 2 - 4);

    click (10, 65);
    EXPECT_EQ (takeBlock(), "+65@0 -65@0") << "emptied, the ring takes notes again";
}
} // namespace
