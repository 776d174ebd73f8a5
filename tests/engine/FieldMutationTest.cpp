#include "engine/Field.h"
#include "engine/FieldMutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Plovis;

namespace
{
    struct Recorder : ReadListener
    {
        std::vector<ReadEvent> events;
        void handleReadEvent (const ReadEvent& e) override { events.push_back (e); }
    };

    // A mutation run over a laid-out text, with the engine's random state as prepare leaves it.
    struct Harness
    {
        explicit Harness (const char* utf8) : layout (field.setText (utf8)) { mutation.prepare(); }

        // Renders one chunk and returns the events it sent.
        std::vector<ReadEvent> chunk (double drift, double wheelMutate, int n = 512, double sr = 48000)
        {
            recorder.events.clear();
            FieldMutation::Chunk c;
            c.numSamples = n;
            c.sampleRate = sr;
            c.sampleClock = clock;
            c.drift = drift;
            c.wheelMutate = wheelMutate;
            mutation.process (*layout, field.cellCount, random, c, &recorder);
            clock += n;
            return recorder.events;
        }

        // Drives the wheel (and with it the drift) to the top until the list holds at least n cells.
        std::vector<int32_t> rememberAtLeast (size_t n, int chunkSize = 512)
        {
            while (mutation.getMutatedCells().size() < n)
                chunk (1.0, 1.0, chunkSize);

            return mutation.getMutatedCells();
        }

        char32_t own (int32_t cell) const { return layout->text[(size_t) cell % layout->text.size()]; }

        int differingCells() const
        {
            int count = 0;

            for (int32_t cell = 0; cell < field.cellCount; ++cell)
                count += layout->cellCodePoints[(size_t) cell] != (int32_t) own (cell) ? 1 : 0;

            return count;
        }

        Field field;
        std::unique_ptr<FieldText> layout;
        FieldMutation mutation;
        Recorder recorder;
        uint32_t random = 1;
        int64_t clock = 0;
    };
}

TEST (FieldMutation, WithoutDriftNothingIsDrawnChangedOrSent)
{
    Harness h ("ab");

    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (h.chunk (0.0, 0.0).empty());

    EXPECT_EQ (h.random, 1u);
    EXPECT_EQ (h.differingCells(), 0);
}

TEST (FieldMutation, FirstChunkAfterPrepareChangesTheCellsItsDrawsPick)
{
    // Full drift at 48 kHz in 512 samples: a rate of 6.57 and a first draw of 6.3e-5 give 7 changes.
    Harness h ("ab");
    h.clock = 1000;
    const auto events = h.chunk (1.0, 0.0);

    const std::pair<int32_t, char32_t> expected[] = {
        { 44, '#' }, { 200, '*' }, { 486, 'b' }, { 284, '+' }, { 1901, '#' }, { 974, '%' }, { 53, 'a' },
    };

    ASSERT_EQ (events.size(), std::size (expected));

    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];
        EXPECT_EQ (e.charIndex, expected[i].first) << i;
        EXPECT_EQ (e.character, (uint32_t) expected[i].second) << i;
        EXPECT_TRUE (e.isMutation);
        EXPECT_FALSE (e.isRippleBegin || e.isRippleEnd);
        EXPECT_EQ (e.samplePosition, 1000);   // no speech lead on mutations
        EXPECT_EQ (e.soundKind, -1);
        EXPECT_EQ (e.rippleId, 0);
        EXPECT_EQ (h.layout->cellCodeBytes[(size_t) e.charIndex], (int32_t) (expected[i].second & 0xFF));
    }

    EXPECT_EQ (h.differingCells(), 7);
}

TEST (FieldMutation, FullDriftChangesSixOrSevenCellsPerChunkAtTheExpectedRate)
{
    Harness h ("the river remembers");
    size_t total = 0;

    for (int i = 0; i < 1000; ++i)
    {
        const auto n = h.chunk (1.0, 0.0).size();
        ASSERT_TRUE (n == 6 || n == 7) << n;
        total += n;
    }

    EXPECT_NEAR ((double) total / 1000.0, 6.5707, 0.1);
}

TEST (FieldMutation, ADriftBackToZeroRestoresEveryCellWithinTheChunkBudget)
{
    Harness h ("ab");

    for (int i = 0; i < 400; ++i)
        h.chunk (1.0, 0.0);

    ASSERT_GT (h.differingCells(), 1000);
    int chunks = 0;

    while (h.mutation.isMutated())
    {
        const auto events = h.chunk (0.0, 0.0);
        ASSERT_LE (events.size(), 239u);   // max (64, 1 + floor (8 x 2800 x 512 / 48000))

        for (const auto& e : events)
            ASSERT_EQ (e.character, (uint32_t) h.own (e.charIndex));

        ASSERT_LT (++chunks, 100);
    }

    EXPECT_EQ (h.differingCells(), 0);
    EXPECT_TRUE (h.chunk (0.0, 0.0).empty());
}

TEST (FieldMutation, ACellGivenItsOwnCharacterIsReportedButNeverRestored)
{
    // "." tiles every cell with "." and its alphabet "..:+*#%01" holds it twice.
    Harness h (".");
    std::vector<int32_t> lastChange (2800, -1);

    for (int i = 0; i < 20; ++i)
        for (const auto& e : h.chunk (1.0, 0.0))
            lastChange[(size_t) e.charIndex] = (int32_t) e.character;

    const auto selfChanges = std::count (lastChange.begin(), lastChange.end(), (int32_t) '.');
    const auto realChanges = (long) std::count_if (lastChange.begin(), lastChange.end(), [] (int32_t c) { return c >= 0 && c != '.'; });
    ASSERT_GT (selfChanges, 0);

    size_t restores = 0;

    while (h.mutation.isMutated())
        restores += h.chunk (0.0, 0.0).size();

    EXPECT_EQ ((long) restores, realChanges);
}

TEST (FieldMutation, TheWheelFallingPutsBackItsShareOfTheMostRecentChanges)
{
    Harness h ("ab");

    const auto remembered = h.rememberAtLeast (200);
    const auto k = remembered.size();

    // 1 -> 0.6 in a chunk too short to draw: ceil (k x 0.4) entries come off the end of the list.
    const auto events = h.chunk (0.6, 0.6, 0);
    const auto taken = (size_t) std::ceil ((double) k * 0.4);
    EXPECT_EQ (h.mutation.getMutatedCells(), std::vector<int32_t> (remembered.begin(), remembered.end() - (long) taken));

    for (const auto& e : events)
        EXPECT_EQ (e.character, (uint32_t) h.own (e.charIndex));

    for (size_t i = k - taken; i < k; ++i)
        EXPECT_EQ (h.layout->cellCodePoints[(size_t) remembered[i]], (int32_t) h.own (remembered[i]));

    // Holding the wheel puts nothing more back; at rest, floor (k x 8 x 512 / 48000) + 64 a chunk.
    EXPECT_TRUE (h.chunk (1e-9, 0.6, 0).empty());
    const auto left = h.mutation.getMutatedCells().size();
    h.chunk (1e-9, 0.0);
    EXPECT_EQ (h.mutation.getMutatedCells().size(), left - (size_t) (std::floor ((double) left * 8 * 512 / 48000) + 64));
    h.chunk (1e-9, 0.0);
    EXPECT_TRUE (h.mutation.getMutatedCells().empty());
}

TEST (FieldMutation, AFallBeyondTheChangeCapCarriesOverToTheNextChunks)
{
    Harness h ("ab");

    const auto remembered = h.rememberAtLeast (1000);
    const auto k = remembered.size();
    const auto keep = k - (size_t) std::ceil ((double) k * 0.5);

    // 1 -> 0.5 asks back about 500 entries, most of them changed cells: more than one chunk may send.
    auto events = h.chunk (1e-9, 0.5);
    EXPECT_LE (events.size(), 256u);
    EXPECT_GT (h.mutation.getMutatedCells().size(), keep);

    for (int i = 0; i < 4; ++i)
        EXPECT_LE (h.chunk (1e-9, 0.5).size(), 256u);

    EXPECT_EQ (h.mutation.getMutatedCells(), std::vector<int32_t> (remembered.begin(), remembered.begin() + (long) keep));

    for (size_t i = keep; i < k; ++i)
        if (std::find (remembered.begin(), remembered.begin() + (long) keep, remembered[i]) == remembered.begin() + (long) keep)
            EXPECT_EQ (h.layout->cellCodePoints[(size_t) remembered[i]], (int32_t) h.own (remembered[i])) << i;
}

TEST (FieldMutation, RestoringAFullListNeverSendsMoreThanTheEventQueueCanHold)
{
    Harness h ("ab");

    h.rememberAtLeast (FieldMutation::listCapacity, 2048);

    // Further changes still happen but are no longer remembered.
    h.chunk (1.0, 1.0, 2048);
    EXPECT_EQ (h.mutation.getMutatedCells().size(), FieldMutation::listCapacity);

    // The wheel drops to rest: the list and the full restore would ask for 5656 and 956 changes in
    // one 2048-sample chunk. Spans of no length between MIDI events get no budget of their own.
    int chunks = 0;

    while (h.mutation.isMutated() || ! h.mutation.getMutatedCells().empty())
    {
        size_t sent = h.chunk (0.0, 0.0, 2048).size();

        for (int i = 0; i < 8; ++i)
            sent += h.chunk (0.0, 0.0, 0).size();

        ASSERT_LE (sent, 256u);
        ASSERT_LT (++chunks, 200);
    }

    EXPECT_EQ (h.differingCells(), 0);
}
