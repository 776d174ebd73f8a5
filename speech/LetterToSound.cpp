#include "speech/LetterToSound.h"

#include <array>
#include <vector>

namespace Plovis
{
namespace
{
    struct SpellingRule
    {
        std::string_view pattern;
        std::string_view tokens;
    };

    // Order is priority: the first pattern that matches at a position wins.
    constexpr SpellingRule spellingRules[] {
        { "tion", "SH AX0 N" }, { "sion", "ZH AX0 N" }, { "ough", "AO1" }, { "igh", "AY1" },  { "tch", "CH" },
        { "ch", "CH" },         { "sh", "SH" },         { "th", "TH" },    { "ph", "F" },     { "ng", "NG" },
        { "ck", "K" },          { "qu", "K W" },        { "wh", "W" },     { "ee", "IY1" },   { "ea", "IY1" },
        { "oo", "UW1" },        { "ou", "AW1" },        { "ow", "OW1" },   { "ai", "EY1" },   { "ay", "EY1" },
        { "oi", "OY1" },        { "oy", "OY1" },        { "er", "ER0" },   { "ar", "AA1 R" }, { "or", "AO1 R" },
        { "ir", "ER1" },        { "ur", "ER1" },        { "a", "AE1" },    { "b", "B" },      { "c", "K" },
        { "d", "D" },           { "e", "EH1" },         { "f", "F" },      { "g", "G" },      { "h", "HH" },
        { "i", "IH1" },         { "j", "JH" },          { "k", "K" },      { "l", "L" },      { "m", "M" },
        { "n", "N" },           { "o", "AA1" },         { "p", "P" },      { "q", "K" },      { "r", "R" },
        { "s", "S" },           { "t", "T" },           { "u", "AH1" },    { "v", "V" },      { "w", "W" },
        { "x", "K S" },         { "y", "IY0" },         { "z", "Z" },
    };

    // The rules grouped by first letter, keeping table order, so a position tries only the
    // few rules that can match there.
    struct RulesByLetter
    {
        std::array<std::vector<const SpellingRule*>, 26> lists;

        RulesByLetter()
        {
            for (const auto& rule : spellingRules)
                lists[static_cast<size_t> (rule.pattern.front() - 'a')].push_back (&rule);
        }
    };

    const RulesByLetter& rulesByLetter()
    {
        static const RulesByLetter rules;
        return rules;
    }

    bool isVowelLetter (char c) noexcept
    {
        return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    }
} // namespace

std::string letterToSound (std::string_view word)
{
    std::string result;
    const auto& rules = rulesByLetter();

    // A final "e" is silent in words of three letters or more: the walk stops before it,
    // though a pattern starting earlier may still take it ("see").
    const size_t end = (word.size() >= 3 && word.back() == 'e') ? word.size() - 1 : word.size();

    for (size_t p = 0; p < end;)
    {
        const char c = word[p];
        if (c < 'a' || c > 'z')
        {
            ++p;
            continue;
        }

        for (const auto* rule : rules.lists[static_cast<size_t> (c - 'a')])
        {
            if (word.compare (p, rule->pattern.size(), rule->pattern) != 0)
                continue;

            const bool doubledConsonant = rule->pattern.size() == 1 && p > 0 && word[p - 1] == c && ! isVowelLetter (c);

            if (! doubledConsonant)
            {
                if (! result.empty())
                    result += ' ';
                result += rule->tokens;
            }

            p += doubledConsonant ? 1 : rule->pattern.size();
            break;
        }
    }

    return result;
}

} // namespace Plovis
