/*
 * Checks the cell orders a Field offers for each start column: the nearest orders present in a
 * default-built Field, and the typed orders that layoutText makes for one text. The first test
 * asks that each nearest order holds every cell once and that its stored distances never fall. The
 * second works out distances itself through distanceFromStart and holds the typed orders against
 * them. Sizes and ranges are asserted before they serve as indices, because a failed ASSERT ends
 * the test at once.
 */
#include "engine/Field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
using Plovis::Field;

// The start lies at the column's centre, at y = field.height, and a cell is measured at its centre
// too. Integer division gives the row: cell columns + 2 is row 1, column 2, centred at 2.5 widths
// and 1.5 heights.
double distanceFromStart (const Field& field, int32_t column, int32_t cell)
{
    return std::hypot ((cell % field.columns + 0.5) * field.cellWidth - (column + 0.5) * field.cellWidth,
                       (cell / field.columns + 0.5) * field.cellHeight - field.height);
}

TEST (FieldOrderProperties, EveryNearestOrderIsAPermutationOfTheCellsByDistance)
{
    const Field field;

    for (int32_t column = 0; column < field.columns; ++column)
    {
        const auto& order = field.nearestOrders[(size_t) column];
        ASSERT_EQ (order.size(), field.cellCount);
        ASSERT_EQ (order.distances.size(), order.cells.size());
        ASSERT_EQ (order.levels.size(), order.cells.size());

        auto sorted = order.cells;
        std::sort (sorted.begin(), sorted.end());

        for (int32_t i = 0; i < field.cellCount; ++i)
            ASSERT_EQ (sorted[(size_t) i], i) << "column " << column;

        for (size_t j = 1; j < order.distances.size(); ++j)
            ASSERT_LE (order.distances[j - 1], order.distances[j]) << "column " << column;
    }
}

// Random texts of awkward lengths: for every column the typed order must visit each shown text
// position once, in text order, at the copy nearest the start.
TEST (FieldOrderProperties, EveryTypedOrderVisitsEachShownPositionOnceAtItsNearestCopy)
{
    const Field field;
    std::mt19937 random (20261221);
    const char32_t pool[] = { U'a', U'b', U' ', U'\u00E9', U'\u0416', U'7', U'!', U'\n' };

    for (int length : { 1, 2, 3, 7, 174, 175, 176, 999, 1400, 2799, 2800, 2801, 4000 })
    {
        std::u32string text;
        for (int i = 0; i < length; ++i)
            text.push_back (pool[random() % std::size (pool)]);
        text[0] = U'x';   // never all blank

        const auto laidOut = field.layoutText (text);
        const auto L = (int32_t) laidOut->text.size();
        const auto shown = std::min (L, field.cellCount);

        for (int32_t column = 0; column < field.columns; ++column)
        {
            const auto& order = laidOut->typedOrders[(size_t) column];
            ASSERT_EQ (order.size(), shown) << "length " << length << " column " << column;

            std::vector<bool> used ((size_t) field.cellCount, false);

            for (int32_t p = 0; p < shown; ++p)
            {
                const auto cell = order.cells[(size_t) p];
                ASSERT_TRUE (cell >= 0 && cell < field.cellCount);
                // The text repeats every L cells, so with L = 3 the cells 1, 4 and 7 all show
                // position 1. When L exceeds the cell count, each shown position has a single
                // cell.
                ASSERT_EQ (cell % L, p);
                ASSERT_FALSE (used[(size_t) cell]);
                used[(size_t) cell] = true;

                // Two copies may be equally far from the start; 1e-9 absorbs rounding in that
                // comparison.
                for (int32_t other = p; other < field.cellCount; other += L)
                    ASSERT_LE (distanceFromStart (field, column, cell), distanceFromStart (field, column, other) + 1e-9);

                ASSERT_NEAR (order.distances[(size_t) p], distanceFromStart (field, column, cell), 1e-3);
                ASSERT_EQ (order.levels[(size_t) p], 1.0f);
            }
        }
    }
}

} // namespace
