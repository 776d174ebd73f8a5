#pragma once

#include "speech/Phoneme.h"

#include <array>
#include <cstdint>

namespace Plovis
{

/** Ready-made phoneme lists for spelling and babbling: entries 0 to 255 are the spelled names
    of bytes (digits and letters; every other byte empty), entry 256 + b is the babble syllable
    of byte b.
*/
using SpokenNameTable = std::array<PhonemeList, 512>;

constexpr int babbleBase = 256;

/** The process-wide table, built on the first call (thread-safe) and read-only afterwards, so
    the audio thread may read it once something off that thread has called this.
*/
const SpokenNameTable& spokenNames();

/** The spelled name of a character: that of the first letter of its transliteration, else
    that of an ASCII code point itself (a digit gives its name); empty for other characters.
*/
const PhonemeList& spokenNameFor (const SpokenNameTable& table, std::uint32_t codePoint) noexcept;

} // namespace Plovis
