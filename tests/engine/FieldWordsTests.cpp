#include "engine/Field.h"
#include "speech/Dictionary.h"
#include "support/StandInDictionary.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Plovis;

class FieldWords : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Plovis::testing::useStandInDictionary(); }

    static const Field& field()
    {
        // Built on the first call and then shared by the tests. It is const, and each layout comes
        // back as a separate FieldText owned by the caller, so one test's text cannot disturb
        // another's.
        static const Field f;
        return f;
    }

    static std::unique_ptr<FieldText> layOut (const std::string& utf8) { return field().setText (utf8); }
};

// "DH AX0": names, with the stress digit on vowels; "_" for a pause.
std::string spell (const PhonemeList& list)
{
    std::string out;

    for (const auto& p : list)
    {
        // The space goes before each entry except the first, so a pause is separated like a
        // phoneme and an empty list gives an empty string.
        if (! out.empty())
            out += ' ';

        if (p.info == nullptr)
        {
            out += '_';
            continue;
        }

        out += p.info->name;

        // Relies on the order of the PhonemeClass values: those up to diphthong count as vowels
        // and carry a stress digit, even when it is 0.
        if (p.info->phonemeClass <= PhonemeClass::diphthong)
            out += std::to_string (p.stress);
    }

    return out;
}

std::vector<std::string> spellWords (const FieldText& t)
{
    std::vector<std::string> out;
    for (const auto& w : t.wordPhonemes)
        out.push_back (spell (w));
    return out;
}

// Writes each syllable as [phonemes](first..end), where end is one past the last letter. A range
// such as 2..2 therefore covers no letter at all.
std::string describeSyllables (const FieldText& t)
{
    std::string out;
    for (const auto& s : t.syllables)
        out += "[" + spell (s.phonemes) + "](" + std::to_string (s.firstLetter) + ".." + std::to_string (s.endLetter) + ")";
    return out;
}

// Takes a spelling and flag straight to the dictionary, so a test can tell which pair the layout
// must have used by comparing the resulting phonemes.
std::string lookedUp (const char* spelling, bool spellIfNoVowel)
{
    return spell (parsePhonemes (Dictionary::instance().lookup (spelling, spellIfNoVowel)));
}

//==============================================================================
struct WordCase
{
    const char* name;
    std::string text;
    // One entry per character, not per UTF-8 byte: the number of the word the character belongs
    // to, or -1 outside words.
    std::vector<int32_t> wordIndex;
    std::vector<int32_t> wordLengths;
};

TEST_F (FieldWords, WordsOfTextsWithPunctuationDigitsAccentsAndCapitals)
{
    // An apostrophe belongs to a word only between letters: in "dogs' x" it gets -1 and the word
    // keeps length 4. Each digit is a word by itself, so neighbouring words need no gap between
    // them.
    const std::vector<WordCase> cases {
        { "apostrophe inside", "don't", { 0, 0, 0, 0, 0 }, { 5 } },
        { "typographic apostrophe", "don\xE2\x80\x99t", { 0, 0, 0, 0, 0 }, { 5 } },
        { "apostrophe after the word", "dogs' x", { 0, 0, 0, 0, -1, -1, 1 }, { 4, 1 } },
        { "apostrophe before the word", "'tis", { -1, 0, 0, 0 }, { 3 } },
        { "every digit a word", "2024", { 0, 1, 2, 3 }, { 1, 1, 1, 1 } },
        { "letters then a digit", "mp3", { 0, 0, 1 }, { 2, 1 } },
        { "question mark", "is it?", { 0, 0, -1, 1, 1, -1 }, { 2, 2 } },
        { "hyphen splits", "x-ray", { 0, -1, 1, 1, 1 }, { 1, 3 } },
        { "accented letters", "caf\xC3\xA9!", { 0, 0, 0, 0, -1 }, { 4 } },
        { "hard sign splits a Cyrillic word", "\xD0\xBE\xD0\xB1\xD1\x8A\xD0\xB5\xD0\xBA\xD1\x82", { 0, 0, -1, 1, 1, 1 }, { 2, 3 } },
        { "mixed letters and digits", "a1b", { 0, 1, 2 }, { 1, 1, 1 } },
        { "a single capital", "I", { 0 }, { 1 } },
        { "symbols only", "!?#", { -1, -1, -1 }, {} },
    };

    for (const auto& c : cases)
    {
        const auto t = layOut (c.text);
        EXPECT_EQ (t->wordIndex, c.wordIndex) << c.name;
        EXPECT_EQ (t->wordLengths, c.wordLengths) << c.name;
        EXPECT_EQ (t->wordPhonemes.size(), c.wordLengths.size()) << c.name;

        std::vector<uint8_t> starts (c.wordIndex.size(), 0);
        // A word starts where the index is not -1 and differs from the one before: "x-ray" gives
        // 1, 0, 1, 0, 0 and "2024" gives 1, 1, 1, 1. Testing p == 0 first keeps p - 1 from
        // wrapping around.
        for (size_t p = 0; p < starts.size(); ++p)
            starts[p] = c.wordIndex[p] >= 0 && (p == 0 || c.wordIndex[p - 1] != c.wordIndex[p]) ? 1 : 0;

        EXPECT_EQ (t->wordStart, starts) << c.name;
    }
}

struct PronunciationCase
{
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

TEST_F (FieldWords, PronunciationsComeFromTheDictionaryAndTheDigitNames)
{
    // "HELLO" shows that capitals alone do not cause spelling out: a word the dictionary knows is
    // still said as a word.
    const std::vector<PronunciationCase> cases {
        { "dictionary words", "the river", { "DH AX0", "R IH1 V ER0" } },
        { "a capital first letter", "Stone.", { "S T OW1 N" } },
        { "all capitals in the dictionary", "HELLO", { "HH EH0 L OW1" } },
        { "digits", "2024", { "T UW1", "Z IH1 R OW0", "T UW1", "F AO1 R" } },
        { "seven", "7", { "S EH1 V AX0 N" } },
        { "a single letter", "a", { "AX0" } },
        { "a single capital letter", "I", { "AY1" } },
        { "punctuation between words", "is, it?", { "IH1 Z", "IH1 T" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (spellWords (*layOut (c.text)), c.words) << c.name;
}

// Whether a word may be spelled out depends only on its letters and length: the spelling passed
// to the dictionary, and the flag, are what these pin.
struct LookupCase
{
    const char* name;
    std::string text;
    const char* spelling;
    bool spellIfNoVowel;
};

TEST_F (FieldWords, OnlyAllCapitalWordsOfTwoLettersOrMoreMaySpellOut)
{
    // The flag must change the result for these two spellings, or the cases below that use them
    // would pass whichever flag the layout handed over.
    ASSERT_NE (lookedUp ("mp", true), lookedUp ("mp", false));
    ASSERT_NE (lookedUp ("vs", true), lookedUp ("vs", false));

    const std::vector<LookupCase> cases {
        { "lower case abbreviation", "mp3", "mp", false },
        { "capital abbreviation", "MP3", "mp", true },
        { "mixed case", "Mp3", "mp", false },
        { "single capital", "X", "x", false },
        { "small Cyrillic letters are not capitals", "\xD0\xB2\xD1\x81", "vs", false },
        { "capital Cyrillic letters", "\xD0\x92\xD0\xA1", "vs", true },
        { "small Greek letters", "\xCF\x88\xCF\x87", "psch", false },
        { "capital accented letters", "\xC3\x87\xC3\x91", "cn", true },
        { "small accented letters", "\xC3\xA7\xC3\xB1", "cn", false },
        { "Cyrillic word with yo", "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", "yolka", false },
        { "apostrophe kept in the spelling", "DON'T", "don't", true },
        { "accent dropped in the spelling", "caf\xC3\xA9", "cafe", false },
    };

    for (const auto& c : cases)
    {
        const auto t = layOut (c.text);
        ASSERT_FALSE (t->wordPhonemes.empty()) << c.name;
        // Only the first word is compared, so the digit in "mp3", a word of its own, plays no
        // part.
        EXPECT_EQ (spell (t->wordPhonemes[0]), lookedUp (c.spelling, c.spellIfNoVowel)) << c.name;
    }
}

//==============================================================================
struct SyllableCase
{
    const char* name;
    std::string text;
    std::string syllables;
};

TEST_F (FieldWords, SyllablesOfLaidOutTexts)
{
    const std::vector<SyllableCase> cases {
        { "one vowel spans the word", "stone", "[S T OW1 N](0..5)" },
        // "river": the second syllable starts on the letter v, not on the vowel e.
        { "words", "the river", "[DH AX0](0..3)[R IH1](4..6)[V ER0](6..9)" },
        { "digits", "2024", "[T UW1](0..1)[Z IH1](1..2)[R OW0](2..2)[T UW1](2..3)[F AO1 R](3..4)" },
        { "a single letter", "I", "[AY1](0..1)" },
        { "no words", "!!", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (describeSyllables (*layOut (c.text)), c.syllables) << c.name;

    // The last phoneme of each syllable must carry groupEnd 1. The emptiness check comes first
    // because back() on an empty list is undefined.
    const auto several = layOut ("the river 2024");

    for (const auto& s : several->syllables)
    {
        ASSERT_FALSE (s.phonemes.empty());
        EXPECT_EQ (s.phonemes.back().groupEnd, 1);
    }
}

struct SplitCase
{
    const char* name;
    std::string text;
    const char* phonemes;
    // The word's letter range in the text, with end one past its last letter.
    int32_t first, end;
    std::string syllables;
};

TEST_F (FieldWords, AddSyllablesSplitsBetweenVowelsAndStaysInsideTheWord)
{
    // The consonants between two vowels are shared out by which pairs may begin a syllable. S T
    // may, so "mister" breaks before its s at letter 2; N T may not, so "winter" leaves N behind
    // and breaks at letter 3.
    const std::vector<SplitCase> cases {
        { "S T both start the second syllable", "mister", "M IH1 S T ER0", 0, 6, "[M IH1](0..2)[S T ER0](2..6)" },
        { "only T of N T does, moved off the vowel letter", "winter", "W IH1 N T ER0", 0, 6, "[W IH1 N](0..3)[T ER0](3..6)" },
        { "no vowel gives one syllable", "st", "S T", 0, 2, "[S T](0..2)" },
        { "empty list gives none", "st", "", 0, 2, "" },
        // A digit 0 ending the text: its second syllable starts at the text's end, not past it.
        { "zero at the end of the text", "10", "Z IH1 R OW0", 1, 2, "[Z IH1](1..2)[R OW0](2..2)" },
        // Three syllables on one letter: every letter start is capped at the word's end.
        { "w on one letter", "w", "D AH1 B AX0 L Y UW0", 0, 1, "[D AH1](0..1)[B AX0 L](1..1)[Y UW0](1..1)" },
        { "w before other words", "w xy", "D AH1 B AX0 L Y UW0", 0, 1, "[D AH1](0..1)[B AX0 L](1..1)[Y UW0](1..1)" },
        { "an end past the text is held to it", "ab", "AE1 B IY1", 0, 9, "[AE1](0..1)[B IY1](1..2)" },
    };

    for (const auto& c : cases)
    {
        auto t = layOut (c.text);
        // Layout has already filled in syllables from the dictionary. Clearing them leaves only
        // what the direct call adds, so the phonemes and range under test come from the case
        // alone.
        t->syllables.clear();
        t->addSyllables (parsePhonemes (c.phonemes), c.first, c.end);
        EXPECT_EQ (describeSyllables (*t), c.syllables) << c.name;
    }
}

TEST_F (FieldWords, OnsetPairs)
{
    struct PairCase { const char* phonemes; bool expected; };
    // The order within a pair matters: S T may begin a syllable, T S may not.
    const std::vector<PairCase> cases {
        { "S T", true }, { "N T", false }, { "T R", true }, { "N R", false }, { "S L", true },
        { "S F", false }, { "NG W", false }, { "K Y", true }, { "S M", true }, { "T S", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isOnsetPair (parsePhonemes (c.phonemes), 0), c.expected) << c.phonemes;

    // A pause has no name and may stand before a liquid.
    auto withPause = parsePhonemes ("L");
    withPause.insert (withPause.begin(), Phoneme {});
    EXPECT_TRUE (isOnsetPair (withPause, 0));

    // The index names the first phoneme of the pair. At 1 nothing follows it and at -1 it lies
    // before the list; both must give false.
    EXPECT_FALSE (isOnsetPair (parsePhonemes ("S T"), 1));
    EXPECT_FALSE (isOnsetPair (parsePhonemes ("S T"), -1));
}

TEST_F (FieldWords, RobotUnitTablesListLettersNonBlanksAndStretches)
{
    const auto t = layOut ("a1 !b");
    // Digits count as letters here, while '!' at 3 appears only among the non-blanks.
    EXPECT_EQ (t->letterPositions, (std::vector<int32_t> { 0, 1, 4 }));
    EXPECT_EQ (t->nonBlankPositions, (std::vector<int32_t> { 0, 1, 3, 4 }));
    // Walking back from a position over the non-blanks before it.
    EXPECT_EQ (t->stretchStarts, (std::vector<int32_t> { 0, 0, 0, 3, 3 }));

    const auto empty = layOut ("");
    EXPECT_EQ (empty->letterPositions, std::vector<int32_t> {});
    // An empty text has no letters but still lists position 0 as non-blank, so this table is not
    // empty.
    EXPECT_EQ (empty->nonBlankPositions, (std::vector<int32_t> { 0 }));
}

// Random texts: every syllable lies inside its word, and a word's syllables say its phonemes.
TEST_F (FieldWords, SyllablesNeverLeaveTheirWord)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random (1221);
    const char32_t pool[] = { U'a', U'e', U'w', U's', U't', U'r', U'M', U'P', U'0', U'7', U' ', U'\'', U'!', U'\u00E9', U'\u0432' };

    for (int round = 0; round < 300; ++round)
    {
        std::u32string text;
        const auto length = 1 + (int) (random() % 12);
        for (int i = 0; i < length; ++i)
            text.push_back (pool[random() % std::size (pool)]);

        const auto t = field().layoutText (text);
        // Runs on through the flat syllable list across all words, which also requires the
        // syllables to be stored in word order.
        size_t next = 0;

        for (size_t w = 0; w < t->wordPhonemes.size(); ++w)
        {
            // A word's characters are adjacent, so its first position plus its length gives its
            // end.
            const auto first = (int32_t) (std::find (t->wordIndex.begin(), t->wordIndex.end(), (int32_t) w) - t->wordIndex.begin());
            const auto end = first + t->wordLengths[w];
            PhonemeList said;

            for (; next < t->syllables.size(); ++next)
            {
                const auto& s = t->syllables[next];
                if (s.firstLetter >= end && ! said.empty() && said.size() == t->wordPhonemes[w].size())
                    break;

                ASSERT_GE (s.firstLetter, first);
                // A first letter equal to the end is allowed: the second syllable of a lone "0"
                // has the range 1..1.
                ASSERT_LE (s.endLetter, end);
                ASSERT_LE (s.firstLetter, s.endLetter);
                said.insert (said.end(), s.phonemes.begin(), s.phonemes.end());

                // Syllables are gathered until the word's phonemes are used up: "0" has four,
                // reached after Z IH1 and R OW0. Using >= also stops on an overrun, which the size
                // check after the loop then reports.
                if (said.size() >= t->wordPhonemes[w].size())
                {
                    // The break skips the loop's own increment, so without this step the next word
                    // would begin with the same syllable again.
                    ++next;
                    break;
                }
            }

            ASSERT_EQ (said.size(), t->wordPhonemes[w].size());
            // Compares which phonemes are said and in what order; stress is not compared.
            for (size_t k = 0; k < said.size(); ++k)
                ASSERT_EQ (said[k].info, t->wordPhonemes[w][k].info);
        }

        // No syllable may be left over once every word has taken its own.
        ASSERT_EQ (next, t->syllables.size());
    }
}

} // namespace
