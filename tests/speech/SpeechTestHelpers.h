#pragma once

#include "speech/Dictionary.h"
#include "speech/Phoneme.h"

#include <gtest/gtest.h>

#include <string>

namespace Plovis::testing
{

/** A phoneme list as text: name and stress per item ("HH1 EH0"), pauses as "_<ms>", and with
    markGroupEnds a "|" after every item that ends a group.
*/
inline std::string describePhonemes (const PhonemeList& list, bool markGroupEnds = true)
{
    std::string out;
    for (const auto& item : list)
    {
        if (! out.empty())
            out += ' ';

        if (item.info == nullptr)
            out += "_" + std::to_string (static_cast<int> (item.pauseMs));
        else
            out += std::string (item.info->name) + std::to_string (item.stress);

        if (markGroupEnds && item.groupEnd != 0)
            out += '|';
    }
    return out;
}

struct LookupCase
{
    const char* word;
    bool spellIfNoVowel;
    const char* expected;
};

template <size_t N>
void expectLookups (const Dictionary& dictionary, const LookupCase (&cases)[N])
{
    for (const auto& c : cases)
        EXPECT_EQ (dictionary.lookup (c.word, c.spellIfNoVowel), c.expected) << '"' << c.word << "\" " << c.spellIfNoVowel;
}

} // namespace Plovis::testing
