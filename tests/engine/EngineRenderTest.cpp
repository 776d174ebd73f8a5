/*
 * Renders spans of many lengths and checks how the engine cuts them into chunks, when events
 * arrive and where the sample clock ends up. Ripples placed directly in the engine's list carry
 * held events with known due times, and the clock recorded at each arrival tells which chunk sent
 * them.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace EngineTest;

namespace
{
    /** Places ripples whose held-back events fall due at the given samples; each event arrives
        in the chunk containing its due time, so the arrival clocks show where chunks start.
    */
    void placeHeldEvents (Plovis::Engine& engine, const std::vector<int64_t>& dueSamples)
    {
        int id = 0;

        for (const auto due : dueSamples)
        {
            auto ripple = makeRipple (id++, 60);
            ripple.heldEvent.samplePosition = due;
            ripple.heldEventDue = due;
            ripple.robotDriven = true;   // reads nothing itself: only its held event matters
            engine.rippleList.push_back (ripple);
        }
    }

    std::set<int64_t> chunkStarts (const RecordingListener& listener)
    {
        // Events of one chunk share a clock value and merge here. A chunk in which nothing arrives
        // leaves no trace, so a case needs a due time in each chunk it wants to see.
        std::set<int64_t> starts;

        for (const auto& r : listener.received)
            starts.insert (r.clockAtArrival);

        return starts;
    }
} // namespace

TEST (EngineRender, SpansLongerThanAChunkAreCutInto2048SampleChunks)
{
    struct Case
    {
        int span;
        std::vector<int64_t> dueSamples;
        std::set<int64_t> expectedStarts;
    };

    // Due times sit on both sides of each cut: 2047 is the last sample of the first chunk and 2048
    // the first of the second. A span of 5000 splits into 2048 + 2048 + 904, so 4096 and 4999 both
    // arrive at clock 4096.
    const std::vector<Case> cases {
        { 4096, { 0, 2047, 2048, 4095 }, { 0, 2048 } },
        { 5000, { 0, 2047, 2048, 4095, 4096, 4999 }, { 0, 2048, 4096 } },
        { 2048, { 0, 2047 }, { 0 } },
        { 700, { 0, 699 }, { 0 } },
    };

    for (const auto& c : cases)
    {
        PreparedEngine e;
        placeHeldEvents (*e.engine, c.dueSamples);
        e.render (c.span);

        EXPECT_EQ (chunkStarts (e.listener), c.expectedStarts) << "span " << c.span;
        EXPECT_EQ (e.listener.received.size(), c.dueSamples.size()) << "span " << c.span;
        EXPECT_EQ (e.engine->getSampleClock(), c.span);
    }
}

TEST (EngineRender, OneLongSpanMatchesTheSameChunksRenderedOneByOne)
{
    PreparedEngine whole, pieces;

    for (auto* e : { &whole, &pieces })
    {
        // 10, 2100 and 4500 put one held event in each of the three chunks; the finished ripple
        // adds an end event.
        placeHeldEvents (*e->engine, { 10, 2100, 4500 });
        auto finished = makeRipple (99, 72);
        finished.finished = true;
        finished.held = false;
        e->engine->rippleList.push_back (finished);
    }

    whole.render (5000);
    std::vector<float> wholeLeft = whole.left;

    // Each render refills the buffers of pieces, so its output is gathered after each call.
    std::vector<float> pieceLeft;

    for (const int n : { 2048, 2048, 904 })
    {
        pieces.render (n);
        pieceLeft.insert (pieceLeft.end(), pieces.left.begin(), pieces.left.end());
    }

    ASSERT_EQ (whole.listener.received.size(), pieces.listener.received.size());

    for (size_t i = 0; i < whole.listener.received.size(); ++i)
    {
        EXPECT_EQ (whole.listener.received[i].event.samplePosition, pieces.listener.received[i].event.samplePosition);
        EXPECT_EQ (whole.listener.received[i].clockAtArrival, pieces.listener.received[i].clockAtArrival);
    }

    EXPECT_EQ (wholeLeft, pieceLeft);
    EXPECT_EQ (whole.engine->getSampleClock(), 5000);
    EXPECT_EQ (pieces.engine->getSampleClock(), 5000);
}

TEST (EngineRender, AFinishedRippleEndsAtTheEndOfTheChunkAndIsRemoved)
{
    PreparedEngine e;
    auto ripple = makeRipple (7, 64);
    ripple.finished = true;
    ripple.held = false;
    e.engine->rippleList.push_back (ripple);

    e.render (512);
    // The second chunk shows that the end is sent once and not repeated.
    e.render (512);

    ASSERT_EQ (e.listener.received.size(), 1u);
    const auto& end = e.listener.received[0].event;
    EXPECT_TRUE (end.isRippleEnd);
    // One past the first chunk's last sample, 511.
    EXPECT_EQ (end.samplePosition, 512);
    EXPECT_EQ (end.rippleId, 7);
    EXPECT_EQ (end.rippleNote, 64);
    EXPECT_EQ (end.playedNote, 64);
    EXPECT_EQ (end.startColumn, 64);
    EXPECT_EQ (end.soundKind, -1);
    EXPECT_TRUE (e.engine->rippleList.empty());
}

TEST (EngineRender, AnEmptySpanSendsOnlyWhatIsAlreadyDue)
{
    PreparedEngine e;
    // Moves the clock to 1000. A due time of 999 has then passed, while 1000 is the first sample
    // of the next span and must wait, since an empty span covers no samples.
    e.render (1000);
    placeHeldEvents (*e.engine, { 999, 1000 });

    e.render (0);

    ASSERT_EQ (e.listener.received.size(), 1u);
    EXPECT_EQ (e.listener.received[0].event.samplePosition, 999);
    EXPECT_EQ (e.engine->getSampleClock(), 1000);
}

TEST (EngineRender, RendersSilenceBeforeItIsPrepared)
{
    auto engine = std::make_unique<Plovis::Engine>();
    // Filled with ones, so samples left unwritten would show.
    std::vector<float> left (4096, 1.0f), right (4096, 1.0f);

    engine->render (left.data(), right.data(), 4096);

    EXPECT_EQ (left, std::vector<float> (4096, 0.0f));
    EXPECT_EQ (right, std::vector<float> (4096, 0.0f));
    EXPECT_EQ (engine->getSampleClock(), 0);
}

TEST (EngineRender, NoListenerRendersTheSameAndSendsNothing)
{
    PreparedEngine heard, unheard;
    unheard.engine->listener = nullptr;

    for (auto* e : { &heard, &unheard })
        placeHeldEvents (*e->engine, { 5, 600 });

    heard.render (1024);
    unheard.render (1024);

    EXPECT_EQ (heard.left, unheard.left);
    EXPECT_EQ (heard.listener.received.size(), 2u);
    EXPECT_TRUE (unheard.listener.received.empty());
}

TEST (EngineRender, SpeechLeadIsATenthAndAFifthOfASecondOnlyWhenSingingEarly)
{
    struct Case { double rate; int robotLead; int expected; };

    // The lead is 0.12 seconds: 48000 x 0.12 = 5760 and 44100 x 0.12 = 5292. With robotLead at 1
    // or 0 it is zero.
    for (const auto& c : { Case { 48000.0, 2, 5760 }, Case { 44100.0, 2, 5292 }, Case { 48000.0, 1, 0 }, Case { 96000.0, 0, 0 } })
    {
        PreparedEngine e (c.rate);
        e.engine->settings.robotLead = c.robotLead;
        EXPECT_EQ (e.engine->speechLeadSamples(), c.expected) << c.rate << " " << c.robotLead;
    }
}
