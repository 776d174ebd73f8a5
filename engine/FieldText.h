#pragma once

#include "engine/ReadingOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plovis
{

/** One layout of the user's text on the field: the normalised text, what every cell shows, the
    as-typed reading orders and the word analysis.

    Made by Field::layoutText on whichever thread sets the text and handed over whole; after that
    only the engine's mutation writes the cell arrays, on the audio thread.
*/
struct FieldText
{
    std::u32string text;                    // normalised, never empty
    std::u32string alphabet;                // what mutation may put into a cell
    std::vector<int32_t> cellCodePoints;    // per cell
    std::vector<int32_t> cellCodeBytes;     // per cell, the low 8 bits of its code point
    std::vector<ReadingOrder> typedOrders;  // per start column

    // Word analysis, one entry per text position or per word.
    std::vector<int32_t> wordIndex;         // word number of each position, -1 outside words
    std::vector<uint8_t> wordStart;         // 1 at each word's first position
    std::vector<int32_t> wordLengths;       // positions covered by each word

    int32_t length() const noexcept { return (int32_t) text.size(); }
};

} // namespace Plovis
