/*
 * Checks the rules that turn spelling into phonemes without any dictionary. Each word goes
 * straight to letterToSound, which reads from left to right, takes letter groups before single
 * letters and skips characters it has no rule for.
 */
#include "speech/LetterToSound.h"

#include <gtest/gtest.h>

#include <string>

using Plovis::letterToSound;

TEST (LetterToSound, SpellingPatternsInPriorityOrder)
{
    // In "queue", "qu" gives K W, the next e and u are said one by one, and the final e is silent.
    // In "matched", "tch" is one sound and the e is said because it isn't last.
    const std::pair<const char*, const char*> cases[] = {
        { "nation", "N AE1 SH AX0 N" },
        { "vision", "V IH1 ZH AX0 N" },
        { "night", "N AY1 T" },
        { "make", "M AE1 K" },                     // final e silent
        { "be", "B EH1" },                         // too short for a silent e
        { "butter", "B AH1 T ER0" },               // doubled consonant says nothing
        { "book", "B UW1 K" },
        { "see", "S IY1" },                        // "ee" starts before the silent position
        { "can't", "K AE1 N T" },                  // the apostrophe says nothing
        { "mississippi", "M IH1 S IH1 S IH1 P IH1" },
        { "queue", "K W EH1 AH1" },
        { "qwrtz", "K W R T Z" },
        { "yolka", "IY0 AA1 L K AE1" },
        { "through", "TH R AO1" },
        { "matched", "M AE1 CH EH1 D" },
        { "whale", "W AE1 L" },
        { "boxy", "B AA1 K S IY0" },
        { "sleek", "S L IY1 K" },
        { "aa", "AE1 AE1" },                       // doubled vowels are both said
        { "", "" },
        { "'", "" },
    };

    for (const auto& [word, expected] : cases)
        EXPECT_EQ (letterToSound (word), expected) << '"' << word << '"';
}

TEST (LetterToSound, CharactersOutsideTheRulesSayNothing)
{
    EXPECT_EQ (letterToSound ("TAB"), "");
    // The length keeps the NUL inside the word. The literal is split before "d", which would
    // otherwise be read as another hex digit of \x7f.
    EXPECT_EQ (letterToSound (std::string ("b\0\x01\xc3\xa9\x7f" "d", 7)), "B D");
    EXPECT_EQ (letterToSound ("b9-c"), "B K");
}

TEST (LetterToSound, LongPastedWordIsLinear)
{
    std::string word;
    for (int i = 0; i < 20000; ++i)
        word += "tchou";

    const auto result = letterToSound (word);
    EXPECT_EQ (result.substr (0, 15), "CH AW1 CH AW1 C");
    // Each "tchou" becomes "CH AW1", 6 characters, plus a blank between repeats: 7 for each, less
    // the one missing at the end.
    EXPECT_EQ (result.size(), 20000u * 7 - 1);
}
