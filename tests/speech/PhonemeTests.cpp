/*
 * Guards the phoneme table and the parser that turns text into a PhonemeList. The table tests pin
 * order, names and numbers, and check that each class fills in its own kind of targets. The parser
 * tests compare a short text form from describePhonemes: name and stress, "_" with milliseconds
 * for a pause, and "|" after an item that ends a group. Parsed items point into the table, so its
 * order and its lookup by name hold for both halves.
 */
#include "speech/Phoneme.h"
#include "tests/speech/SpeechTestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Plovis;

using Plovis::testing::describePhonemes;

TEST (PhonemeTable, HoldsFortyUniquePhonemesInOrder)
{
    const char* expectedOrder[] = { "IY", "IH", "EH", "AE", "AA", "AO", "UH", "UW", "AH", "AX",
                                    "ER", "EY", "AY", "OW", "AW", "OY", "L",  "R",  "W",  "Y",
                                    "M",  "N",  "NG", "S",  "Z",  "SH", "ZH", "F",  "V",  "TH",
                                    "DH", "HH", "P",  "B",  "T",  "D",  "K",  "G",  "CH", "JH" };
    // Has to stop the test on a mismatch, because the loop below uses the table's size to index
    // the expected names.
    ASSERT_EQ (phonemeTable.size(), std::size (expectedOrder));

    std::set<std::string> names;
    for (size_t i = 0; i < phonemeTable.size(); ++i)
    {
        EXPECT_STREQ (phonemeTable[i].name, expectedOrder[i]);
        names.insert (phonemeTable[i].name);
        // Compares addresses: findPhoneme must return the table's own element, not just one with
        // an equal name.
        EXPECT_EQ (findPhoneme (expectedOrder[i]), &phonemeTable[i]);
    }
    EXPECT_EQ (names.size(), phonemeTable.size());
}

TEST (PhonemeTable, ClassesCarryTheirOwnKindOfTargets)
{
    for (const auto& p : phonemeTable)
    {
        SCOPED_TRACE (p.name);
        const bool diphthong = p.phonemeClass == PhonemeClass::diphthong;
        // Works in both directions: a diphthong needs all three end targets, and another class
        // must not have all three.
        EXPECT_EQ (diphthong, p.f1End > 0 && p.f2End > 0 && p.f3End > 0);
        if (! diphthong)
        {
            // The check above would still pass with one or two stray end targets; their sum shows
            // them.
            EXPECT_EQ (p.f1End + p.f2End + p.f3End, 0.0f);
        }

        const bool noisy = p.phonemeClass == PhonemeClass::fricative || p.phonemeClass == PhonemeClass::stop
                           || p.phonemeClass == PhonemeClass::affricate;
        // The first noise band must have both a frequency and a gain for these classes, and must
        // not have both for others. The second band and the broadband part aren't required.
        EXPECT_EQ (noisy, p.noise1Hz > 0 && p.noise1Gain > 0);
        EXPECT_GT (p.durationMs, 0.0f);
    }

    // HH is an aspirate, so it is outside the noisy classes above, and it has no formant targets
    // of its own.
    const auto& hh = *findPhoneme ("HH");
    EXPECT_EQ (hh.phonemeClass, PhonemeClass::aspirate);
    EXPECT_EQ (hh.voiced, 0);
    EXPECT_EQ (hh.f1 + hh.f2 + hh.f3, 0.0f);
}

TEST (PhonemeTable, EasilyMistypedValues)
{
    struct Case
    {
        const char* name;
        float f1End, f2End, f3End, durationMs, noise1Hz, noise1Gain, noise2Hz, noise2Gain, broadband;
    };
    // Rows follow the order of the struct: for "B", 45 is the duration, 1300 and 0.225 the first
    // noise band, 700 and 0.15 the second, and 0.038 the broadband gain. The first five rows are
    // diphthongs, the only ones here with end targets.
    const Case cases[] = {
        { "EY", 330, 2200, 2650, 190, 0, 0, 0, 0, 0 },
        { "AY", 380, 1950, 2550, 210, 0, 0, 0, 0, 0 },
        { "OW", 420, 850, 2300, 190, 0, 0, 0, 0, 0 },
        { "AW", 420, 950, 2350, 180, 0, 0, 0, 0, 0 },
        { "OY", 390, 1650, 2450, 170, 0, 0, 0, 0, 0 },
        { "B", 0, 0, 0, 45, 1300, 0.225f, 700, 0.15f, 0.038f },
        { "K", 0, 0, 0, 60, 2400, 0.748f, 4200, 0.238f, 0.027f },
        { "CH", 0, 0, 0, 120, 2900, 2.0f, 4800, 1.25f, 0.06f },
        { "F", 0, 0, 0, 105, 6000, 0.12f, 3500, 0.08f, 0.3f },
        { "V", 0, 0, 0, 80, 7500, 0.17f, 3500, 0.07f, 0.036f },
        { "DH", 0, 0, 0, 55, 6500, 0.11f, 3000, 0.055f, 0.024f },
        { "P", 0, 0, 0, 55, 900, 0.48f, 700, 0.29f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = *findPhoneme (c.name);
        EXPECT_EQ (p.f1End, c.f1End);
        EXPECT_EQ (p.f2End, c.f2End);
        EXPECT_EQ (p.f3End, c.f3End);
        EXPECT_EQ (p.durationMs, c.durationMs);
        EXPECT_EQ (p.noise1Hz, c.noise1Hz);
        EXPECT_EQ (p.noise1Gain, c.noise1Gain);
        EXPECT_EQ (p.noise2Hz, c.noise2Hz);
        EXPECT_EQ (p.noise2Gain, c.noise2Gain);
        EXPECT_EQ (p.broadbandGain, c.broadband);
    }

    EXPECT_EQ (findPhoneme ("ER")->f3, 1600.0f);
    EXPECT_EQ (findPhoneme ("S")->voiced, 0);
    EXPECT_EQ (findPhoneme ("Z")->voiced, 1);
}

TEST (PhonemeTable, LevelsByName)
{
    const std::pair<const char*, float> cases[] = { { "IY", 6.7f }, { "IH", 5.8f }, { "AY", 0.6f }, { "AX", 2.6f },
                                                    { "W", 3.0f },  { "Y", 3.0f },  { "AA", 0.0f }, { "S", 0.0f },
                                                    { "NG", 0.0f }, { "JH", 0.0f } };
    for (const auto& [name, db] : cases)
        EXPECT_EQ (phonemeLevelDb (findPhoneme (name)), db) << name;

    // Null is accepted and gives 0 dB, which matters because pause items carry a null info.
    EXPECT_EQ (phonemeLevelDb (nullptr), 0.0f);
}

TEST (PhonemeParsing, TableOfCases)
{
    // A phoneme without a digit gets stress 1. A comma adds a 260 ms pause, a full stop 120 ms,
    // and both end the group before them, as "|" does without a pause; the end of the text closes
    // the last group. So "OW1." becomes OW1 with a group end, then a pause with one. Unknown
    // tokens vanish without ending a group, and "AXE0" isn't shortened to AX.
    const std::pair<const char*, const char*> cases[] = {
        { "HH EH0 L OW1", "HH1 EH0 L1 OW1|" },
        { "hh eh1 l ow1, w er1 l d.", "HH1 EH1 L1 OW1| _260 W1 ER1 L1 D1| _120|" },
        { "AH0", "AH0|" },
        { "AX", "AX1|" },
        { "XX1", "" },
        { "", "" },
        { "EY1|B IY1", "EY1| B1 IY1|" },
        { ", ,", "_260| _260|" },
        { "  D   IY1  ", "D1 IY1|" },
        { "K XX1 AE1 T", "K1 AE1 T1|" },
        { "EH1 M , P", "EH1 M1| _260 P1|" },
        { "OW1.", "OW1| _120|" },
        { "S EH1 V AX0 N", "S1 EH1 V1 AX0 N1|" },
        { "AY2", "AY2|" },
        { "1 2", "" },
        { "AXE0 IYY", "" },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (describePhonemes (parsePhonemes (text)), expected) << '"' << text << '"';
}

TEST (PhonemeParsing, PauseItemsAndPointersIntoTheTable)
{
    const auto list = parsePhonemes ("hh eh1 l ow1, w er1 l d.");
    ASSERT_EQ (list.size(), 10u);

    // Items 4 and 9 are the comma and the full stop. Their info is null, so code that walks a list
    // must test it before reading a name.
    for (const size_t i : { 4u, 9u })
    {
        EXPECT_EQ (list[i].info, nullptr);
        EXPECT_EQ (list[i].stress, 1);
    }
    EXPECT_EQ (list[4].pauseMs, 260.0f);
    EXPECT_EQ (list[4].groupEnd, 0);
    EXPECT_EQ (list[9].pauseMs, 120.0f);
    // The full stop is the last item, so the end of the text closes a group on it; the comma is
    // followed by more phonemes.
    EXPECT_EQ (list[9].groupEnd, 1);

    // HH stands at index 31 of the order checked above.
    EXPECT_EQ (list[0].info, &phonemeTable[31]);
    EXPECT_EQ (list[0].pauseMs, 0.0f);
}

TEST (PhonemeParsing, AddTokenEndsThePendingToken)
{
    PhonemeList list;
    std::string token = "ow2";
    // The token is passed by reference and emptied even when nothing matched, so a bad token can't
    // leak into the next one.
    Phonemes::addToken (token, list); // lower case is only upper-cased by the parser
    EXPECT_TRUE (list.empty());
    EXPECT_TRUE (token.empty());

    token = "OW2";
    Phonemes::addToken (token, list);
    ASSERT_EQ (list.size(), 1u);
    EXPECT_STREQ (list[0].info->name, "OW");
    EXPECT_EQ (list[0].stress, 2);
    // A token alone doesn't end a group; that mark comes from punctuation or the end of the text.
    EXPECT_EQ (list[0].groupEnd, 0);
    EXPECT_TRUE (token.empty());

    // The token is empty by now, and an empty token adds nothing.
    Phonemes::addToken (token, list);
    EXPECT_EQ (list.size(), 1u);
}

TEST (PhonemeParsing, PastedJunkIsDroppedQuickly)
{
    std::string junk (100000, 'Q');
    junk += std::string ("\t\r\n\x01\x7f\xc3\xa9 ", 8);
    // Runs through each byte value but NUL. Of these, the comma, the full stop and the bar leave a
    // trace, in that order: the full stop closes the group at the 260 ms pause, and the bar closes
    // it at the 120 ms one.
    for (int c = 1; c < 256; ++c)
        junk += static_cast<char> (c);
    junk += " B IY1";

    EXPECT_EQ (describePhonemes (parsePhonemes (junk)), "_260| _120| B1 IY1|");
}
