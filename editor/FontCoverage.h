#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace PlovisUI
{
/*  The characters a TrueType or OpenType font has glyphs for, read from the character
    map of its file data. The framework's typefaces draw a character they lack as their
    empty or hollow "missing" glyph and cannot say which ones they lack; this can.
*/
class FontCoverage
{
public:
    FontCoverage() = default;

    /** Reads the font's Unicode character map; data that is no font covers nothing. */
    static FontCoverage fromFontData (const void* data, size_t size);

    bool contains (juce::juce_wchar character) const noexcept;

    bool isEmpty() const noexcept { return ranges.empty(); }

private:
    // Sorted, disjoint, inclusive ranges of characters that map to a glyph other than 0.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
};
} // namespace PlovisUI
