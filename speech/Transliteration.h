#pragma once

#include <cstdint>
#include <string_view>

namespace Plovis
{

/** The lower-case ASCII letters that stand for a code point: ASCII letters, accented Latin
    (U+00C0 to U+017F), Cyrillic and Greek; empty for anything that is no letter.
    Points into constant tables: allocation-free and safe on any thread.
*/
std::string_view transliterate (std::uint32_t codePoint) noexcept;

/** True when the code point counts as a letter, i.e. transliterates to something. */
bool hasLetters (std::uint32_t codePoint) noexcept;

} // namespace Plovis
