/*
 * Turns one code point at a time into lower-case letters by range checks followed by a table
 * lookup. The Latin table is expanded at compile time from a short list of ranges, while the
 * Cyrillic and Greek tables are written out in code point order. The results are views into
 * constant storage, so a caller may keep them. hasLetters only asks whether that view is empty,
 * which means a blank table entry, such as the one for the hard sign, counts as no letter.
 */
#include "speech/Transliteration.h"

#include <array>

namespace Plovis
{
namespace
{
    constexpr std::uint32_t latinFirst = 0x00C0, latinLast = 0x017F;

    struct LatinRange
    {
        std::uint32_t first, last;
        std::string_view letters;
    };

    // Accented Latin by ranges; U+00D7 and U+00F7 (times and divide) are left out on purpose.
    constexpr LatinRange latinRanges[] {
        { 0x00C0, 0x00C5, "a" },  { 0x00E0, 0x00E5, "a" },  { 0x0100, 0x0105, "a" },  { 0x00C6, 0x00C6, "ae" },
        { 0x00E6, 0x00E6, "ae" }, { 0x00C7, 0x00C7, "c" },  { 0x00E7, 0x00E7, "c" },  { 0x0106, 0x010D, "c" },
        { 0x00D0, 0x00D0, "d" },  { 0x00F0, 0x00F0, "d" },  { 0x010E, 0x0111, "d" },  { 0x00C8, 0x00CB, "e" },
        { 0x00E8, 0x00EB, "e" },  { 0x0112, 0x011B, "e" },  { 0x011C, 0x0123, "g" },  { 0x0124, 0x0127, "h" },
        { 0x00CC, 0x00CF, "i" },  { 0x00EC, 0x00EF, "i" },  { 0x0128, 0x0131, "i" },  { 0x0132, 0x0133, "ij" },
        { 0x0134, 0x0135, "j" },  { 0x0136, 0x0138, "k" },  { 0x0139, 0x0142, "l" },  { 0x00D1, 0x00D1, "n" },
        { 0x00F1, 0x00F1, "n" },  { 0x0143, 0x014B, "n" },  { 0x00D2, 0x00D6, "o" },  { 0x00D8, 0x00D8, "o" },
        { 0x00F2, 0x00F6, "o" },  { 0x00F8, 0x00F8, "o" },  { 0x014C, 0x0151, "o" },  { 0x0152, 0x0153, "oe" },
        { 0x0154, 0x0159, "r" },  { 0x015A, 0x0161, "s" },  { 0x017F, 0x017F, "s" },  { 0x00DF, 0x00DF, "ss" },
        { 0x0162, 0x0167, "t" },  { 0x00DE, 0x00DE, "th" }, { 0x00FE, 0x00FE, "th" }, { 0x00D9, 0x00DC, "u" },
        { 0x00F9, 0x00FC, "u" },  { 0x0168, 0x0173, "u" },  { 0x0174, 0x0175, "w" },  { 0x00DD, 0x00DD, "y" },
        { 0x00FD, 0x00FD, "y" },  { 0x00FF, 0x00FF, "y" },  { 0x0176, 0x0178, "y" },  { 0x0179, 0x017E, "z" },
    };

    constexpr auto makeLatinTable()
    {
        // Starts with empty views, so code points that no range covers, such as U+00D7, stay empty
        // and count as no letter.
        std::array<std::string_view, latinLast - latinFirst + 1> table {};
        // A range reaching outside latinFirst to latinLast would index past the array, which stops
        // compilation because the result initialises a constexpr variable.
        for (const auto& range : latinRanges)
            for (auto cp = range.first; cp <= range.last; ++cp)
                table[cp - latinFirst] = range.letters;
        return table;
    }

    constexpr auto latinTable = makeLatinTable();

    // А to Я; capital and small letters share an entry. Hard and soft signs say nothing.
    constexpr std::array<std::string_view, 32> cyrillicTable {
        "a", "b", "v", "g",  "d",  "e",    "zh", "z", "i", "y", "k",  "l",  "m",  "n",  "o",  "p",
        "r", "s", "t", "u",  "f",  "kh",   "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya",
    };

    // Α to Ω and α to ω; slot 17 is the final sigma among the small letters.
    constexpr std::array<std::string_view, 25> greekTable {
        "a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l", "m", "n",
        "x", "o", "p", "r", "s", "s", "t", "i", "f", "ch", "ps", "o",
    };

    constexpr std::string_view asciiLetters = "abcdefghijklmnopqrstuvwxyz";
} // namespace

std::string_view transliterate (std::uint32_t cp) noexcept
{
    if (cp >= 'A' && cp <= 'Z')
        return asciiLetters.substr (cp - 'A', 1);
    if (cp >= 'a' && cp <= 'z')
        return asciiLetters.substr (cp - 'a', 1);
    if (cp >= latinFirst && cp <= latinLast)
        return latinTable[cp - latinFirst];
    // Subtracting 16 puts U+0410 at 1024, a multiple of 32, so the remainder is 0; U+0430 at 1056
    // gives 0 too, and U+042F gives 31.
    if (cp >= 0x0410 && cp <= 0x044F)
        return cyrillicTable[(cp - 16) % 32];
    // Ё and ё lie outside the contiguous block above, so they need a check of their own.
    if (cp == 0x0401 || cp == 0x0451)
        return "yo";
    // Capital sigma, U+03A3, lands on slot 18, one past the final sigma's slot.
    if (cp >= 0x0391 && cp <= 0x03A9)
        return greekTable[cp - 0x0391];
    if (cp >= 0x03B1 && cp <= 0x03C9)
        return greekTable[cp - 0x03B1];
    return {};
}

bool hasLetters (std::uint32_t cp) noexcept
{
    return ! transliterate (cp).empty();
}

} // namespace Plovis
