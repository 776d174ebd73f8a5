/*
 * Turns the bytes of a font file into character ranges that a binary search can query. The table
 * directory leads to the character map, the richest Unicode subtable there is picked, and the
 * reader for its format builds the ranges. Reads go through one bounds-checked view, where a
 * number that would run past the end comes back as 0.
 */
#include "editor/FontCoverage.h"

#include <algorithm>

namespace PlovisUI
{
namespace
{
/** Big-endian reads that stay inside the data. */
struct FontBytes
{
    const uint8_t* data;
    size_t size;

    // Testing the offset first keeps size - offset from wrapping below zero, and no sum is formed
    // that could overflow.
    bool has (size_t offset, size_t count) const noexcept { return offset <= size && count <= size - offset; }

    uint32_t u16 (size_t offset) const noexcept
    {
        return has (offset, 2) ? (uint32_t) ((data[offset] << 8) | data[offset + 1]) : 0;
    }

    uint32_t u32 (size_t offset) const noexcept
    {
        return has (offset, 4) ? (u16 (offset) << 16) | u16 (offset + 2) : 0;
    }
};

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

void addCharacter (Ranges& ranges, uint32_t c)
{
    // Characters 65, 66 and 67 in turn become one range 65..67; 69 then opens another. Only the
    // last range is looked at, so the ranges come out sorted only when characters arrive in
    // ascending order.
    if (! ranges.empty() && ranges.back().second + 1 == c)
        ranges.back().second = c;
    else
        ranges.emplace_back (c, c);
}

// Segment mapping to delta values: the usual map of the Basic Multilingual Plane.
Ranges readFormat4 (const FontBytes& font, size_t table)
{
    Ranges ranges;
    const auto segments = font.u16 (table + 6) / 2;
    const auto ends = table + 14;
    const auto starts = ends + segments * 2 + 2;
    const auto deltas = starts + segments * 2;
    const auto rangeOffsets = deltas + segments * 2;

    // Sixteen fixed bytes and four two-byte arrays must fit, or the table covers nothing.
    if (! font.has (table, 16 + segments * 8))
        return ranges;

    for (size_t i = 0; i < segments; ++i)
    {
        const auto start = font.u16 (starts + i * 2);
        const auto end = font.u16 (ends + i * 2);
        const auto delta = font.u16 (deltas + i * 2);
        const auto rangeOffset = font.u16 (rangeOffsets + i * 2);

        for (auto c = start; c <= end && c != 0xffff; ++c)
        {
            // Deltas work modulo 65536: character 65 with delta 65504 gives 65569, which wraps to
            // glyph 33.
            auto glyph = (c + delta) & 0xffff;

            if (rangeOffset != 0)
            {
                // A nonzero range offset counts bytes from its own slot in the array. For i = 2,
                // rangeOffset 8 and c = start + 2, the glyph is read at rangeOffsets + 4 + 8 + 4.
                const auto at = rangeOffsets + i * 2 + rangeOffset + (c - start) * 2;
                glyph = font.has (at, 2) ? font.u16 (at) : 0;
                // A stored 0 means no glyph and must stay 0; adding the delta would make the
                // character look covered.
                glyph = glyph != 0 ? (glyph + delta) & 0xffff : 0;
            }

            if (glyph != 0)
                addCharacter (ranges, c);
        }
    }

    return ranges;
}

// Segmented coverage: the map of fonts that reach beyond the Basic Multilingual Plane.
Ranges readFormat12 (const FontBytes& font, size_t table)
{
    Ranges ranges;
    const auto groups = font.u32 (table + 12);

    // Checked before the loop, so an absurd group count ends here.
    if (! font.has (table + 16, (size_t) groups * 12))
        return ranges;

    for (size_t i = 0; i < groups; ++i)
    {
        const auto group = table + 16 + i * 12;
        auto start = font.u32 (group);
        const auto end = std::min<uint32_t> (font.u32 (group + 4), 0x10ffff);

        if (font.u32 (group + 8) == 0)
            ++start;  // the group's first character maps to the missing glyph

        if (start <= end)
            ranges.emplace_back (start, end);
    }

    // The lookup's binary search depends on ascending order.
    std::sort (ranges.begin(), ranges.end());
    return ranges;
}

size_t findTable (const FontBytes& font, const char* tag)
{
    const auto tables = font.u16 (4);

    for (size_t i = 0; i < tables; ++i)
    {
        const auto record = 12 + i * 16;

        if (font.has (record, 16) && std::equal (tag, tag + 4, font.data + record))
            return font.u32 (record + 8);
    }

    // Offset 0 is the file's own header, so it can stand for "not found".
    return 0;
}
} // namespace

FontCoverage FontCoverage::fromFontData (const void* data, size_t size)
{
    FontCoverage coverage;
    const FontBytes font { static_cast<const uint8_t*> (data), data != nullptr ? size : 0 };
    const auto cmap = findTable (font, "cmap");

    if (cmap == 0)
        return coverage;

    // Unicode subtables only: platform 0, or Windows (3) with encoding 1 or 10. The full
    // map (format 12) wins over the BMP map (format 4).
    size_t best = 0;
    uint32_t bestFormat = 0;

    for (size_t i = 0; i < font.u16 (cmap + 2); ++i)
    {
        const auto record = cmap + 4 + i * 8;
        const auto platform = font.u16 (record);
        const auto encoding = font.u16 (record + 2);
        // Subtable offsets count from the start of the map, not of the file.
        const auto table = cmap + font.u32 (record + 4);
        const auto format = font.u16 (table);

        const auto isUnicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));

        // Among subtables of equal format the first one stays, as the comparison is strict.
        if (isUnicode && (format == 4 || format == 12) && format > bestFormat)
        {
            best = table;
            bestFormat = format;
        }
    }

    if (bestFormat == 4)
        coverage.ranges = readFormat4 (font, best);
    else if (bestFormat == 12)
        coverage.ranges = readFormat12 (font, best);

    return coverage;
}

bool FontCoverage::contains (juce::juce_wchar character) const noexcept
{
    const auto c = (uint32_t) character;
    // Finds the first range starting above c, so only the one before it can hold c. With 65..90
    // and 97..122, character 95 lands on the second range, and the first ends at 90, so the answer
    // is false.
    auto it = std::upper_bound (ranges.begin(), ranges.end(), c,
                                [] (uint32_t value, const std::pair<uint32_t, uint32_t>& range) { return value < range.first; });

    return it != ranges.begin() && c <= std::prev (it)->second;
}
} // namespace PlovisUI
