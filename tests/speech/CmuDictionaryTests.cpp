/*
 * Checks the embedded pronouncing dictionary at three levels: the unpacked text, the stored
 * entries that find returns, and the pronunciations that lookup works out when a word needs an
 * override, splitting, shortening or spelling out. The fixture loads the dictionary once, and its
 * tests then only read the one process-wide instance, so they can run in any order. The loading
 * tests do without the fixture: one fills the dictionary by constructing a processor, the other
 * unpacks the text for itself.
 */
#include "core/DictionaryLoading.h"
#include "core/PlovisProcessor.h"
#include "speech/Dictionary.h"
#include "support/ProcessorHarness.h"
#include "tests/speech/SpeechTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Plovis;

// These run against the embedded CMU Pronouncing Dictionary, loaded the way the processor does.
class CmuDictionary : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadPronouncingDictionaryOnce(); }

    const Dictionary& d = Dictionary::instance();
};

TEST_F (CmuDictionary, HoldsTheWholeFile)
{
    EXPECT_GT (d.size(), 120000u);
    EXPECT_EQ (d.longestWordLength(), 28u);
    EXPECT_EQ (d.find ("'bout").value_or ("<absent>"), "B AW1 T"); // the file's first line
    EXPECT_EQ (d.find ("zywicki").value_or ("<absent>"), "Z IH0 W IH1 K IY0");
}

TEST_F (CmuDictionary, EntriesWithAlternatesAndComments)
{
    const std::pair<const char*, const char*> cases[] = {
        { "abandon", "AX0 B AE1 N D AX0 N" },
        { "read", "R EH1 D" },              // read(2) R IY1 D is an alternate
        { "live", "L AY1 V" },
        { "the", "DH AX0" },
        { "hello", "HH AX0 L OW1" },        // the file's own, which the override hides
        { "aalborg", "AO1 L B AO0 R G" },   // "# place, danish" cut off
        { "bbc", "B IY2 B IY0 S IY1" },
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ (d.find (word).value_or ("<absent>"), expected) << word;

    // Keys are exact: an alternate's numbered form is not stored as a word, and find does not fold
    // case.
    EXPECT_FALSE (d.find ("read(2)"));
    EXPECT_FALSE (d.find ("READ"));
}

TEST_F (CmuDictionary, LookupsWithFallBacks)
{
    // The flag matters for words without a vowel: "mp" is sounded as M P when false and spelled as
    // letters when true. Joined words show that a long first part wins: "riverstone" comes out as
    // "rivers" + "tone", hence the Z, and "stoneriverhello" as "stoner" + "iver" + "hello". That
    // last part has the file's AX0, while "hello" alone gets the override's EH0.
    const Plovis::testing::LookupCase cases[] = {
        { "river", false, "R IH1 V ER0" },
        { "remembers", false, "R IH0 M EH1 M B ER0 Z" },
        { "hello", false, "HH EH0 L OW1" },
        { "and", false, "AE0 N D" },
        { "sooo", false, "S OW1" },
        { "hmmmm", false, "HH M" },
        { "cooool", false, "K UW1 L" },
        { "aaah", false, "AA1" },
        { "moonriver", false, "M UW1 N R IH1 V ER0" },
        { "riverstone", false, "R IH1 V ER0 Z T OW1 N" },
        { "stoneriverhello", false, "S T OW1 N ER0 AY1 V ER0 HH AX0 L OW1" },
        { "mp", false, "M P" },
        { "mp", true, "EH1 M P IY1" },
        { "xkcd", true, "EH1 K S K EY1 S IY1 D IY1" },
        { "qwrtz", false, "K W R T Z" },
        { "yolka", false, "IY0 AA1 L K AE1" },
        { "bbc", true, "B IY2 B IY0 S IY1" },
        { "can't", false, "K AE1 N T" },
        { "mmmm", false, "EH1 M" },             // "mm" is no interjection: cut to "m"
    };

    Plovis::testing::expectLookups (d, cases);
}

TEST_F (CmuDictionary, EveryWordOfTheDefaultTextIsKnown)
{
    // Uses find, not lookup, so that a fallback cannot hide a missing entry.
    for (const char* word : { "the", "river", "remembers", "every", "stone", "it", "has", "passed", "over" })
        EXPECT_TRUE (d.find (word)) << word;
}

TEST_F (CmuDictionary, PastedMonstersFinish)
{
    std::string consonants;
    std::string syllables;
    // 7 and 20 share no factor, so the index visits all twenty consonants before repeating: 0, 7,
    // 14, 1 gives "bksc".
    for (size_t i = 0; i < 100000; ++i)
        consonants += "bcdfghjklmnpqrstvwxz"[(i * 7) % 20];
    while (syllables.size() < 100000)
        syllables += "toto";

    EXPECT_EQ (d.lookup (consonants, true).substr (0, 17), "B IY1 K EY1 EH1 S");
    EXPECT_EQ (d.lookup (consonants, false).substr (0, 5), "B K S");
    EXPECT_EQ (d.lookup (syllables, false).substr (0, 12), "T AA1 T AA1 ");
    EXPECT_EQ (d.lookup (std::string (100000, 'a'), false), "AX0");
    // The length is explicit because the string starts with a zero byte, where a plain C string
    // would end.
    EXPECT_EQ (d.lookup (std::string ("\0\x01\r\n\t\xff", 6), true), "");
}

TEST_F (CmuDictionary, ConcurrentLookupsAgree)
{
    const char* words[] = { "river", "moonriver", "sooo", "qwrtz", "xkcd", "hello" };
    std::vector<std::string> expected;
    for (const char* w : words)
        expected.push_back (d.lookup (w, true));

    // One slot per thread, sized beforehand, so the threads count without a lock and the checks
    // run after the joins.
    std::vector<int> mismatches (8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back ([&, t] {
            for (int round = 0; round < 200; ++round)
                for (size_t i = 0; i < std::size (words); ++i)
                    mismatches[t] += Dictionary::instance().lookup (words[i], true) != expected[i] ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();

    for (const int m : mismatches)
        EXPECT_EQ (m, 0);
}

TEST (CmuDictionaryLoading, ProcessorsParseOncePerProcess)
{
    PlovisProcessor first;
    const auto& d = Dictionary::instance();
    ASSERT_GT (d.size(), 120000u);
    const auto* riverBefore = d.find ("river")->data();

    // The message thread keeps its loop turning meanwhile, as a host's does: a processor that
    // goes on another thread waits until the message thread is between callbacks.
    std::atomic<bool> done { false };
    // The inner braces destroy the second processor before done is set, so the message loop turns
    // through its destruction too.
    std::thread other ([&done] { { PlovisProcessor second; } done = true; });

    // Must come before the join: a blocked message thread would leave the other thread waiting for
    // it.
    quilloxtest::turnMessageLoopUntil (done);
    other.join();

    // Compares addresses, not text: equal pointers show that the entry was not stored anew.
    EXPECT_EQ (d.find ("river")->data(), riverBefore);
    EXPECT_EQ (d.lookup ("river", false), "R IH1 V ER0");
}

TEST (CmuDictionaryLoading, EmbeddedFileUnpacksWhole)
{
    const auto text = unpackEmbeddedDictionary();
    // The view points into text's memory, so text has to outlive it.
    const std::string_view view (static_cast<const char*> (text.getData()), text.getSize());

    EXPECT_GT (view.size(), 3000000u);
    EXPECT_EQ (view.substr (0, 14), "'bout B AW1 T\n");
    EXPECT_EQ (view.find ('\r'), std::string_view::npos);
}
