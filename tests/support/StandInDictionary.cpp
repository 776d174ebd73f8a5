/*
 * Supplies a small pronouncing dictionary as text and hands it to the process-wide loader.
 */
#include "support/StandInDictionary.h"

#include "core/DictionaryLoading.h"

namespace Plovis::testing
{

// Each entry is a word, then its phonemes, with stress digits on the vowels: "hello HH AH0 L OW1"
// is stressed on its second syllable. The suffix in "river(2)" marks an alternative pronunciation
// of "river".
const std::string_view standInDictionaryText =
    ";;; Stand-in for the embedded pronouncing dictionary\n"
    "a AH0\n"
    "and AH0 N D\n"
    "are AA1 R\n"
    "as AE1 Z\n"
    "at AE1 T\n"
    "be B IY1\n"
    "but B AH1 T\n"
    "by B AY1\n"
    "for F AO1 R\n"
    "from F R AH1 M\n"
    "has HH AE1 Z\n"
    "hello HH AH0 L OW1\n"
    "i AY1\n"
    "in IH0 N\n"
    "is IH1 Z\n"
    "it IH1 T\n"
    "of AH1 V\n"
    "on AA1 N\n"
    "or AO1 R\n"
    "over OW1 V ER0\n"
    "passed P AE1 S T\n"
    "every EH1 V ER0 IY0\n"
    "remembers R IH0 M EH1 M B ER0 Z\n"
    "river R IH1 V ER0\n"
    "stone S T OW1 N\n"
    "that DH AE1 T\n"
    "the DH AH0\n"
    "this DH IH1 S\n"
    "to T UW1\n"
    "was W AA1 Z\n"
    "we W IY1\n"
    "with W IH1 DH\n"
    "word W ER1 D\n"
    "words W ER1 D Z\n"
    "world W ER1 L D\n"
    "you Y UW1\n"
    "your Y AO1 R\n"
    "robot R OW1 B AA2 T\n"
    "sing S IH1 NG\n"
    "song S AO1 NG\n"
    "play P L EY1\n"
    "type T AY1 P\n"
    "river(2) R IH1 V ER0 Z\n";

void useStandInDictionary()
{
    // The view refers to a string literal, so the text outlives any use the loader makes of it.
    loadPronouncingDictionaryOnce (standInDictionaryText);
}

} // namespace Plovis::testing
