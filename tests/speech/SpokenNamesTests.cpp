/*
 * Checks the table of spoken names for bytes and characters. Phoneme lists are turned into text
 * without group marks, so expected values can be written as plain strings. The 512 entries hold
 * names by byte value, and from babbleBase on one babble syllable for each byte value. Characters
 * beyond a byte reach the same table through spokenNameFor().
 */
#include "speech/LetterNames.h"
#include "speech/SpokenNames.h"
#include "tests/speech/SpeechTestHelpers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Plovis;

namespace
{
    std::string tokensOf (const PhonemeList& list) { return Plovis::testing::describePhonemes (list, false); }

    // The name tables, with stresses written out the way tokensOf describes a list.
    std::string withStresses (std::string_view tokens) { return tokensOf (parsePhonemes (tokens)); }
} // namespace

TEST (SpokenNames, SpelledNamesByByte)
{
    const auto& table = spokenNames();
    // This is an ASSERT because the checks below index the table and must not run on a shorter
    // one.
    ASSERT_EQ (table.size(), 512u);

    for (int d = 0; d < 10; ++d)
        EXPECT_EQ (tokensOf (table['0' + d]), withStresses (digitNames[(size_t) d])) << d;

    for (int l = 0; l < 26; ++l)
    {
        EXPECT_EQ (tokensOf (table['A' + l]), withStresses (letterNames[(size_t) l])) << l;
        EXPECT_EQ (tokensOf (table['a' + l]), tokensOf (table['A' + l])) << l;
    }

    // The loops above parse their expected text, so a parsing error could change both sides alike.
    // These fixed strings would still catch it.
    EXPECT_EQ (tokensOf (table['A']), "EY1");
    EXPECT_EQ (tokensOf (table['W']), "D1 AH1 B1 AX0 L1 Y1 UW0");
    EXPECT_EQ (tokensOf (table['7']), "S1 EH1 V1 AX0 N1");

    // The bytes 47 and 58 enclose the digits, 64 and 91 the capitals, 96 and 123 the small
    // letters, so a range that is off by one shows up here.
    for (const int b : { 0, 32, 47, 58, 64, 91, 96, 123, 127, 200, 255 })
        EXPECT_TRUE (table[(size_t) b].empty()) << b;
}

TEST (SpokenNames, BabbleSyllables)
{
    const auto& table = spokenNames();
    const std::pair<int, const char*> cases[] = {
        { 0, "B1 IY1 B1" }, { 1, "R1 OW1" }, { 65, "R1 AE1 K1" }, { 66, "JH1 ER1" }, { 255, "JH1 AH1" },
    };
    for (const auto& [byte, expected] : cases)
        EXPECT_EQ (tokensOf (table[(size_t) (babbleBase + byte)]), expected) << byte;

    for (int b = 0; b < 256; ++b)
    {
        const auto& syllable = table[(size_t) (babbleBase + b)];
        // The size is asserted first, since the checks below read the second item and, when there
        // are three, the third.
        ASSERT_TRUE (syllable.size() == 2 || syllable.size() == 3) << b;
        EXPECT_EQ (syllable[1].info->phonemeClass == PhonemeClass::vowel
                       || syllable[1].info->phonemeClass == PhonemeClass::diphthong,
                   true)
            << b;
        EXPECT_EQ (syllable[1].stress, 1);
        // tokensOf() leaves group marks out, so the string comparisons above cannot see this flag.
        EXPECT_EQ (syllable.back().groupEnd, 1);
        if (syllable.size() == 3)
            EXPECT_EQ (syllable[2].info->phonemeClass, PhonemeClass::stop) << b;
    }
}

TEST (SpokenNames, NameForACharacter)
{
    const auto& table = spokenNames();
    // A character that is written with several letters takes the name of the first, as ß (ss)
    // does. 0x0137 has the low byte 0x37, which is '7', yet must be named K.
    const std::pair<std::uint32_t, const char*> cases[] = {
        { 0x00E9, "IY1" },               // é says E
        { '7', "S1 EH1 V1 AX0 N1" },
        { 0x0416, "Z1 EH1 D1" },         // Ж: its first letter, z
        { 0x00DF, "EH1 S1" },            // ß
        { 'q', "K1 Y1 UW1" },
        { 0x03A8, "P1 IY1" },            // Ψ
        { ' ', "" },
        { '!', "" },
        { 0x042A, "" },                  // hard sign
        { 0x0641, "" },                  // Arabic: its low byte would alias "A"
        { 0x0661, "" },
        { 0x0137, "K1 EY1" },
        { 0x4E00, "" },
        { 0x1F600, "" },
    };

    for (const auto& [cp, expected] : cases)
        EXPECT_EQ (tokensOf (spokenNameFor (table, cp)), expected) << std::hex << cp;
}

TEST (SpokenNames, OneTableForEveryThread)
{
    std::vector<const SpokenNameTable*> seen (8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so no lock is needed, and i is captured by value
    // because the loop goes on changing it. The slots are read after the joins.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &spokenNames(); });
    for (auto& t : threads)
        t.join();

    for (const auto* table : seen)
        EXPECT_EQ (table, &spokenNames());
}
