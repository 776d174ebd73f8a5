// What a played note reads, and when: orders, timing, loops, scatter and the limits, seen through
// the read events the real processor queues for the editor.

#include "RippleRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using quilloxtest::RippleRig;
using quilloxtest::referenceField;

// Enumerators are the indices given to the "timing" choice, so their order matters: 0, 1 and 2.
// The enum is unscoped, which lets them pass to choose() as plain ints.
enum Timing { freeTiming, lockTiming, lockPlayAtOnce };
// Indices into the "step" choice; only the ones these tests use are named, hence the gaps. At 120
// bpm index 0 gives a read every 12000 samples and index 2 every 6000.
enum Step { step8th = 0, step16th = 2, step32nd = 4 };
enum Loop { loop4 = 0, loop16 = 3, loopEndless = 7 };

constexpr int middleC = 60;
constexpr int middleCColumn = 79;  // floor(175 x noteToFieldX(60))

/** A rig with scatter 0 and the given timing, step and stop-on-key-up. */
void configure (RippleRig& rig, Timing timing, Step step, bool stopOnRelease)
{
    rig.choose ("timing", timing);
    rig.choose ("step", step);
    rig.set ("stopOnRelease", stopOnRelease ? 1.0f : 0.0f);
    // Scatter must be off for the gaps between reads to be exact multiples of the step. A test
    // that wants scatter sets "spread" again after this call.
    rig.set ("spread", 0.0f);
}

// Keeps queue order and one entry per read, rests included as -1, so an index into the result is
// also an index into the reads.
std::vector<int> cellsOf (const std::vector<Plovis::ReadEvent>& reads)
{
    std::vector<int> cells;
    for (const auto& e : reads)
        cells.push_back (e.charIndex);
    return cells;
}

std::u32string charactersOf (const std::vector<Plovis::ReadEvent>& reads)
{
    std::u32string characters;
    for (const auto& e : reads)
        characters += (char32_t) e.character;
    return characters;
}

//==============================================================================
TEST (RippleReads, NearestFirstWalksTheColumnsOrderFromThePlayedKey)
{
    RippleRig rig;
    configure (rig, freeTiming, step32nd, false);
    rig.noteOn (0, middleC);
    rig.renderTo (48000);

    const auto begins = rig.begins();
    ASSERT_EQ (begins.size(), 1u);
    EXPECT_EQ (begins[0].startColumn, middleCColumn);
    EXPECT_EQ (begins[0].samplePosition, 0);
    EXPECT_EQ (begins[0].rippleNote, middleC);

    const auto reads = rig.readsOf (middleC);
    // ASSERT rather than EXPECT, because the lines below take ten entries and would run past the
    // end of a shorter list.
    ASSERT_GE (reads.size(), 10u);

    const auto& order = referenceField().nearestOrders[middleCColumn];
    const std::vector<int> expected (order.cells.begin(), order.cells.begin() + 10);
    const auto cells = cellsOf (reads);
    EXPECT_EQ (std::vector<int> (cells.begin(), cells.begin() + 10), expected);

    // The column's bottom cell first, then its right-hand neighbour.
    EXPECT_EQ (reads[0].charIndex, 15 * 175 + middleCColumn);
    // Cells are numbered row by row, 175 to a row: row 15 starts at 2625, so the first read is
    // cell 2704 and this one 2705.
    EXPECT_EQ (reads[1].charIndex, 15 * 175 + middleCColumn + 1);
    EXPECT_FLOAT_EQ ((float) reads[1].distance, order.distances[1]);
}

TEST (RippleReads, AsTypedReadsTheTextInOrderFromThePlayedKey)
{
    RippleRig rig ("river stone");
    configure (rig, freeTiming, step32nd, false);
    rig.choose ("order", 1);
    rig.noteOn (0, 72);
    rig.renderTo (48000);

    const auto reads = rig.readsOf (72);
    ASSERT_GE (reads.size(), 11u);
    EXPECT_EQ (charactersOf (reads).substr (0, 11), U"river stone");

    // The start column is taken from the event itself, since only middle C has its column written
    // down as a constant here.
    const int column = reads.front().startColumn;
    // auto makes a copy of the cells, which outlives the layout returned by layoutText and can be
    // patched: entry 5 is the space in "river stone".
    auto expected = referenceField().layoutText (U"river stone")->typedOrders[(size_t) column].cells;
    expected[5] = -1;   // a blank reads no cell
    const auto cells = cellsOf (reads);
    // Comparing whole vectors also demands that the typed order holds exactly eleven entries, one
    // for each character, the blank included.
    EXPECT_EQ (std::vector<int> (cells.begin(), cells.begin() + 11), expected);

    // The blank is a rest: it reads, silently, with its distance.
    EXPECT_EQ (reads[5].charIndex, -1);
    EXPECT_EQ (reads[5].soundKind, -1);
    EXPECT_GT (reads[5].distance, 0.0);
}

//==============================================================================
struct GridCase
{
    Timing timing;
    Step step;
    int64_t noteAt;
    // Only the beginning of the performance: reads after these are allowed and not compared.
    std::vector<int64_t> firstReads;
};

class RippleGrid : public ::testing::TestWithParam<GridCase> {};

// When locked, a note slightly behind a boundary reads at once and a later one waits: 480 reads at
// 480, but 1920 waits for 12000. With lockPlayAtOnce the first read is immediate, and the second
// depends on how near the boundary is: from 3000 it falls on 12000, 9000 samples on, while from
// 7000 the boundary only 5000 samples away is passed over for 24000.
TEST_P (RippleGrid, FirstReadsFallOnTheStepGrid)
{
    const auto& c = GetParam();
    RippleRig rig;
    configure (rig, c.timing, c.step, false);
    rig.noteOn (c.noteAt, middleC);
    rig.renderTo (48000);

    const auto times = rig.readTimesOf (middleC);
    ASSERT_GE (times.size(), c.firstReads.size());
    EXPECT_EQ (std::vector<int64_t> (times.begin(), times.begin() + (long) c.firstReads.size()), c.firstReads);
}

// 120 bpm: "1/8" is 0.25 s (12000 samples), "1/16" 0.125 s.
INSTANTIATE_TEST_SUITE_P (At120Bpm, RippleGrid, ::testing::Values (
    GridCase { lockTiming, step8th, 480, { 480, 12000, 24000 } },       // 10 ms late: plays at once
    GridCase { lockTiming, step8th, 1920, { 12000, 24000 } },           // 40 ms late: waits
    GridCase { lockTiming, step8th, 48, { 48, 12000 } },
    GridCase { lockTiming, step8th, 12096, { 12096, 24000 } },
    GridCase { lockPlayAtOnce, step8th, 3000, { 3000, 12000, 24000 } },
    GridCase { lockPlayAtOnce, step8th, 7000, { 7000, 24000, 36000 } },
    GridCase { freeTiming, step16th, 1000, { 1000, 7000, 13000 } }));

TEST (RippleReads, StepFollowsTheHostTempo)
{
    RippleRig rig;
    configure (rig, freeTiming, step16th, false);
    quilloxtest::TestPlayHead playHead;
    playHead.play (0.0, 90.0);
    rig.processor.setPlayHead (&playHead);

    rig.noteOn (0, middleC);

    // Sixty blocks are 30720 samples, room for the reads at 0, 8000, 16000 and 24000.
    for (int block = 0; block < 60; ++block)
    {
        // The position is worked out from the rig's clock before each block, so the host's beat
        // and the rendered samples agree: at sample 32000 it is 1.0 quarter note.
        playHead.info.setPpqPosition ((double) rig.now / RippleRig::sampleRate * 90.0 / 60.0);
        rig.renderBlockOf (RippleRig::blockSize);
    }

    // A sixteenth at 90 bpm: 60 / 90 / 4 s = 8000 samples.
    const auto times = rig.readTimesOf (middleC);
    ASSERT_GE (times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR ((double) (times[i] - times[i - 1]), 8000.0, 1.0);

    // The processor holds a bare pointer, and the play head, declared after the rig, is destroyed
    // before it. Clearing the pointer keeps the processor from outliving what it points to.
    rig.processor.setPlayHead (nullptr);
}

// A released ripple that reads on to its loop's end moves with the song like a held one: a tempo
// change keeps its reads on the beat, and a jump of the host's position sets off no burst.
TEST (RippleReads, ReleasedRipplesFollowTheHostsTempoAndJumps)
{
    RippleRig rig;
    configure (rig, freeTiming, step16th, false);
    // About sixteen reads fit in the 300 blocks played, far fewer than 64, so the ripple is still
    // reading when the test ends although its key went up at 3000.
    rig.choose ("length", 6);   // "64"
    quilloxtest::TestPlayHead playHead;
    rig.processor.setPlayHead (&playHead);

    rig.noteOn (0, middleC);
    rig.noteOff (3000, middleC);

    // The position is accumulated block by block, because after a tempo change it can no longer be
    // derived from the sample clock alone. A block adds 0.0213 quarter notes at 120 bpm and half
    // that at 60.
    double ppq = 0.0;
    const auto playBlocks = [&] (int blocks, double bpm)
    {
        for (int b = 0; b < blocks; ++b)
        {
            playHead.play (ppq, bpm);
            rig.renderBlockOf (RippleRig::blockSize);
            ppq += RippleRig::blockSize / RippleRig::sampleRate * bpm / 60.0;
        }
    };

    playBlocks (60, 120.0);
    const auto changeAt = rig.now;
    playBlocks (120, 60.0);
    ppq += 16.0;   // the host jumps four bars ahead
    const auto jumpAt = rig.now;
    playBlocks (120, 60.0);

    const auto times = rig.readTimesOf (middleC);
    // Proves that reading went on after the jump. A ripple that fell silent there would otherwise
    // pass, since the loop below checks only the gaps it finds.
    ASSERT_GT (times.back(), jumpAt + 24000);

    for (size_t i = 1; i < times.size(); ++i)
    {
        // A sixteenth: 6000 samples at 120 bpm, 12000 at 60; the read across the change in between.
        const auto gap = times[i] - times[i - 1];

        // changeAt is 60 x 512 = 30720, so the gap that starts at the read at 30000 spans both
        // tempos and gets only a lower bound. Gaps wholly on one side must match that side's step.
        if (times[i - 1] >= changeAt)
            EXPECT_NEAR ((double) gap, 12000.0, 1.0) << "read " << i;
        else if (times[i] <= changeAt)
            EXPECT_NEAR ((double) gap, 6000.0, 1.0) << "read " << i;
        else
            EXPECT_GE (gap, 6000) << "read " << i;
    }

    EXPECT_EQ (rig.endsOf (middleC), 0);   // still reading towards its loop's end
    rig.processor.setPlayHead (nullptr);
}

//==============================================================================
// Loop "4", as typed, one read every 6000 samples from 0.
struct LoopCase
{
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    const char* text;
    int64_t keyUpAt;   // -1: held throughout
    // Rendering stops before this sample. For a held note it fixes the number of reads: 36000
    // admits those from 0 to 30000, six in all, giving "abcabc".
    int64_t until;
    // The complete sequence, not a prefix. Released at 33000 after six reads, a loop of four is
    // halfway through its second pass and finishes it: eight reads, then nothing up to 96000.
    std::u32string reads;
};

class RippleLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P (RippleLoop, AHeldRippleWrapsAndAReleasedOneEndsAtItsLoopsEnd)
{
    const auto& c = GetParam();
    RippleRig rig (c.text);
    configure (rig, freeTiming, step16th, false);
    rig.choose ("order", 1);
    rig.choose ("length", loop4);
    rig.noteOn (0, middleC);
    if (c.keyUpAt >= 0)
        rig.noteOff (c.keyUpAt, middleC);
    rig.renderTo (c.until);

    EXPECT_EQ (charactersOf (rig.readsOf (middleC)), c.reads);
    EXPECT_EQ (rig.endsOf (middleC), c.keyUpAt >= 0 ? 1 : 0);
    // The end event must come later than the last read, so a listener never sees a read from a
    // ripple already reported as finished.
    if (c.keyUpAt >= 0)
        EXPECT_GT (rig.ends().front().samplePosition, rig.readTimesOf (middleC).back());
}

INSTANTIATE_TEST_SUITE_P (LoopOfFour, RippleLoop, ::testing::Values (
    LoopCase { "ReleasedAfterSixReads", "abcdefgh", 33000, 96000, U"abcdabcd" },
    LoopCase { "ShortTextLoopsOverItsOwnLength", "abc", -1, 36000, U"abcabc" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The total is the larger of eight and one more than the reads before the release: three reads go
// on to eight, ten go on to eleven.
struct EndlessCase { int readsBeforeRelease; int readsInAll; };

class RippleEndless : public ::testing::TestWithParam<EndlessCase> {};

TEST_P (RippleEndless, ReleasedEndlessRippleEndsAtEightReadsAndReadsAtLeastOnceMore)
{
    const auto& c = GetParam();
    RippleRig rig;
    configure (rig, freeTiming, step16th, false);
    rig.choose ("length", loopEndless);
    rig.noteOn (0, middleC);
    // Puts the key-up halfway between two reads, so the count before it is unambiguous: for three
    // reads, at 0, 6000 and 12000, it falls at 15000.
    rig.noteOff ((c.readsBeforeRelease - 1) * 6000 + 3000, middleC);
    // Four seconds have room for 32 reads, so it is the release and not the end of rendering that
    // limits the count.
    rig.renderTo (48000 * 4);

    EXPECT_EQ ((int) rig.readsOf (middleC).size(), c.readsInAll);
    EXPECT_EQ (rig.endsOf (middleC), 1);
}

INSTANTIATE_TEST_SUITE_P (Releases, RippleEndless, ::testing::Values (EndlessCase { 3, 8 }, EndlessCase { 10, 11 }));

TEST (RippleLoops, StopOnKeyUpReadsOnceWhenReleasedBeforeTheFirstRead)
{
    RippleRig rig;
    configure (rig, lockTiming, step8th, true);
    rig.noteOn (6000, middleC);   // waits for the boundary at 12000
    rig.noteOff (7000, middleC);
    // Runs on past the boundaries at 24000 and 36000, where a second read would show up if the
    // released ripple did not stop after its first.
    rig.renderTo (48000);

    EXPECT_EQ (rig.readTimesOf (middleC), std::vector<int64_t> { 12000 });
    EXPECT_EQ (rig.endsOf (middleC), 1);
}

TEST (RippleLoops, StopOnKeyUpEndsTheRippleAtTheKeyUp)
{
    RippleRig rig;
    configure (rig, freeTiming, step16th, true);
    rig.noteOn (0, middleC);
    rig.noteOff (15000, middleC);
    rig.renderTo (48000);

    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ (rig.readTimesOf (middleC), (std::vector<int64_t> { 0, 6000, 12000 }));

    const auto ends = rig.ends();
    ASSERT_EQ (ends.size(), 1u);
    EXPECT_GE (ends[0].samplePosition, 15000);
    // The end may be stamped up to one block after the key-up, but not before it. The next read
    // would have been due at 18000.
    EXPECT_LE (ends[0].samplePosition, 15000 + RippleRig::blockSize);
}

//==============================================================================
TEST (RippleScatter, NoScatterGivesExactStepsInEveryTiming)
{
    for (auto timing : { freeTiming, lockTiming })
    {
        RippleRig rig;
        configure (rig, timing, step16th, false);
        // Sample 0 lies on the grid, so even in locked timing the first gap is a full step rather
        // than a shortened wait for the next boundary.
        rig.noteOn (0, middleC);
        rig.renderTo (48000 * 2);

        const auto times = rig.readTimesOf (middleC);
        ASSERT_GE (times.size(), 10u);
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_EQ (times[i] - times[i - 1], 6000) << "timing " << timing << " gap " << i;
    }
}

TEST (RippleScatter, FullScatterInFreeTimingStretchesEachGapByTheNextCellsLevel)
{
    RippleRig rig;
    configure (rig, freeTiming, step16th, false);
    rig.set ("spread", 100.0f);
    rig.choose ("length", loopEndless);   // no wrap: read i is entry i
    rig.noteOn (0, middleC);
    rig.renderTo (48000 * 4);

    const auto reads = rig.readsOf (middleC);
    ASSERT_GE (reads.size(), 16u);

    const auto& order = referenceField().nearestOrders[middleCColumn];
    const double step = 0.125;

    for (size_t i = 1; i < reads.size(); ++i)
    {
        const double level = order.levels[i];
        // The level multiplies the step, and the result is kept between 4 ms and four steps. With
        // a step of 0.125 s, level 2 gives 12000 samples, level 5 is cut to 24000, and level 0.01
        // is raised to 192.
        const double gap = std::max (std::min (level * step, 4.0 * step), 0.004) * RippleRig::sampleRate;
        EXPECT_NEAR ((double) (reads[i].samplePosition - reads[i - 1].samplePosition), gap, 1.0) << "read " << i;
    }
}

TEST (RippleScatter, FullScatterWhenLockedSkipsWholeOrHalfSteps)
{
    RippleRig rig;
    configure (rig, lockTiming, step16th, false);
    rig.set ("spread", 100.0f);
    rig.choose ("length", loopEndless);
    rig.noteOn (0, middleC);
    rig.renderTo (48000 * 20);

    const auto times = rig.readTimesOf (middleC);
    // Holds even if every gap is the longest one allowed: twenty seconds are 960000 samples, and
    // reads 24000 apart from 0 to 936000 make exactly 40.
    ASSERT_GE (times.size(), 40u);

    std::set<int64_t> gaps;
    for (size_t i = 1; i < times.size(); ++i)
        gaps.insert (times[i] - times[i - 1]);

    // Half a step, or one to four whole steps of 6000. Anything else, such as 9000, would mean a
    // read off the permitted grid.
    for (auto gap : gaps)
        EXPECT_TRUE (gap == 3000 || gap == 6000 || gap == 12000 || gap == 18000 || gap == 24000) << gap;

    EXPECT_GT (gaps.size(), 2u);  // it does scatter
}

//==============================================================================
TEST (RippleLimits, ElevenOverlappingNotesEndTheOldest)
{
    RippleRig rig;
    configure (rig, freeTiming, step16th, false);
    rig.choose ("length", loopEndless);

    // Keys 40 to 50 start 1000 samples apart and none is released, so the eleventh, at 10000, is
    // what pushes out key 40.
    for (int i = 0; i < 11; ++i)
        rig.noteOn (i * 1000, 40 + i);

    rig.renderTo (10000 + 2 * RippleRig::blockSize);

    EXPECT_EQ (rig.ends().size(), 1u);
    EXPECT_EQ (rig.endsOf (40), 1);
    EXPECT_LE (rig.ends().front().samplePosition, 10000 + RippleRig::blockSize);

    // The other ten read on.
    rig.renderTo (48000);
    // With a read every 6000 samples, a living ripple's last read before 48000 is at 42000 or
    // later; key 46, begun at 6000, has it exactly there. A bound of 40000 therefore catches any
    // that stopped.
    for (int i = 1; i < 11; ++i)
        EXPECT_GT (rig.readsOf (40 + i).back().samplePosition, 40000) << "key " << 40 + i;
}

TEST (RippleLimits, NoMoreThan256RipplesExistAtOnce)
{
    RippleRig rig;
    rig.choose ("chord", 5);   // "Minor 7": four ripples per key

    // 107 keys of four ripples ask for 428, well over the limit, and all fall in the first block.
    for (int key = 21; key < 128; ++key)
        rig.noteOn (0, key);

    rig.renderTo (RippleRig::blockSize);

    // Counts begin events rather than living ripples, so a ripple that took another's place beyond
    // the limit would also raise the number.
    EXPECT_EQ (rig.begins().size(), 256u);
}

} // namespace
