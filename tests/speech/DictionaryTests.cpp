/*
 * Tests the dictionary on small hand-written texts, where the winning rule can be told from the
 * result. The first tests parse a text and read it back through find, which shows what is stored.
 * The fixture tests then go through lookup, or call one of its fall-backs directly, against
 * entries chosen to overlap. An empty string from a fall-back means that it found nothing and the
 * next one may try.
 */
#include "speech/Dictionary.h"
#include "tests/speech/SpeechTestHelpers.h"
#include "support/StandInDictionary.h"

#include <gtest/gtest.h>

#include <string>

using namespace Plovis;

namespace
{
    // Passes pointer and length, so the end of the view counts and not a terminating NUL.
    Dictionary dictionaryOf (std::string_view text)
    {
        Dictionary d;
        d.parse (text.data(), text.size());
        return d;
    }

    // Gives a missing word its own text, so that it differs from an entry without phonemes, such
    // as "hash" below.
    std::string entryOf (const Dictionary& d, std::string_view word)
    {
        const auto found = d.find (word);
        return found ? std::string (*found) : std::string ("<absent>");
    }
} // namespace

TEST (DictionaryParsing, LineFormat)
{
    const auto d = dictionaryOf (";;; a comment line\n"
                                 "abandon(2) AH0 B AE1 N D AH0 N Z\n"
                                 "abandon  AH0 B AE1 N D AH0 N\n"
                                 "abandon AX1\n"
                                 "x K S # comment\n"
                                 "nodelimiter\n"
                                 "\n"
                                 " AH1 leading blank\n"
                                 "hut HH AH1 T AH2\n"
                                 "hash #\n"
                                 "last L AE1 S T");

    const std::pair<const char*, const char*> cases[] = {
        { "abandon", "AX0 B AE1 N D AX0 N" }, // alternate skipped, first entry wins, AH0 is the schwa
        { "x", "K S" },
        { "hut", "HH AH1 T AH2" },            // only the unstressed AH changes
        { "hash", "" },
        { "last", "L AE1 S T" },              // last line needs no line feed
        { "abandon(2)", "<absent>" },
        { ";;;", "<absent>" },
        { "nodelimiter", "<absent>" },
        { "", "<absent>" },
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ (entryOf (d, word), expected) << '"' << word << '"';

    // The five are abandon, x, hut, hash and last. The longest is "abandon" with 7 letters; had
    // the skipped "abandon(2)" been counted, this would be 10.
    EXPECT_EQ (d.size(), 5u);
    EXPECT_EQ (d.longestWordLength(), 7u);
}

TEST (DictionaryParsing, WindowsLineEndsKeepEveryPhoneme)
{
    // A carriage return left in place would stick to the last phoneme and make it an unknown name.
    // It isn't a delimiter either, so "lone" still has no phonemes and is dropped, and the last
    // line shows that one without a line feed is trimmed too.
    const auto d = dictionaryOf ("stone S T OW1 N\r\n"
                                 "river R IH1 V ER0 # comment\r\n"
                                 "lone\r\n"
                                 "it IH1 T\r");

    EXPECT_EQ (entryOf (d, "stone"), "S T OW1 N");
    EXPECT_EQ (entryOf (d, "river"), "R IH1 V ER0");
    EXPECT_EQ (entryOf (d, "it"), "IH1 T");
    EXPECT_EQ (entryOf (d, "lone"), "<absent>");
    EXPECT_EQ (d.size(), 3u);
}

TEST (DictionaryParsing, ParseReplacesTheContents)
{
    auto d = dictionaryOf ("one W AH1 N\n");
    const std::string_view second = "two T UW1\n";
    d.parse (second.data(), second.size());

    EXPECT_EQ (entryOf (d, "one"), "<absent>");
    EXPECT_EQ (entryOf (d, "two"), "T UW1");
    EXPECT_EQ (d.size(), 1u);

    // A null pointer with size 0 is a valid empty text and clears the dictionary.
    d.parse (nullptr, 0);
    EXPECT_EQ (d.size(), 0u);
    // Without its entry the word falls to the letter rules, which say T, W and AA1 for the three
    // letters.
    EXPECT_EQ (d.lookup ("two", false), "T W AA1");
}

TEST (DictionaryHelpers, NormaliseAndCollapse)
{
    // Blanks are trimmed and runs of them become one. AH0 turns into AX0 just as a whole token, so
    // AH0X stays as it is, and so does the stressed AH1.
    EXPECT_EQ (normalisePronunciation ("  AH0  B   AH1 AH0X AH0 "), "AX0 B AH1 AH0X AX0");
    EXPECT_EQ (normalisePronunciation (""), "");
    EXPECT_EQ (normalisePronunciation ("   "), "");

    // The number is the longest run that is kept: with 2, the four o's of "cooool" shrink to "oo",
    // with 1 to a single "o".
    EXPECT_EQ (collapseRuns ("cooool", 2), "cool");
    EXPECT_EQ (collapseRuns ("cooool", 1), "col");
    EXPECT_EQ (collapseRuns ("hmmmmm", 2), "hmm");
    EXPECT_EQ (collapseRuns ("aabbbcddd", 1), "abcd");
    EXPECT_EQ (collapseRuns ("", 2), "");
}

// A hand-made dictionary, so that each fall-back can be reached on purpose.
class DictionaryLookup : public ::testing::Test
{
protected:
    // Some entries overlap on purpose: "riverstone" can be read as river and stone or as rivers
    // and tone, and "abcd" starts with both "abc" and "ab". The two-letter words "to", "ab" and
    // "so" are as short as a compound part may be.
    const Dictionary d = dictionaryOf ("hello HH AH0 L OW1\n"
                                       "and AH0 N D\n"
                                       "so S OW1\n"
                                       "cool K UW1 L\n"
                                       "hmm HH M\n"
                                       "ah AA1\n"
                                       "moon M UW1 N\n"
                                       "river R IH1 V ER0\n"
                                       "rivers R IH1 V ER0 Z\n"
                                       "stone S T OW1 N\n"
                                       "tone T OW1 N\n"
                                       "bee B IY1\n"
                                       "to T UW1\n"
                                       "abc EY1 B IY1 S IY1\n"
                                       "ab AE1 B\n");
};

TEST_F (DictionaryLookup, FallBacksInOrder)
{
    // The cases follow a word down the chain: override, entry, shortened runs, compound, then
    // spelling out if the flag is set and there is no vowel, and last the letter rules. For "abcd"
    // the prefix "abc" would leave a single "d", which is too short, and "ab" leaves the unknown
    // "cd", so the rules say the whole word.
    const Plovis::testing::LookupCase cases[] = {
        { "hello", false, "HH EH0 L OW1" },              // override beats the dictionary
        { "and", true, "AE0 N D" },
        { "river", false, "R IH1 V ER0" },
        { "sooo", false, "S OW1" },                      // drawn out: runs cut to one
        { "hmmmm", false, "HH M" },                      // interjection, runs cut to two
        { "cooool", false, "K UW1 L" },                  // "col" unknown, "cool" known
        { "aaah", false, "AA1" },                        // "aah" unknown: "ah"
        { "moonriver", false, "M UW1 N R IH1 V ER0" },   // compound
        { "riverstone", false, "R IH1 V ER0 Z T OW1 N" },// longest prefix first
        { "moonrivertone", false, "M UW1 N R IH1 V ER0 T OW1 N" },
        { "hellostone", false, "HH AX0 L OW1 S T OW1 N" },  // the dictionary's hello, not the override
        { "abcd", false, "AE1 B K D" },                  // "ab" + "cd": cd unknown, so the rules
        { "bbc", true, "B IY1 B IY1 S IY1" },            // no vowel: spelled out
        { "bbc", false, "B K" },
        { "mp3", true, "EH1 M P IY1 TH R IY1" },
        { "mp", false, "M P" },
        { "xkcd", true, "EH1 K S K EY1 S IY1 D IY1" },
        { "rhythm", true, "R HH IY0 TH M" },             // y counts as a vowel
        { "", false, "" },
        { "", true, "" },
        { "'", true, "" },
    };

    Plovis::testing::expectLookups (d, cases);
}

TEST_F (DictionaryLookup, ShortWordsAreNeverSplit)
{
    EXPECT_EQ (d.lookupCompound ("tob", 0), "");    // "to" + "b" would need a one-letter rest
    // The second argument is the depth already reached. At 0 to 2 one more split is allowed, at 3
    // none.
    EXPECT_EQ (d.lookupCompound ("abab", 0), "AE1 B AE1 B");
    EXPECT_EQ (d.lookupCompound ("abab", 3), "");   // too deep
    EXPECT_EQ (d.lookupCompound ("toab", 2), "T UW1 AE1 B");
}

TEST_F (DictionaryLookup, CompoundsGoAtMostThreeSplitsDeep)
{
    // Four words need three splits, to|bee|to|moon, made at depths 0, 1 and 2.
    EXPECT_EQ (d.lookup ("tobeetomoon", false), "T UW1 B IY1 T UW1 M UW1 N");
    // A fifth word would need a split at depth 3, so the whole compound fails and no partial
    // result comes back.
    EXPECT_EQ (d.lookupCompound ("tobeetomoonso", 0), "");
    // The same four words fail from depth 1 and pass from depth 0, because their last split falls
    // at depth 3 in the one case and 2 in the other.
    EXPECT_EQ (d.lookupCompound ("beetomoonso", 1), "");
    EXPECT_EQ (d.lookupCompound ("beetomoonso", 0), "B IY1 T UW1 M UW1 N S OW1");
}

TEST_F (DictionaryLookup, ElongatedNeedsThreeInARow)
{
    // "cool" is an entry, but a run of two is ordinary spelling, so this step leaves it alone.
    EXPECT_EQ (d.lookupElongated ("cool"), "");
    EXPECT_EQ (d.lookupElongated ("soo"), "");
    EXPECT_EQ (d.lookupElongated ("sooo"), "S OW1");
    // The run is long enough, but neither "z" nor "zz" is an entry.
    EXPECT_EQ (d.lookupElongated ("zzzz"), "");
}

TEST (DictionaryLookupEmpty, BeforeTheParseEverythingGoesToTheRules)
{
    const Dictionary empty;
    EXPECT_EQ (empty.size(), 0u);
    // The rules take the final e as silent, which leaves TH. Overrides and letter names don't come
    // from the parsed text, so "hello" and the spelled "bbc" work here too.
    EXPECT_EQ (empty.lookup ("the", false), "TH");
    EXPECT_EQ (empty.lookup ("hello", false), "HH EH0 L OW1");
    // No shortened form is known, so the rules read "oo" as UW1 and the remaining "o" as AA1.
    EXPECT_EQ (empty.lookup ("sooo", false), "S UW1 AA1");
    EXPECT_EQ (empty.lookup ("bbc", true), "B IY1 B IY1 S IY1");
}

TEST (StandInDictionary, KnowsTheDefaultText)
{
    const auto d = dictionaryOf (Plovis::testing::standInDictionaryText);
    EXPECT_GT (d.size(), 30u);
    // An entry has to exist for each of these words; a guess by the letter rules wouldn't do.
    for (const char* word : { "the", "river", "remembers", "every", "stone", "it", "has", "passed", "over" })
        EXPECT_TRUE (d.find (word)) << word;

    EXPECT_EQ (entryOf (d, "river"), "R IH1 V ER0");
    EXPECT_EQ (d.lookup ("hello", false), "HH EH0 L OW1");
}
