#include "speech/Dictionary.h"

#include "speech/LetterNames.h"
#include "speech/LetterToSound.h"

#include <algorithm>
#include <limits>

namespace Plovis
{
namespace
{
    // Room for the whole CMU file without growing the index.
    constexpr size_t reservedEntries = 140000;

    std::uint32_t hashWord (std::string_view word) noexcept
    {
        std::uint32_t h = 2166136261u; // FNV-1a
        for (const char c : word)
            h = (h ^ static_cast<unsigned char> (c)) * 16777619u;
        return h;
    }

    // Writes the tokens of a pronunciation joined by single blanks, unstressed AH as the schwa,
    // and returns the end. The result is never longer than the text.
    char* writeNormalisedPronunciation (std::string_view text, char* out) noexcept
    {
        char* const start = out;
        size_t i = 0;
        while (i < text.size())
        {
            if (text[i] == ' ')
            {
                ++i;
                continue;
            }

            if (out != start)
                *out++ = ' ';

            char* const token = out;
            while (i < text.size() && text[i] != ' ')
                *out++ = text[i++];

            if (out - token == 3 && token[0] == 'A' && token[1] == 'H' && token[2] == '0')
                token[1] = 'X';
        }
        return out;
    }

    bool hasTripleRun (std::string_view word) noexcept
    {
        for (size_t i = 2; i < word.size(); ++i)
            if (word[i] == word[i - 1] && word[i] == word[i - 2])
                return true;
        return false;
    }

    bool hasVowel (std::string_view word) noexcept
    {
        return word.find_first_of ("aeiouy") != std::string_view::npos;
    }

    std::string spellOut (std::string_view word)
    {
        std::string result;
        for (const char c : word)
        {
            const auto name = spokenNameOfCharacter (c);
            if (name.empty())
                continue;
            if (! result.empty())
                result += ' ';
            result += name;
        }
        return result;
    }

    std::string joined (std::string_view first, std::string_view second)
    {
        std::string result;
        result.reserve (first.size() + 1 + second.size());
        result.append (first).append (" ").append (second);
        return result;
    }
} // namespace

Dictionary& Dictionary::instance()
{
    static Dictionary dictionary;
    return dictionary;
}

std::string_view Dictionary::wordOf (const Entry& e) const noexcept
{
    return { store.data() + e.offset, e.wordLength };
}

size_t Dictionary::slotIndexFor (std::string_view word, std::uint32_t hash) const noexcept
{
    // Linear probing; the index is at most two-thirds full, so a free slot always ends the probe.
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const auto slot = slots[i];
        if (slot == 0)
            return i;

        if (static_cast<std::uint32_t> (slot >> 32) == hash && wordOf (entries[(slot & 0xffffffffu) - 1]) == word)
            return i;
    }
}

void Dictionary::parse (const char* text, size_t length)
{
    store.clear();
    entries.clear();
    slots.clear();
    longestWord = 0;

    // Offsets are 32-bit; a text this large is no dictionary.
    if (text == nullptr || length >= std::numeric_limits<std::uint32_t>::max())
        return;

    const std::string_view all (text, length);
    const size_t maxLines = static_cast<size_t> (std::count (all.begin(), all.end(), '\n')) + 1;

    size_t slotCount = 1;
    while (slotCount < std::max (reservedEntries, maxLines) * 3 / 2)
        slotCount *= 2;

    slots.assign (slotCount, 0);
    entries.reserve (std::min (reservedEntries, maxLines));

    // Words and normalised pronunciations never take more room than the text they come from.
    store.resize (length);
    char* const storeStart = store.data();
    char* out = storeStart;

    // The next line that holds an entry: its word, the rest of the line and the word's hash.
    struct Candidate
    {
        std::string_view word, rest;
        std::uint32_t hash = 0;
    };

    size_t lineStart = 0;
    const auto nextCandidate = [&] (Candidate& c)
    {
        while (lineStart < length)
        {
            size_t lineEnd = all.find ('\n', lineStart);
            if (lineEnd == std::string_view::npos)
                lineEnd = length;

            auto line = all.substr (lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 1;

            // A file that went through a Windows checkout has CRLF line ends; the CR would
            // otherwise cling to every last token and lose each word's final phoneme.
            if (! line.empty() && line.back() == '\r')
                line.remove_suffix (1);

            const size_t blank = line.find (' ');
            if (line.empty() || line.front() == ';' || blank == std::string_view::npos || blank == 0)
                continue;

            const auto word = line.substr (0, blank);
            if (word.find ('(') != std::string_view::npos)
                continue;

            c = { word, line.substr (blank + 1), hashWord (word) };
            return true;
        }

        return false;
    };

    // The index is far bigger than the caches and each word lands in it at random, so the lines
    // are read a few ahead and their slots fetched early; they are still entered in file order.
    constexpr size_t readAhead = 8;
    const size_t mask = slots.size() - 1;
    Candidate ahead[readAhead];
    size_t waiting = 0;

    const auto fetchSlot = [&] (const Candidate& c) { __builtin_prefetch (slots.data() + (c.hash & mask)); };

    while (waiting < readAhead && nextCandidate (ahead[waiting]))
        fetchSlot (ahead[waiting++]);

    for (size_t next = 0, count = waiting; waiting > 0; next = (next + 1) % count)
    {
        const Candidate c = ahead[next];

        if (nextCandidate (ahead[next]))
            fetchSlot (ahead[next]);
        else
            --waiting;

        const auto slotIndex = slotIndexFor (c.word, c.hash);
        if (slots[slotIndex] != 0)
            continue; // the first entry for a word wins

        const auto pronunciation = c.rest.substr (0, c.rest.find ('#'));

        Entry e;
        e.offset = static_cast<std::uint32_t> (out - storeStart);
        e.wordLength = static_cast<std::uint32_t> (c.word.size());
        out = std::copy (c.word.begin(), c.word.end(), out);
        char* const pronunciationStart = out;
        out = writeNormalisedPronunciation (pronunciation, out);
        e.pronunciationLength = static_cast<std::uint32_t> (out - pronunciationStart);

        entries.push_back (e);
        slots[slotIndex] = (static_cast<Slot> (c.hash) << 32) | entries.size();
        longestWord = std::max (longestWord, c.word.size());
    }

    store.resize (static_cast<size_t> (out - storeStart));
}

std::optional<std::string_view> Dictionary::find (std::string_view word) const noexcept
{
    // Longer words cannot be entries: answering at once keeps pasted monsters cheap.
    if (word.size() > longestWord || slots.empty())
        return std::nullopt;

    const auto slot = slots[slotIndexFor (word, hashWord (word))];
    if (slot == 0)
        return std::nullopt;

    const auto& e = entries[(slot & 0xffffffffu) - 1];
    return std::string_view (store.data() + e.offset + e.wordLength, e.pronunciationLength);
}

std::string Dictionary::lookupElongated (std::string_view word) const
{
    if (! hasTripleRun (word))
        return {};

    const auto twice = collapseRuns (word, 2);
    if (std::find (interjections.begin(), interjections.end(), twice) != interjections.end())
        if (const auto found = find (twice))
            return std::string (*found);

    const auto once = collapseRuns (word, 1);
    for (const auto& candidate : { std::string_view (once), std::string_view (twice) })
        if (const auto found = find (candidate))
            return std::string (*found);

    return {};
}

std::string Dictionary::lookupCompound (std::string_view word, int depth) const
{
    if (depth > 2 || word.size() <= 3)
        return {};

    // No prefix longer than the longest entry can be found, so the search is bounded by the
    // dictionary, not by the length of what was typed or pasted.
    for (size_t k = std::min (word.size() - 2, longestWord); k >= 2; --k)
    {
        const auto prefix = find (word.substr (0, k));
        if (! prefix)
            continue;

        const auto rest = word.substr (k);
        if (const auto restFound = find (rest))
            return joined (*prefix, *restFound);

        if (const auto restSplit = lookupCompound (rest, depth + 1); ! restSplit.empty())
            return joined (*prefix, restSplit);
    }

    return {};
}

std::string Dictionary::lookup (std::string_view word, bool spellIfNoVowel) const
{
    for (const auto& [spelling, pronunciation] : overrides)
        if (word == spelling)
            return std::string (pronunciation);

    if (const auto found = find (word))
        return std::string (*found);

    if (auto elongated = lookupElongated (word); ! elongated.empty())
        return elongated;

    if (auto compound = lookupCompound (word, 0); ! compound.empty())
        return compound;

    if (! spellIfNoVowel || hasVowel (word))
        return letterToSound (word);

    return spellOut (word);
}

std::string normalisePronunciation (std::string_view text)
{
    std::string result (text.size(), ' ');
    result.resize (static_cast<size_t> (writeNormalisedPronunciation (text, result.data()) - result.data()));
    return result;
}

std::string collapseRuns (std::string_view word, size_t maxRun)
{
    std::string result;
    result.reserve (word.size());

    size_t run = 0;
    for (size_t i = 0; i < word.size(); ++i)
    {
        run = (i > 0 && word[i] == word[i - 1]) ? run + 1 : 1;
        if (run <= maxRun)
            result += word[i];
    }
    return result;
}

} // namespace Plovis
