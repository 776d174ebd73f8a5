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

    nearestOrders.clear();
    nearestOrders.reserve ((size_t) columns);

    for (int32_t c = 0; c < columns; ++c)
        nearestOrders.push_back (buildNearestOrder (c));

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

ReadingOrder Field::buildNearestOrder (int32_t column) const
{
    std::vector<float> distanceOfCell ((size_t) cellCount);

    for (int32_t i = 0; i < cellCount; ++i)
    {
        // Left of the start counts as a hair farther, so at equal distance the right cell leads.
        const bool leftOfStart = i % columns < column;
        distanceOfCell[(size_t) i] = (float) (distanceFromStart (column, i) + (leftOfStart ? 0.01 : 0.0));
    }

    ReadingOrder order;
    order.cells.resize ((size_t) cellCount);
    std::iota (order.cells.begin(), order.cells.end(), 0);
    std::stable_sort (order.cells.begin(), order.cells.end(),
                      [&] (int32_t a, int32_t b) { return distanceOfCell[(size_t) a] < distanceOfCell[(size_t) b]; });

    order.distances.resize ((size_t) cellCount);

    for (size_t j = 0; j < (size_t) cellCount; ++j)
        order.distances[j] = distanceOfCell[(size_t) order.cells[j]];

    // Each gap against the mean of the gaps around it (gap 0 never enters a mean).
    std::vector<double> gap ((size_t) cellCount, 0.0);

    for (size_t j = 1; j < (size_t) cellCount; ++j)
        gap[j] = (double) order.distances[j] - (double) order.distances[j - 1];

    order.levels.resize ((size_t) cellCount);
    const int32_t last = cellCount - 1;

    for (int32_t j = 0; j < cellCount; ++j)
    {
        const int32_t lo = std::max (j - 8, 1);
        const int32_t hi = std::min (j + 8, last);
        double sum = 0.0;

        for (int32_t k = lo; k <= hi; ++k)
            sum += gap[(size_t) k];

        const double mean = hi >= lo ? sum / (hi - lo + 1) : 0.0;
        order.levels[(size_t) j] = mean > 0.000001 ? (float) (gap[(size_t) j] / mean) : 1.0f;
    }

    return order;
}

ReadingOrder Field::buildTypedOrder (int32_t column, int32_t textLength) const
{
    const int32_t positions = std::min (textLength, cellCount);

    ReadingOrder order;
    order.cells.reserve ((size_t) std::max (positions, 0));
    order.distances.reserve (order.cells.capacity());

    for (int32_t p = 0; p < positions; ++p)
    {
        // Squares compare like the distances and spare a square root per candidate.
        int32_t bestCell = -1;
        double bestSquare = 0.0;

        for (int32_t i = p; i < cellCount; i += textLength)
        {
            const double square = squaredDistanceFromStart (column, i);

            if (bestCell < 0 || square < bestSquare)
            {
                bestCell = i;
                bestSquare = square;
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
double Field::distanceFromStart (int32_t column, int32_t cell) const noexcept
{
    return std::hypot ((cell % columns - column) * cellWidth, (cell / columns + 0.5) * cellHeight - height);
}

double Field::squaredDistanceFromStart (int32_t column, int32_t cell) const noexcept
{
    const double dx = (cell % columns - column) * cellWidth;
    const double dy = (cell / columns + 0.5) * cellHeight - height;
    return dx * dx + dy * dy;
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
