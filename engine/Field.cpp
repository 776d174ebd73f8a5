#include "engine/Field.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Plovis
{

namespace
{
    constexpr char32_t blank = 32;

    bool isLineBreakLike (char32_t c) noexcept { return c >= 9 && c <= 13; }

    bool isSpaceLike (char32_t c) noexcept
    {
        return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
            || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
    }

    // A run of tabs and line breaks becomes one blank ("\r\n" is one gap); every other kind of
    // space becomes a blank of its own.
    std::u32string normalise (const std::u32string& in)
    {
        std::u32string out;
        out.reserve (in.size());
        bool inBreakRun = false;

        for (auto c : in)
        {
            if (isLineBreakLike (c))
            {
                if (! inBreakRun)
                    out.push_back (blank);

                inBreakRun = true;
                continue;
            }

            inBreakRun = false;
            out.push_back (isSpaceLike (c) ? blank : c);
        }

        if (std::all_of (out.begin(), out.end(), [] (char32_t c) { return c == blank; }))
            out.assign (1, U'.');

        return out;
    }

    std::u32string buildAlphabet (const std::u32string& text)
    {
        std::u32string alphabet;

        for (auto c : text)
            if (c != blank && alphabet.find (c) == std::u32string::npos)
                alphabet.push_back (c);

        if (alphabet.empty())
            alphabet.assign (U"01", 2);

        return alphabet + U".:+*#%01";
    }
}

bool isFieldBlank (char32_t c) noexcept
{
    return isLineBreakLike (c) || isSpaceLike (c);
}

Field::Field()
{
    setSize (defaultWidth, defaultHeight);
}

Field::~Field() = default;

void Field::setSize (double width, double newHeight)
{
    columns = fieldColumns;
    rows = fieldRows;
    cellWidth = width / fieldColumns;
    cellHeight = newHeight * 0.0625;
    height = newHeight;
    cellCount = columns * rows;

    // The orders depend on the geometry alone, so the default one's are built once per process
    // (thread-safely, as a function-local static) and never changed after.
    if (width == defaultWidth && newHeight == defaultHeight)
    {
        static const auto defaultOrders = std::make_shared<const std::vector<ReadingOrder>> (buildNearestOrders());
        nearestOrders.orders = defaultOrders;
    }
    else
    {
        nearestOrders.orders = std::make_shared<const std::vector<ReadingOrder>> (buildNearestOrders());
    }

    text = layoutText (text != nullptr ? text->text : std::u32string (U"."));
}

std::unique_ptr<FieldText> Field::setText (std::string_view utf8) const
{
    return layoutText (utf8ToCodePoints (utf8));
}

std::unique_ptr<FieldText> Field::layoutText (const std::u32string& codePoints) const
{
    auto laidOut = std::make_unique<FieldText>();
    laidOut->text = normalise (codePoints);
    laidOut->alphabet = buildAlphabet (laidOut->text);

    const auto& t = laidOut->text;
    const auto length = t.size();
    laidOut->cellCodePoints.resize ((size_t) cellCount);
    laidOut->cellCodeBytes.resize ((size_t) cellCount);

    for (size_t i = 0; i < (size_t) cellCount; ++i)
    {
        const auto c = (int32_t) t[i % length];
        laidOut->cellCodePoints[i] = c;
        laidOut->cellCodeBytes[i] = c & 0xFF;
    }

    laidOut->typedOrders.reserve ((size_t) columns);

    for (int32_t c = 0; c < columns; ++c)
        laidOut->typedOrders.push_back (buildTypedOrder (c, (int32_t) length));

    buildWords (*laidOut);
    return laidOut;
}

std::vector<Field::Offset> Field::sortOffsetsByDistance() const
{
    std::vector<Offset> offsets;
    offsets.reserve ((size_t) (rows * (2 * columns - 1)));

    for (int32_t row = 0; row < rows; ++row)
    {
        for (int32_t across = 1 - columns; across < columns; ++across)
        {
            // Left of the start counts as a hair farther, so at equal distance the right cell leads.
            const double distance = distanceFromStart (across, row) + (across < 0 ? 0.01 : 0.0);
            offsets.push_back ({ (float) distance, row, across });
        }
    }

    // Equal distances keep the cells' own order, which from any one column is row, then across.
    std::sort (offsets.begin(), offsets.end(), [] (const Offset& a, const Offset& b)
    {
        if (a.distance != b.distance)
            return a.distance < b.distance;

        return a.row != b.row ? a.row < b.row : a.across < b.across;
    });

    return offsets;
}

std::vector<ReadingOrder> Field::buildNearestOrders() const
{
    const auto offsets = sortOffsetsByDistance();
    std::vector<ReadingOrder> orders;
    orders.reserve ((size_t) columns);

    for (int32_t c = 0; c < columns; ++c)
        orders.push_back (buildNearestOrder (c, offsets));

    return orders;
}

ReadingOrder Field::buildNearestOrder (int32_t column) const
{
    return buildNearestOrder (column, sortOffsetsByDistance());
}

ReadingOrder Field::buildNearestOrder (int32_t column, const std::vector<Offset>& offsets) const
{
    // Every column walks the same offsets in the same order, keeping those that land on the field.
    ReadingOrder order;
    order.cells.reserve ((size_t) cellCount);
    order.distances.reserve ((size_t) cellCount);

    for (const auto& offset : offsets)
    {
        const int32_t x = column + offset.across;

        if (x >= 0 && x < columns)
        {
            order.cells.push_back (offset.row * columns + x);
            order.distances.push_back (offset.distance);
        }
    }

    // Each gap against the mean of the gaps around it (gap 0 never enters a mean).
    std::vector<double> gap ((size_t) cellCount, 0.0);

    for (size_t j = 1; j < (size_t) cellCount; ++j)
        gap[j] = (double) order.distances[j] - (double) order.distances[j - 1];

    // The windows that reach an end are summed one at a time; the full ones between are summed
    // term by term across all of them at once, which adds each window's terms in the same order.
    constexpr int32_t reach = 8;
    const int32_t last = cellCount - 1;
    const int32_t firstFull = reach + 1, lastFull = last - reach;
    std::vector<double> sum ((size_t) cellCount, 0.0);

    for (int32_t j = 0; j < cellCount; ++j)
        if (j < firstFull || j > lastFull)
            for (int32_t k = std::max (j - reach, 1); k <= std::min (j + reach, last); ++k)
                sum[(size_t) j] += gap[(size_t) k];

    for (int32_t k = -reach; k <= reach; ++k)
        for (int32_t j = firstFull; j <= lastFull; ++j)
            sum[(size_t) j] += gap[(size_t) (j + k)];

    order.levels.resize ((size_t) cellCount);

    for (int32_t j = 0; j < cellCount; ++j)
    {
        const int32_t lo = std::max (j - reach, 1);
        const int32_t hi = std::min (j + reach, last);
        const double mean = hi >= lo ? sum[(size_t) j] / (hi - lo + 1) : 0.0;
        order.levels[(size_t) j] = mean > 0.000001 ? (float) (gap[(size_t) j] / mean) : 1.0f;
    }

    return order;
}

ReadingOrder Field::buildTypedOrder (int32_t column, int32_t textLength) const
{
    const int32_t positions = std::min (textLength, cellCount);

    // Squared distances from the start compare like the distances and spare a square root per
    // candidate; a cell's is its column's part plus its row's, so only those are kept.
    std::vector<double> acrossSquares ((size_t) columns), rowSquares ((size_t) rows);

    for (int32_t x = 0; x < columns; ++x)
    {
        const double dx = (x - column) * cellWidth;
        acrossSquares[(size_t) x] = dx * dx;
    }

    for (int32_t row = 0; row < rows; ++row)
    {
        const double dy = (row + 0.5) * cellHeight - height;
        rowSquares[(size_t) row] = dy * dy;
    }

    ReadingOrder order;
    order.cells.reserve ((size_t) std::max (positions, 0));
    order.distances.reserve (order.cells.capacity());

    // The cells p, p + textLength, ... are walked from the bottom row up: the rows only get
    // farther, so once a row alone is farther than the best found no cell above can win. Equal
    // distances go to the lower index, as in a walk from the top.
    const int32_t rowStep = textLength / columns, acrossStep = textLength % columns;

    for (int32_t p = 0; p < positions; ++p)
    {
        const int32_t lastCell = p + (cellCount - 1 - p) / textLength * textLength;
        int32_t bestCell = -1;
        double bestSquare = 0.0;

        for (int32_t i = lastCell, row = lastCell / columns, x = lastCell % columns; i >= 0; i -= textLength)
        {
            if (bestCell >= 0 && rowSquares[(size_t) row] > bestSquare)
                break;

            const double square = acrossSquares[(size_t) x] + rowSquares[(size_t) row];

            if (bestCell < 0 || square <= bestSquare)
            {
                bestCell = i;
                bestSquare = square;
            }

            row -= rowStep;
            x -= acrossStep;

            if (x < 0)
            {
                x += columns;
                --row;
            }
        }

        order.cells.push_back (bestCell);
        order.distances.push_back ((float) std::sqrt (bestSquare));
    }

    order.levels.assign (order.cells.size(), 1.0f);
    return order;
}

// Across by whole cells from the start column, so mirror cells are exactly as far and the tie
// rules of both orders decide between them.
double Field::distanceFromStart (int32_t across, int32_t row) const noexcept
{
    return std::hypot (across * cellWidth, (row + 0.5) * cellHeight - height);
}

double noteToFieldX (int32_t note) noexcept
{
    const auto isBlack = [] (int32_t n) { const int32_t pc = n % 12; return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10; };

    note = std::clamp (note, 21, 108);
    int32_t whiteBelow = 0;

    for (int32_t n = 21; n < note; ++n)
        if (! isBlack (n))
            ++whiteBelow;

    return isBlack (note) ? whiteBelow / 52.0 : (whiteBelow + 0.5) / 52.0;
}

} // namespace Plovis
