// Word analysis of a fresh layout: words, their pronunciations and syllables. Runs with the
// layout, where the text is set, never on the audio thread.
#include "engine/Field.h"

#include "speech/Dictionary.h"
#include "speech/Transliteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace Plovis
{

namespace
{
    constexpr char32_t blank = 32;

    // Indexed by the digit's value.
    constexpr std::array<const char*, 10> digitNames {
        "Z IH1 R OW0", "W AH1 N", "T UW1", "TH R IY1", "F AO1 R",
        "F AY1 V", "S IH1 K S", "S EH1 V AX0 N", "EY1 T", "N AY1 N",
    };

    bool isAsciiDigit (char32_t c) noexcept { return c >= U'0' && c <= U'9'; }
    bool isApostrophe (char32_t c) noexcept { return c == 0x27 || c == 0x2019; }

    // Small letters among the ones that transliterate (ASCII, accented Latin, Cyrillic, Greek),
    // decided from the code charts rather than the C library, whose answer depends on the locale.
    bool isSmallLetter (char32_t c) noexcept
    {
        if (c < 0x80)
            return c >= U'a' && c <= U'z';

        // Small letters start at 0xDF, sharp s; 0xF7 is the division sign. The multiplication
        // sign, 0xD7, already falls below the range.
        if (c >= 0xC0 && c <= 0xFF)
            return c >= 0xDF && c != 0xF7;

        if (c >= 0x100 && c <= 0x17F)
        {
            if (c == 0x138 || c == 0x149 || c == 0x17F)
                return true;                // kra, n preceded by apostrophe, long s
            if (c == 0x178)
                return false;               // Y with diaeresis
            if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
                return (c & 1) == 0;        // these pairs start on an odd code point
            // Elsewhere in this block the capital is even and its small letter follows on the odd
            // code point, as with 0x100 and 0x101.
            return (c & 1) == 1;
        }

        if (c >= 0x400 && c <= 0x45F)
            return c >= 0x430;

        if (c >= 0x370 && c <= 0x3FF)
            return c >= 0x3AC && c <= 0x3CE;

        return false;
    }

    // Judged by the first letter of the transliteration, so accented and non-Latin letters need no
    // table of their own. The letter y counts as a vowel.
    bool isVowelLetter (char32_t c) noexcept
    {
        const auto letters = transliterate (c);
        return ! letters.empty() && std::string_view ("aeiouy").find (letters.front()) != std::string_view::npos;
    }

    bool isVowelPhoneme (const Phoneme& p) noexcept
    {
        return p.info != nullptr && (p.info->phonemeClass == PhonemeClass::vowel || p.info->phonemeClass == PhonemeClass::diphthong);
    }

    // A phoneme without info gets an empty name, which matches none of the names isOnsetPair looks
    // for.
    std::string_view nameOf (const Phoneme& p) noexcept
    {
        return p.info != nullptr ? std::string_view (p.info->name) : std::string_view();
    }

    bool isOneOf (std::string_view name, std::initializer_list<std::string_view> names) noexcept
    {
        return std::find (names.begin(), names.end(), name) != names.end();
    }

    // For the text "ab", two blanks, "c", letterPositions is 0 1 4, stretchStarts is 0 0 0 3 4 and
    // nextNonBlank is 0 1 4 4 4 5.
    void addUnitTables (FieldText& t)
    {
        const auto L = t.length();
        t.letterPositions.clear();
        t.nonBlankPositions.clear();
        t.stretchStarts.assign ((size_t) L, 0);

        for (int32_t p = 0; p < L; ++p)
        {
            const auto c = t.text[(size_t) p];

            if (hasLetters (c) || isAsciiDigit (c))
                t.letterPositions.push_back (p);

            if (c != blank)
                t.nonBlankPositions.push_back (p);

            // Only a blank before p starts a new stretch, so the first blank after a word still
            // belongs to that word's stretch.
            if (p > 0)
                t.stretchStarts[(size_t) p] = t.text[(size_t) p - 1] == blank ? p : t.stretchStarts[(size_t) p - 1];
        }

        // The extra last entry holds L, which lets the backward loop read p + 1 at the final
        // position.
        t.nextNonBlank.assign ((size_t) L + 1, L);

        for (int32_t p = L - 1; p >= 0; --p)
            t.nextNonBlank[(size_t) p] = t.text[(size_t) p] != blank ? p : t.nextNonBlank[(size_t) p + 1];
    }
} // namespace

// Tells whether the phonemes at index and index + 1 may begin a syllable together: T R and S T
// may, N T and N R may not. An index without a following phoneme gives false.
bool isOnsetPair (const PhonemeList& phonemes, int32_t index) noexcept
{
    if (index < 0 || (size_t) index + 1 >= phonemes.size())
        return false;

    const auto a = nameOf (phonemes[(size_t) index]);
    const auto b = nameOf (phonemes[(size_t) index + 1]);

    if (isOneOf (b, { "R", "L", "W", "Y" }))
        return ! isOneOf (a, { "R", "L", "W", "Y", "NG", "M", "N" });

    if (a == "S")
        return isOneOf (b, { "P", "T", "K", "M", "N" });

    return false;
}

// Works in two passes: it cuts the phonemes into syllables around their vowels, then estimates
// where each cut falls in the spelling. A word without phonemes adds no syllables; one with a
// single vowel or none becomes one syllable over its whole range.
void FieldText::addSyllables (const PhonemeList& phonemes, int32_t first, int32_t end)
{
    const auto n = (int32_t) phonemes.size();

    if (n == 0)
        return;

    first = std::clamp (first, 0, length());
    end = std::clamp (end, first, length());

    std::vector<int32_t> vowels;
    for (int32_t k = 0; k < n; ++k)
        if (isVowelPhoneme (phonemes[(size_t) k]))
            vowels.push_back (k);

    // Each later vowel takes one consonant before it, or two when they may begin a syllable.
    std::vector<int32_t> onsets { 0 };
    for (size_t m = 1; m < vowels.size(); ++m)
    {
        const int32_t consonants = vowels[m] - vowels[m - 1] - 1;
        int32_t taken = consonants;

        // A lone consonant goes to the later vowel. With vowels at 1 and 4, T R between them
        // starts the syllable at 2, while N T starts it at 3. In a longer run that doesn't end in
        // such a pair, only the first consonant stays behind.
        if (consonants >= 2)
            taken = isOnsetPair (phonemes, vowels[m] - 2) ? 2 : consonants - 1;

        onsets.push_back (vowels[m] - taken);
    }

    // Where each syllable starts in the text: in proportion, moved onto a nearby consonant
    // letter when the syllable starts with a consonant, and never outside the word.
    std::vector<int32_t> letterStarts { first };
    for (size_t m = 1; m < onsets.size(); ++m)
    {
        const int32_t previous = letterStarts.back();
        // An onset at phoneme 2 of 5 in a word of 7 letters gives 2.8, so the syllable starts 3
        // letters in.
        int32_t e = first + (int32_t) std::round ((double) onsets[m] / n * (end - first));

        if (! isVowelPhoneme (phonemes[(size_t) onsets[m]]) && e < end && isVowelLetter (text[(size_t) e]))
        {
            // Searches outwards up to three positions, trying the earlier letter first at each
            // distance. Staying above previous leaves the syllable before at least one letter.
            for (int32_t k = 1; k <= 3; ++k)
            {
                if (e - k > previous && ! isVowelLetter (text[(size_t) (e - k)])) { e -= k; break; }
                if (e + k < end && ! isVowelLetter (text[(size_t) (e + k)]))      { e += k; break; }
            }
        }

        // Starts move forward by at least one position until the word runs out. The digit 7 has
        // two syllables but one position, so its second starts at end and covers no letters.
        const int32_t clamped = std::min (std::max (e, previous + 1), std::max (previous + 1, end - 1));
        letterStarts.push_back (std::min (clamped, end));
    }
    letterStarts.push_back (end);

    for (size_t m = 0; m < onsets.size(); ++m)
    {
        const auto from = onsets[m];
        const auto to = m + 1 < onsets.size() ? onsets[m + 1] : n;

        if (to <= from)
            continue;

        Syllable syllable;
        syllable.phonemes.assign (phonemes.begin() + from, phonemes.begin() + to);
        // Marks the syllable's last phoneme on the copy; the word's own list stays as it was.
        syllable.phonemes.back().groupEnd = 1;
        syllable.firstLetter = letterStarts[m];
        syllable.endLetter = std::max (letterStarts[m], letterStarts[m + 1]);
        syllables.push_back (std::move (syllable));
    }
}

// Scans the text once, giving each word the next number. Every word adds exactly one entry to
// wordPhonemes and wordLengths, so that number indexes both; the syllables are appended in the
// same order.
void Field::buildWords (FieldText& t) const
{
    const auto L = t.length();
    t.wordIndex.assign ((size_t) L, -1);
    t.wordStart.assign ((size_t) L, 0);
    t.wordPhonemes.clear();
    t.wordLengths.clear();
    t.syllables.clear();

    const auto& dictionary = Dictionary::instance();
    // The bounds check lets the apostrophe test look one position ahead at the end of the text.
    const auto hasLettersAt = [&t, L] (int32_t p) { return p < L && hasLetters (t.text[(size_t) p]); };
    int32_t word = 0;

    for (int32_t i = 0; i < L;)
    {
        const auto c = t.text[(size_t) i];

        // Each digit is a word of its own, so "42" becomes two words of length 1.
        if (isAsciiDigit (c))
        {
            t.wordIndex[(size_t) i] = word;
            t.wordStart[(size_t) i] = 1;
            t.wordPhonemes.push_back (parsePhonemes (digitNames[(size_t) (c - U'0')]));
            t.wordLengths.push_back (1);
            t.addSyllables (t.wordPhonemes.back(), i, i + 1);
            ++word;
            ++i;
            continue;
        }

        if (! hasLetters (c))
        {
            ++i;
            continue;
        }

        std::string spelling;
        bool allCapitals = true;
        int32_t j = i;

        for (; j < L; ++j)
        {
            const auto cj = t.text[(size_t) j];

            // An apostrophe joins a word only when a letter follows: "don't" is one word of five
            // positions, while the closing quote after a word stays outside it. Both apostrophe
            // forms become the plain one for the lookup.
            if (isApostrophe (cj) && hasLettersAt (j + 1))
            {
                spelling += '\'';
                continue;
            }

            if (! hasLetters (cj))
                break;

            spelling += transliterate (cj);

            if (isSmallLetter (cj))
                allCapitals = false;
        }

        for (int32_t p = i; p < j; ++p)
            t.wordIndex[(size_t) p] = word;

        t.wordStart[(size_t) i] = 1;

        // Only an all-capital abbreviation of two letters or more may be spelled out.
        const bool spellIfNoVowel = allCapitals && j - i >= 2;
        t.wordPhonemes.push_back (parsePhonemes (dictionary.lookup (spelling, spellIfNoVowel)));
        // Counted in text positions, since the transliterated spelling may have a different
        // length.
        t.wordLengths.push_back (j - i);
        t.addSyllables (t.wordPhonemes.back(), i, j);
        ++word;
        // The character at i has letters, so j is past i and the scan moves on.
        i = j;
    }

    addUnitTables (t);
}

} // namespace Plovis
