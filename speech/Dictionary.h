#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Plovis
{

/** Pronunciations for the words of the user's text: the CMU Pronouncing Dictionary with
    fall-backs (fixed overrides, drawn-out words, compounds, letter-to-sound rules, spelling).

    The process-wide instance is filled once by parse() before any text is laid out and is only
    read afterwards, so lookups from several threads need no lock. Entries live in one flat
    text block with an open-addressing index, which keeps the parse of the full file fast.
*/
class Dictionary
{
public:
    Dictionary() = default;

    /** The process-wide dictionary, empty until parse() fills it (creation is thread-safe). */
    static Dictionary& instance();

    /** Replaces the contents with the entries of a text in the CMU line format: "word TOKENS",
        ";" comment lines, "word(2)" alternates (ignored), "#" comments at line ends.
    */
    void parse (const char* text, size_t length);

    /** The pronunciation of a lower-case word (tokens joined by blanks), possibly empty.
        With spellIfNoVowel, a word that nothing else knows and that has no vowel is spelled out.
    */
    std::string lookup (std::string_view word, bool spellIfNoVowel) const;

    /** The dictionary's own entry for a word, without any fall-back. */
    std::optional<std::string_view> find (std::string_view word) const noexcept;

    size_t size() const noexcept { return entries.size(); }
    size_t longestWordLength() const noexcept { return longestWord; }

    /** A drawn-out word ("sooo") said as its shortened form; empty when that does not apply. */
    std::string lookupElongated (std::string_view word) const;

    /** A word split into known parts, longest first part first, at most three splits deep. */
    std::string lookupCompound (std::string_view word, int depth) const;

    /** Checked before the dictionary itself. */
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> overrides {{
        { "hello", "HH EH0 L OW1" },
        { "and", "AE0 N D" },
    }};

    static constexpr std::array<std::string_view, 11> interjections {
        "ooh", "aah", "ahh", "hmm", "mmm", "shh", "eek", "brr", "grr", "pss", "zzz",
    };

private:
    struct Entry
    {
        std::uint32_t offset;       // of the word in `store`; its pronunciation follows it
        std::uint32_t wordLength;
        std::uint32_t pronunciationLength;
    };

    // An index slot: the word's hash in the high half (so most probes never touch the entries),
    // entry index + 1 in the low half; 0 is a free slot.
    using Slot = std::uint64_t;

    std::string_view wordOf (const Entry&) const noexcept;
    size_t slotIndexFor (std::string_view word, std::uint32_t hash) const noexcept;

    std::string store;
    std::vector<Entry> entries;
    std::vector<Slot> slots;   // size a power of two, at most two-thirds full
    size_t longestWord = 0;
};

/** Tokens split at blanks, joined by single blanks, with unstressed AH ("AH0") as the schwa AX0. */
std::string normalisePronunciation (std::string_view text);

/** The word with every run of equal characters cut to at most maxRun characters. */
std::string collapseRuns (std::string_view word, size_t maxRun);

} // namespace Plovis
