#pragma once

#include "engine/ReadingOrder.h"
#include "engine/Syllables.h"
#include "speech/Phoneme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plovis
{

/** One layout of the user's text on the field: the normalised text, what every cell shows, the
    as-typed reading orders, and the words with their pronunciations and syllables.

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

    // Words, per text position or per word.
    std::vector<int32_t> wordIndex;         // word number of each position, -1 outside words
    std::vector<uint8_t> wordStart;         // 1 at each word's first position
    std::vector<PhonemeList> wordPhonemes;  // per word
    std::vector<int32_t> wordLengths;       // positions covered by each word
    std::vector<Syllable> syllables;        // of all words, in text order

    // The robot's units, found once per layout so that the audio thread never scans the text.
    std::vector<int32_t> letterPositions;   // positions holding a letter or an ASCII digit
    std::vector<int32_t> nonBlankPositions; // positions other than the blank
    std::vector<int32_t> stretchStarts;     // per position p, the first q <= p with no blank in [q, p)
    std::vector<int32_t> nextNonBlank;      // per position p and the end, the first q >= p not blank (length when none)

    int32_t length() const noexcept { return (int32_t) text.size(); }

    /** Appends the syllables of the word spanning text positions [first, end), split from its
        phonemes; letter starts never leave the word. */
    void addSyllables (const PhonemeList& phonemes, int32_t first, int32_t end);
};

} // namespace Plovis
