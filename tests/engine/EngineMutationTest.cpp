/*
 * Runs a whole engine with drift turned up and follows the cells it changes, both in the events
 * its listener records and in the laid-out text itself. Text gets in by a swap of the field's
 * layout after prepare, so the random draws start from the state prepare leaves. The exact changes
 * in the first test therefore depend on rate, chunk length, text and that starting state.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace Plovis;

namespace
{
    void installText (Engine& engine, const char* utf8)
    {
        auto laidOut = engine.field.setText (utf8);
        std::swap (engine.field.text, laidOut);
    }

    std::vector<std::pair<int32_t, uint32_t>> mutations (const std::vector<ReadEvent>& events)
    {
        std::vector<std::pair<int32_t, uint32_t>> result;

        for (const auto& e : events)
            if (e.isMutation)
                result.emplace_back (e.charIndex, e.character);

        return result;
    }
}

TEST (EngineMutation, TheFirstChunkAfterPrepareChangesTheCellsItsDrawsPick)
{
    EngineTest::PreparedEngine e (48000);
    installText (*e.engine, "ab");
    e.engine->settings.drift = 1.0;
    e.render (512);

    const std::vector<std::pair<int32_t, uint32_t>> expected {
        { 44, '#' }, { 200, '*' }, { 486, 'b' }, { 284, '+' }, { 1901, '#' }, { 974, '%' }, { 53, 'a' },
    };
    EXPECT_EQ (mutations (e.listener.events()), expected);

    for (const auto& r : e.listener.received)
        EXPECT_EQ (r.event.samplePosition, 0);

    // The layout must hold the change too: cell 1901 is odd, so "ab" alone would show 'b' there.
    EXPECT_EQ (e.engine->field.text->cellCodePoints[1901], (int32_t) '#');
}

TEST (EngineMutation, EnginesPreparedAndFedAlikeMutateAlikeAndKeepTheirCellsThroughPrepareAndReset)
{
    EngineTest::PreparedEngine a (44100), b (44100);

    for (auto* e : { &a, &b })
    {
        installText (*e->engine, "the river remembers");
        e->engine->settings.drift = 0.7;

        for (int i = 0; i < 50; ++i)
            e->render (300 + 17 * i);
    }

    // Two empty lists would agree as well, so this guards the comparison below.
    ASSERT_FALSE (mutations (a.listener.events()).empty());
    EXPECT_EQ (mutations (a.listener.events()), mutations (b.listener.events()));

    const auto cells = a.engine->field.text->cellCodePoints;
    a.engine->reset();
    a.engine->prepare (48000);
    EXPECT_EQ (a.engine->field.text->cellCodePoints, cells);

    // Drift back at zero: every cell goes back to its own character.
    a.engine->settings.drift = 0.0;

    for (int i = 0; i < 50; ++i)
        a.render (512);

    const auto& text = *a.engine->field.text;

    // The cells repeat the 19 characters, so cell 19 shows the 't' again.
    for (size_t cell = 0; cell < text.cellCodePoints.size(); ++cell)
        ASSERT_EQ (text.cellCodePoints[cell], (int32_t) text.text[cell % text.text.size()]) << cell;
}
