/*
 * Checks the field from its grid up: cell sizes, the cells nearest to each column, the decoding of
 * UTF-8 and the tiling of a text over the cells. setText returns a separate layout and leaves the
 * field alone, so most tests share one const field. A layout takes effect once it is swapped into
 * the field, and setSize then lays the installed text out again.
 */
#include "engine/Field.h"
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Plovis::Field;
using Plovis::FieldText;

const Field& sharedField()
{
    // Built once, on first use, and const, so no test can change it for the others.
    static const Field field;
    return field;
}

std::vector<int32_t> firstCells (const Plovis::ReadingOrder& order, size_t count)
{
    return { order.cells.begin(), order.cells.begin() + (std::ptrdiff_t) count };
}

TEST (FieldGeometry, DefaultSizeGivesTheFixedGrid)
{
    const auto& field = sharedField();
    // 175 x 16 = 2800 cells, numbered row by row from the top left, so the bottom row runs from
    // 2625 to 2799. The height is 16 x 225 / 13 = 276.923.
    EXPECT_EQ (field.columns, 175);
    EXPECT_EQ (field.rows, 16);
    EXPECT_EQ (field.cellCount, 2800);
    EXPECT_DOUBLE_EQ (field.cellWidth, 25.0 / 3.0);
    EXPECT_DOUBLE_EQ (field.cellHeight, 225.0 / 13.0);
    EXPECT_DOUBLE_EQ (field.height, 276.9230769230769);
    ASSERT_EQ (field.nearestOrders.size(), 175u);
    ASSERT_NE (field.text, nullptr);
    EXPECT_EQ (field.text->text, U".");
}

// Distances from the bottom edge under a column: the bottom cell's centre is half a cell up
// (8.6538); a neighbour adds a cell width across (12.0139); left of the start adds 0.01.
struct NearestCase
{
    int32_t column;
    std::vector<int32_t> cells;
    std::vector<float> distances;
};

TEST (FieldGeometry, NearestOrderStartsUnderTheColumnAndPrefersTheRight)
{
    // Column 87 starts at 2625 + 87 = 2712. Its neighbours 2713 and 2711 are equally far, and the
    // extra 0.01 puts the right one first. In the corners the fourth cell is the one above, 1.5 x
    // 225 / 13 = 25.9615 away.
    const std::vector<NearestCase> cases {
        { 0, { 2625, 2626, 2627, 2450, 2628 }, { 8.6538f, 12.0139f, 18.7794f, 25.9615f, 26.4554f } },
        { 87, { 2712, 2713, 2711, 2714, 2710 }, { 8.6538f, 12.0139f, 12.0239f, 18.7794f, 18.7894f } },
        { 174, { 2799, 2798, 2797, 2624, 2796 }, { 8.6538f, 12.0239f, 18.7894f, 25.9615f, 26.4654f } },
    };

    for (const auto& c : cases)
    {
        const auto& order = sharedField().nearestOrders[(size_t) c.column];
        EXPECT_EQ (firstCells (order, c.cells.size()), c.cells) << "column " << c.column;

        for (size_t j = 0; j < c.distances.size(); ++j)
            EXPECT_NEAR (order.distances[j], c.distances[j], 1e-3) << "column " << c.column << " entry " << j;
    }
}

TEST (FieldGeometry, NearestLevelsCompareEachGapWithItsNeighbours)
{
    const auto& order = sharedField().nearestOrders[87];
    EXPECT_EQ (order.levels[0], 0.0f);          // the first gap never enters a mean and is 0
    // The gap from entry 0 to entry 1 is 12.0139 - 8.6538 = 3.3601; over the mean of gaps 1 to 9,
    // about 2.0691, it gives 1.6239.
    EXPECT_NEAR (order.levels[1], 1.6239, 1e-3);
    EXPECT_NEAR (order.levels[2], 0.0045, 1e-3); // the mirror cell, 0.01 farther
    EXPECT_NEAR (order.levels[3], 3.3463, 1e-3);

    for (const auto& o : sharedField().nearestOrders)
        for (auto level : o.levels)
            ASSERT_TRUE (std::isfinite (level) && level >= 0.0f);
}

TEST (FieldGeometry, NoteToFieldXFollowsThePianoKeys)
{
    struct Case { int32_t note; double x; };
    // The field is 52 white keys wide. A white key lies at its middle and a black key on the line
    // between two white ones; note 60 is white key 23 counted from 0, hence 23.5 / 52. Notes below
    // 21 or above 108 take the end keys.
    const std::vector<Case> cases {
        { 21, 0.5 / 52 }, { 22, 1.0 / 52 }, { 23, 1.5 / 52 }, { 24, 2.5 / 52 }, { 108, 51.5 / 52 },
        { 0, 0.5 / 52 }, { -100, 0.5 / 52 }, { 127, 51.5 / 52 }, { 60, 23.5 / 52 }, { 61, 24.0 / 52 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (Plovis::noteToFieldX (c.note), c.x) << "note " << c.note;

    // 175 x 23.5 / 52 = 79.09. Note 108 gives 173.3, so the highest key starts in column 173, one
    // before the last.
    EXPECT_EQ ((int) std::floor (175 * Plovis::noteToFieldX (60)), 79);
    EXPECT_EQ ((int) std::floor (175 * Plovis::noteToFieldX (108)), 173);
}

//==============================================================================
TEST (FieldDecoding, WellFormedUtf8)
{
    EXPECT_EQ (Plovis::utf8ToCodePoints ("abc"), U"abc");
    EXPECT_EQ (Plovis::utf8ToCodePoints ("\xC3\xA9"), U"\u00E9");
    EXPECT_EQ (Plovis::utf8ToCodePoints ("\xE2\x82\xAC"), U"\u20AC");
    EXPECT_EQ (Plovis::utf8ToCodePoints ("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ (Plovis::utf8ToCodePoints (""), U"");
}

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST (FieldDecoding, MalformedBytesStandForThemselvesAndNeverSwallowTheNext)
{
    // A broken sequence gives its lead byte unchanged, and the next bytes are read afresh. If the
    // input ends while the sequence still holds, the lead gives its payload bits alone: 0xE2 &
    // 0x0F = 0x02. In "\xE9!" the '!' breaks the sequence before the end is reached, so 0xE9
    // stays.
    const std::vector<DecodeCase> cases {
        { "truncated at the end gives the lead's payload", "a\xE2\x82", { U'a', 0x02, 0x82 } },
        { "lone lead at the end is truncated too", "a\xE9", { U'a', 0x09 } },
        { "four-byte lead cut short", "\xF0\x9F\x98", { 0x00, 0x9F, 0x98 } },
        { "stray 0xE9 in Latin-1 text", "caf\xE9 au", U"caf\u00E9 au" },
        { "stray 0xE9 before a letter at the end", "caf\xE9!", U"caf\u00E9!" },
        { "lead followed by a broken continuation", "\xE2\x82" "ab", { 0xE2, 0x82, U'a', U'b' } },
        { "stray continuation byte", "\x80x", { 0x80, U'x' } },
        { "bytes that start nothing", "\xF8\xFF", { 0xF8, 0xFF } },
        { "overlong form taken as it comes", "\xC0\xAF", { 0x2F } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Plovis::utf8ToCodePoints (c.bytes), c.expected) << c.name;
}

TEST (FieldDecoding, NeverReadsPastTheEndOfItsInput)
{
    // The continuation bytes after the view must not be used.
    const char buffer[] = "\xE2\x82\xAC";
    // Reading on would find 0xAC and give U+20AC.
    EXPECT_EQ (Plovis::utf8ToCodePoints (std::string_view (buffer, 2)), (std::u32string { 0x02, 0x82 }));
    EXPECT_EQ (Plovis::utf8ToCodePoints (std::string_view (buffer, 1)), (std::u32string { 0x02 }));
}

//==============================================================================
struct LayoutCase
{
    const char* name;
    std::string utf8;
    std::u32string text;
};

TEST (FieldLayout, NormalisesBreaksAndSpaces)
{
    // A run of CR, LF and tab turns into one blank, while spaces next to it stay: space, break,
    // space gives three. A trailing 0xE9 decodes to 0x09, a tab, hence a break. Literals such as
    // "\xA0" "b" are split because the b would otherwise be read as a hex digit.
    const std::vector<LayoutCase> cases {
        { "empty", "", U"." },
        { "blanks, breaks and listed spaces only", " \t\xE3\x80\x80\r\n", U"." },
        { "one break run is one blank", "a\r\n\tb", U"a b" },
        { "blanks are not merged", "a \n b", U"a   b" },
        { "no-break space", "a\xC2\xA0" "b", U"a b" },
        { "zero-width no-break space", "a\xEF\xBB\xBF" "b", U"a b" },
        { "two runs", "a\n\nb\n\nc", U"a b c" },
        { "lone lead at the end becomes a break", "a\xE9", U"a " },
        { "multi-byte letters stay", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sharedField().setText (c.utf8)->text, c.text) << c.name;
}

TEST (FieldLayout, EmptyTextShowsDotsEverywhere)
{
    const auto laidOut = sharedField().setText ("");
    // The text's own '.' comes first and the mutation set brings another, so it appears twice.
    EXPECT_EQ (laidOut->alphabet, U"..:+*#%01");
    ASSERT_EQ (laidOut->cellCodePoints.size(), 2800u);

    for (size_t i = 0; i < 2800; ++i)
    {
        ASSERT_EQ (laidOut->cellCodePoints[i], '.');
        ASSERT_EQ (laidOut->cellCodeBytes[i], '.');
    }

    ASSERT_EQ (laidOut->typedOrders.size(), 175u);

    for (const auto& order : laidOut->typedOrders)
        EXPECT_EQ (order.size(), 1);

    EXPECT_EQ (laidOut->typedOrders[0].cells[0], 2625);
    EXPECT_EQ (laidOut->typedOrders[174].cells[0], 2799);
}

TEST (FieldLayout, AlphabetListsDistinctCharactersThenTheMutationSet)
{
    // Characters keep the order of their first appearance, and blanks are left out.
    EXPECT_EQ (sharedField().setText ("abba cab")->alphabet, U"abc.:+*#%01");
    EXPECT_EQ (sharedField().setText ("x\n\xC3\xA9")->alphabet, U"x\u00E9.:+*#%01");
}

TEST (FieldLayout, TilesTheTextRowAfterRow)
{
    // "abc": cell 2625 = 875 x 3 starts the bottom row with 'a'.
    const auto abc = sharedField().setText ("abc");
    EXPECT_EQ (abc->cellCodePoints[0], 'a');
    EXPECT_EQ (abc->cellCodePoints[174], 'a');   // 174 = 58 x 3
    EXPECT_EQ (abc->cellCodePoints[175], 'b');   // the next row goes on without a break
    EXPECT_EQ (abc->cellCodePoints[2625], 'a');
    EXPECT_EQ (abc->cellCodePoints[2799], 'a');

    // 175 characters: one copy per row.
    std::string row;
    for (int i = 0; i < 175; ++i)
        row += (char) ('A' + i % 26);

    const auto rows = sharedField().setText (row);
    // Steps of 29 end at 6 x 29 = 174, so both ends of a row are checked.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 175; c += 29)
            ASSERT_EQ (rows->cellCodePoints[(size_t) (r * 175 + c)], row[(size_t) c]);
}

TEST (FieldLayout, MultiByteCharactersFillOneCellWithTheirLowByte)
{
    // Text positions count characters, not bytes, so cell 3 wraps to the first one again. The byte
    // list keeps the low 8 bits: 0x20AC gives 0xAC and 0x1F600 gives 0x00.
    const auto laidOut = sharedField().setText ("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ (laidOut->text, U"\u00E9\u20AC\U0001F600");
    EXPECT_EQ (laidOut->cellCodePoints[0], 0xE9);
    EXPECT_EQ (laidOut->cellCodeBytes[0], 0xE9);
    EXPECT_EQ (laidOut->cellCodePoints[1], 0x20AC);
    EXPECT_EQ (laidOut->cellCodeBytes[1], 0xAC);
    EXPECT_EQ (laidOut->cellCodePoints[2], 0x1F600);
    EXPECT_EQ (laidOut->cellCodeBytes[2], 0x00);
    EXPECT_EQ (laidOut->cellCodePoints[3], 0xE9);
}

TEST (FieldLayout, MalformedBytesLayOutAsTheirOwnCharacters)
{
    const auto laidOut = sharedField().setText ("caf\xE9 au");
    EXPECT_EQ (laidOut->text, U"caf\u00E9 au");
    EXPECT_EQ (laidOut->cellCodeBytes[3], 0xE9);
    EXPECT_EQ (laidOut->cellCodePoints[5], 'a');
}

// As-typed orders picked by hand: each text position's copy nearest the start point.
struct TypedCase
{
    const char* name;
    std::string text;
    int32_t column;
    std::vector<int32_t> cells;
};

TEST (FieldLayout, TypedOrderTakesEachPositionsNearestCopy)
{
    // Cells are listed by text position, not by distance: for "ab" in column 0 the 'a' comes first
    // although 2625, a 'b', is nearer. On equal distance the lower cell wins, so 2711 beats 2713
    // under column 87, where the nearest orders prefer the right.
    const std::vector<TypedCase> cases {
        // 'a' shows on even cells; the bottom-left cell 2625 is a 'b'.
        { "ab from the left", "ab", 0, { 2626, 2625 } },
        { "ab from the right", "ab", 174, { 2798, 2799 } },
        // 2625 and 2799 are multiples of 3, so both corners show 'a'.
        { "abc from the left", "abc", 0, { 2625, 2626, 2627 } },
        { "abc from the right", "abc", 174, { 2799, 2797, 2798 } },
        // Line breaks collapse to one blank that still takes a cell: "a b" as 3 positions.
        { "a, line break, b", "a\r\nb", 0, { 2625, 2626, 2627 } },
        // Under column 100 the bottom cell 2725 is odd, so a 'y'; the two 'x' beside it are
        // equally near and the lower cell wins.
        { "xy under column 100", "xy", 100, { 2724, 2725 } },
        { "ab under column 87", "ab", 87, { 2712, 2711 } },
    };

    for (const auto& c : cases)
    {
        const auto laidOut = sharedField().setText (c.text);
        const auto& order = laidOut->typedOrders[(size_t) c.column];
        EXPECT_EQ (order.cells, c.cells) << c.name;
        // Typed orders carry the constant level 1, unlike the nearest orders.
        EXPECT_EQ (order.levels, std::vector<float> (c.cells.size(), 1.0f)) << c.name;
    }
}

TEST (FieldLayout, TextLongerThanTheFieldShowsItsFirstPositions)
{
    std::string longText;
    for (int i = 0; i < 3000; ++i)
        longText += (char) ('a' + i % 26);

    const auto laidOut = sharedField().setText (longText);
    // The text is kept whole; positions 2800 to 2999 have no cell and stay out of the typed
    // orders.
    EXPECT_EQ (laidOut->text.size(), 3000u);
    EXPECT_EQ (laidOut->cellCodePoints[2799], longText[2799]);

    for (const auto& order : laidOut->typedOrders)
    {
        ASSERT_EQ (order.size(), 2800);

        // One copy of each shown position, so the order is simply cell 0, 1, 2 ...
        for (int32_t p = 0; p < 2800; ++p)
            ASSERT_EQ (order.cells[(size_t) p], p);
    }
}

TEST (FieldLayout, SetTextLeavesTheFieldAloneAndSwappingInstallsIt)
{
    // Needs a field of its own, since the swap and setSize change it.
    Field field;
    auto laidOut = field.setText ("hello");
    EXPECT_EQ (field.text->text, U".");

    // The old layout comes back in laidOut, so it outlives the swap.
    std::swap (field.text, laidOut);
    EXPECT_EQ (field.text->text, U"hello");
    EXPECT_EQ (laidOut->text, U".");

    // A new size lays the installed text out again.
    field.setSize (Field::defaultWidth, Field::defaultHeight);
    EXPECT_EQ (field.text->text, U"hello");
    EXPECT_EQ (field.text->cellCodePoints[5], 'h');
}

TEST (FieldLayout, TwoFieldsAgreeCellForCell)
{
    // Built apart from the shared field, so anything that varies from one field to another would
    // show.
    Field other;
    const auto a = sharedField().setText ("the river remembers");
    const auto b = other.setText ("the river remembers");

    EXPECT_EQ (a->cellCodePoints, b->cellCodePoints);

    for (size_t c = 0; c < 175; ++c)
    {
        EXPECT_EQ (a->typedOrders[c].cells, b->typedOrders[c].cells);
        EXPECT_EQ (sharedField().nearestOrders[c].cells, other.nearestOrders[c].cells);
    }
}

} // namespace
