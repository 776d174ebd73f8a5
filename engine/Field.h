#pragma once

#include "engine/FieldText.h"
#include "engine/ReadingOrder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Plovis
{

/** Every column's nearest-first reading order, shared read-only: the default geometry's set is
    built once per process and handed to every field that takes that geometry.
*/
struct NearestOrders
{
    std::shared_ptr<const std::vector<ReadingOrder>> orders;

    const ReadingOrder& operator[] (std::size_t column) const noexcept { return (*orders)[column]; }
    std::size_t size() const noexcept { return orders != nullptr ? orders->size() : 0; }
    auto begin() const noexcept { return orders->begin(); }
    auto end() const noexcept { return orders->end(); }
};

/** The grid of character cells the text is tiled over, with every column's reading orders.

    The engine owns one (read on the audio thread) and the editor's field view another; both are
    laid out by this code from the same text. Building a layout allocates, so it happens where the
    text is set (message thread, constructor, state restore), never inside an audio block; the
    caller swaps the new FieldText into `text`.
*/
class Field
{
public:
    Field();
    ~Field();

    /** Fixes the geometry, rebuilds the nearest-first orders and lays the installed text out again. */
    void setSize (double width, double height);

    /** Lays out UTF-8 text for this field's geometry, without touching the field. */
    std::unique_ptr<FieldText> setText (std::string_view utf8) const;

    /** Normalises and tiles the code points, then builds the as-typed orders and word analysis. */
    std::unique_ptr<FieldText> layoutText (const std::u32string& codePoints) const;

    ReadingOrder buildNearestOrder (int32_t column) const;
    ReadingOrder buildTypedOrder (int32_t column, int32_t textLength) const;

    /** Fills the word members of a fresh layout. */
    void buildWords (FieldText& laidOut) const;

    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellCount = 0;
    double cellWidth = 8.0;
    double cellHeight = 16.0;
    double height = 0.0;
    NearestOrders nearestOrders;
    std::unique_ptr<FieldText> text;

    static constexpr int32_t fieldColumns = 175;
    static constexpr int32_t fieldRows = 16;
    static constexpr double defaultWidth = fieldColumns * (25.0 / 3.0);
    static constexpr double defaultHeight = fieldRows * (225.0 / 13.0);

private:
    /** A cell as seen from a start column: its row, whole cells across (negative to the left),
        and its distance. */
    struct Offset
    {
        float distance;
        int32_t row, across;
    };

    /** Every offset a column can see, nearest first, in the order every nearest-first walk takes them. */
    std::vector<Offset> sortOffsetsByDistance() const;
    ReadingOrder buildNearestOrder (int32_t column, const std::vector<Offset>& offsets) const;
    std::vector<ReadingOrder> buildNearestOrders() const;

    /** From the bottom edge under a column's centre, where every reading starts, to the centre of
        the cell that many columns across in that row. */
    double distanceFromStart (int32_t across, int32_t row) const noexcept;
};

/** A MIDI note's place across the field (0..1), laid out like the 88 keys of a piano. */
double noteToFieldX (int32_t note) noexcept;

/** True for the characters the field lays out as silent blanks: tabs, line breaks and every
    kind of space. */
bool isFieldBlank (char32_t c) noexcept;

} // namespace Plovis
