/*
 * Puts events into a processor's ring through handleReadEvent and takes them out through
 * popReadEvents. The sample position serves as a serial number, so the positions that come back
 * show order, loss and duplication at once. Each test that uses the ring creates its own
 * processor, so it starts with nothing waiting. No audio is rendered, which leaves the test as the
 * only writer and the only reader.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace ProcessorTest;

namespace
{
    Plovis::ReadEvent numbered (int64_t n)
    {
        Plovis::ReadEvent event;
        event.samplePosition = n;
        return event;
    }

    // An event that finds the ring full is not reported here; a test learns of it from the gap in
    // what it pops.
    void push (PlovisProcessor& p, int64_t from, int count)
    {
        for (int i = 0; i < count; ++i)
            p.handleReadEvent (numbered (from + i));
    }

    std::vector<int64_t> popPositions (PlovisProcessor& p, int maximum)
    {
        // At least one element is allocated because a maximum of -3 would turn into an enormous
        // size_t. The maximum itself is passed on unchanged, so the ring's own handling of zero
        // and negative values is what gets tested.
        std::vector<Plovis::ReadEvent> events ((size_t) std::max (maximum, 1));
        const int count = p.popReadEvents (events.data(), maximum);

        std::vector<int64_t> positions;

        for (int i = 0; i < count; ++i)
            positions.push_back (events[(size_t) i].samplePosition);

        return positions;
    }

    // A count of zero or less gives an empty list, which is what a pop that takes nothing should
    // equal.
    std::vector<int64_t> range (int64_t from, int count)
    {
        std::vector<int64_t> values;

        for (int i = 0; i < count; ++i)
            values.push_back (from + i);

        return values;
    }
} // namespace

TEST (ReadEventQueue, HoldsAtMost2047AndDropsTheNextUntilOneIsTaken)
{
    PreparedProcessor p;
    push (*p.processor, 0, 2047);
    push (*p.processor, 5000, 1);   // full: dropped

    EXPECT_EQ (popPositions (*p.processor, 1), range (0, 1));

    push (*p.processor, 6000, 1);   // room again

    // Asking for 4096 is more than can be waiting, so this empties the ring. What remains is 1 to
    // 2046 at indices 0 to 2045, then 6000 at index 2046; 5000 never got in.
    auto rest = popPositions (*p.processor, 4096);
    ASSERT_EQ (rest.size(), 2047u);
    EXPECT_EQ (rest.front(), 1);
    EXPECT_EQ (rest[2045], 2046);
    EXPECT_EQ (rest.back(), 6000);
}

TEST (ReadEventQueue, KeepsTheirOrderAcrossTheEndOfTheRing)
{
    PreparedProcessor p;
    // Filling and emptying 2000 places moves both ends of the ring to slot 2000. The next 100
    // events then take the 48 slots up to 2047 and 52 more from slot 0.
    push (*p.processor, 0, 2000);
    ASSERT_EQ (popPositions (*p.processor, 2000).size(), 2000u);

    push (*p.processor, 10000, 100);   // writes past slot 2047 and on from slot 0

    EXPECT_EQ (popPositions (*p.processor, 100), range (10000, 100));
}

TEST (ReadEventQueue, PartialPopsTakeTheOldestAndLeaveTheRest)
{
    struct Case { int waiting, maximum, expectedPopped; };

    // With 25 waiting and a maximum of 10, the first pop gives 100 to 109 and the second 110 to
    // 124. The second pop also shows that a refused maximum, 0 or -3, loses nothing.
    for (const auto& c : { Case { 25, 10, 10 }, Case { 25, 0, 0 }, Case { 0, 10, 0 }, Case { 5, 10, 5 }, Case { 25, -3, 0 } })
    {
        PreparedProcessor p;
        push (*p.processor, 100, c.waiting);

        EXPECT_EQ (popPositions (*p.processor, c.maximum), range (100, c.expectedPopped)) << c.waiting << " " << c.maximum;
        EXPECT_EQ (popPositions (*p.processor, 4096), range (100 + c.expectedPopped, c.waiting - c.expectedPopped));
    }
}

TEST (ReadEventQueue, AnEventComesBackFieldForField)
{
    PreparedProcessor p;

    Plovis::ReadEvent sent;
    // Too large for 32 bits, as the character below is for 16, so a narrower copy on the way
    // through the ring would be noticed.
    sent.samplePosition = 123456789012;
    sent.charIndex = 2704;
    sent.startColumn = 79;
    sent.isMutation = true;
    sent.isRippleBegin = true;
    sent.isRippleEnd = true;
    sent.character = 0x1F600;
    sent.soundCode = 0x41;
    sent.soundKind = 17;
    sent.playedNote = 63;
    sent.rippleId = 60 + 128 * 3;
    sent.rippleNote = 60;
    sent.distance = 12.5;
    sent.soundLength = 0.09;
    sent.velocity = 0.925;
    sent.holdSeconds = 0.4;
    sent.wordIndex = 3;
    p.processor->handleReadEvent (sent);

    Plovis::ReadEvent received;
    ASSERT_EQ (p.processor->popReadEvents (&received, 1), 1);

    EXPECT_EQ (received.samplePosition, sent.samplePosition);
    EXPECT_EQ (received.charIndex, sent.charIndex);
    EXPECT_EQ (received.startColumn, sent.startColumn);
    EXPECT_EQ (received.isMutation, sent.isMutation);
    EXPECT_EQ (received.isRippleBegin, sent.isRippleBegin);
    EXPECT_EQ (received.isRippleEnd, sent.isRippleEnd);
    EXPECT_EQ (received.character, sent.character);
    EXPECT_EQ (received.soundCode, sent.soundCode);
    EXPECT_EQ (received.soundKind, sent.soundKind);
    EXPECT_EQ (received.playedNote, sent.playedNote);
    EXPECT_EQ (received.rippleId, sent.rippleId);
    EXPECT_EQ (received.rippleNote, sent.rippleNote);
    EXPECT_EQ (received.distance, sent.distance);
    EXPECT_EQ (received.soundLength, sent.soundLength);
    EXPECT_EQ (received.velocity, sent.velocity);
    EXPECT_EQ (received.holdSeconds, sent.holdSeconds);
    EXPECT_EQ (received.wordIndex, sent.wordIndex);
}

TEST (ReadEventQueue, ANewEventHasTheDefaultsOfARead)
{
    const Plovis::ReadEvent event;

    EXPECT_EQ (event.samplePosition, 0);
    EXPECT_EQ (event.charIndex, -1);
    EXPECT_EQ (event.character, 32u);
    EXPECT_EQ (event.soundKind, -1);
    EXPECT_EQ (event.wordIndex, -1);
    EXPECT_TRUE (event.isRead());
}
