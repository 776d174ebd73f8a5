/*
 * Checks how single code points turn into small Latin letters, through transliterate() and its
 * companion hasLetters(). Fixed examples come first, then code points that must give nothing, then
 * sweeps over whole alphabet ranges. The two functions have to agree: where hasLetters() is false
 * the text is empty.
 */
#include "speech/Transliteration.h"

#include <gtest/gtest.h>

using namespace Plovis;

TEST (Transliteration, TableOfCases)
{
    // One code point gives up to four letters, as 0x0429 does with "shch". 0x0178 is the capital
    // of 0x00FF but lies outside its block, and 0x0401 and 0x0451 lie outside the main Cyrillic
    // range, so these need handling of their own.
    const std::pair<std::uint32_t, const char*> cases[] = {
        { 'A', "a" },     { 'z', "z" },     { 0x00C0, "a" },  { 0x00C6, "ae" }, { 0x00E7, "c" },  { 0x00F0, "d" },
        { 0x00E9, "e" },  { 0x0123, "g" },  { 0x0127, "h" },  { 0x0131, "i" },  { 0x0132, "ij" }, { 0x0135, "j" },
        { 0x0138, "k" },  { 0x0142, "l" },  { 0x00F1, "n" },  { 0x014B, "n" },  { 0x00D8, "o" },  { 0x0151, "o" },
        { 0x0153, "oe" }, { 0x0159, "r" },  { 0x0161, "s" },  { 0x017F, "s" },  { 0x00DF, "ss" }, { 0x0167, "t" },
        { 0x00DE, "th" }, { 0x00FE, "th" }, { 0x00FC, "u" },  { 0x0173, "u" },  { 0x0175, "w" },  { 0x00FF, "y" },
        { 0x0178, "y" },  { 0x017E, "z" },
        { 0x0410, "a" },  { 0x0430, "a" },  { 0x0416, "zh" }, { 0x0436, "zh" }, { 0x0419, "y" },  { 0x0425, "kh" },
        { 0x0426, "ts" }, { 0x0429, "shch" }, { 0x042B, "y" }, { 0x042D, "e" }, { 0x044E, "yu" }, { 0x042F, "ya" },
        { 0x044F, "ya" }, { 0x0401, "yo" }, { 0x0451, "yo" },
        { 0x0391, "a" },  { 0x03B2, "v" },  { 0x0398, "th" }, { 0x039E, "x" },  { 0x03A2, "s" },  { 0x03C2, "s" },
        { 0x03C3, "s" },  { 0x03A7, "ch" }, { 0x03A8, "ps" }, { 0x03A9, "o" },  { 0x03C9, "o" },
    };

    for (const auto& [cp, expected] : cases)
        EXPECT_EQ (transliterate (cp), expected) << std::hex << cp;
}

TEST (Transliteration, NonLettersHaveNoLetters)
{
    // Many of these sit just outside a range that has letters: '@' and '[' around the capitals,
    // 0x00BF and 0x0180 around the Latin block, 0x03AA and 0x03B0 next to the Greek rows.
    // 0xFFFFFFFF is no code point at all and must still give an empty result.
    const std::uint32_t cases[] = { 0x042A, 0x042C, 0x044A, 0x044C, 0x00D7, 0x00F7, '0', '9', ' ', '!', '@', '[', '`',
                                    '{', 0x7F, 0x00BF, 0x0080, 0x0180, 0x01CD, 0x0627, 0x0641, 0x03AA, 0x03AC, 0x03B0,
                                    0x0400, 0x0402, 0x045F, 0x4E2D, 0x1F600, 0x10FFFF, 0xFFFFFFFF, 0 };

    for (const auto cp : cases)
    {
        EXPECT_FALSE (hasLetters (cp)) << std::hex << cp;
        EXPECT_TRUE (transliterate (cp).empty()) << std::hex << cp;
    }
}

TEST (Transliteration, EveryLatinLetterOfTheBlockHasLetters)
{
    for (std::uint32_t cp = 0x00C0; cp <= 0x017F; ++cp)
    {
        // The multiplication and division signs lie among the letters of this block and are its
        // only two exceptions.
        const bool sign = cp == 0x00D7 || cp == 0x00F7;
        EXPECT_EQ (hasLetters (cp), ! sign) << std::hex << cp;

        for (const char c : transliterate (cp))
            EXPECT_TRUE (c >= 'a' && c <= 'z') << std::hex << cp;
    }
}

TEST (Transliteration, CapitalAndSmallCyrillicAndGreekAgree)
{
    // Capitals and small letters lie 0x20 apart. The hard and soft signs are in this range as well
    // and agree by both being empty.
    for (std::uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ (transliterate (0x0410 + i), transliterate (0x0430 + i)) << i;

    // The 25 positions include 0x03A2, which Unicode leaves unassigned. It pairs with final sigma
    // at 0x03C2, so both give "s".
    for (std::uint32_t i = 0; i < 25; ++i)
        EXPECT_EQ (transliterate (0x0391 + i), transliterate (0x03B1 + i)) << i;
}
