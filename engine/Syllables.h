#pragma once

#include "speech/Phoneme.h"

#include <cstdint>

namespace Plovis
{

/** One syllable of a word of the field's text: a slice of the word's phonemes (its last one
    ends the group) and the text positions it spans, [firstLetter, endLetter).
*/
struct Syllable
{
    PhonemeList phonemes;
    int32_t firstLetter = 0;
    int32_t endLetter = 0;
};

/** True when the phonemes at index and index + 1 may begin a syllable together ("S T", "T R").
    An index outside the list gives false. */
bool isOnsetPair (const PhonemeList& phonemes, int32_t index) noexcept;

} // namespace Plovis
