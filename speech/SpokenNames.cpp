#include "speech/SpokenNames.h"

#include "speech/LetterNames.h"
#include "speech/Transliteration.h"

#include <string>

namespace Plovis
{
namespace
{
    constexpr std::string_view babbleConsonants[] { "B", "D", "G", "K", "P", "T", "M", "N", "L", "R",
                                                    "S", "SH", "Z", "F", "V", "W", "Y", "HH", "CH", "JH" };
    constexpr std::string_view babbleVowels[] { "IY", "EH", "AA", "OW", "UW", "AE", "AH", "EY", "AY", "ER", "IH", "AO" };

    // A scrambled syllable per byte: onset, stressed vowel and, for about one byte in four,
    // a final stop (the first six consonants).
    std::string babbleTokens (std::uint32_t byte)
    {
        const std::uint32_t e = byte * 0x9E3779B1u;

        std::string tokens (babbleConsonants[(e >> 8) % 20]);
        tokens += ' ';
        tokens += babbleVowels[(e >> 16) % 12];
        tokens += '1';

        if ((e & (3u << 24)) == 0)
        {
            tokens += ' ';
            tokens += babbleConsonants[(e >> 4) % 6];
        }
        return tokens;
    }

    SpokenNameTable buildSpokenNames()
    {
        SpokenNameTable table;
        for (int b = 0; b < 256; ++b)
        {
            table[static_cast<size_t> (b)] = parsePhonemes (spokenNameOfCharacter (static_cast<char> (b)));
            table[static_cast<size_t> (babbleBase + b)] = parsePhonemes (babbleTokens (static_cast<std::uint32_t> (b)));
        }
        return table;
    }
} // namespace

const SpokenNameTable& spokenNames()
{
    static const SpokenNameTable table = buildSpokenNames();
    return table;
}

const PhonemeList& spokenNameFor (const SpokenNameTable& table, std::uint32_t codePoint) noexcept
{
    if (const auto letters = transliterate (codePoint); ! letters.empty())
        return table[static_cast<unsigned char> (letters.front())];

    // Only ASCII speaks for itself: the low byte of any other character would alias an
    // unrelated letter (U+0641 would say "A").
    return table[codePoint < 0x80 ? codePoint : 0];
}

} // namespace Plovis
