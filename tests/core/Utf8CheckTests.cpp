#include "core/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

TEST (Utf8Check, AcceptsWellFormedTextAndRefusesEverythingElse)
{
    struct Case { std::string bytes; bool wellFormed; };
    const Case cases[] = {
        { "", true },
        { "plain ascii; key=value", true },
        { "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x99\x82", true },
        { "\xf4\x8f\xbf\xbf", true },          // U+10FFFF
        { "\xed\x9f\xbf", true },              // U+D7FF, just below the surrogates
        { "\xc1\x90", false },                 // overlong two-byte form
        { "\xc0\xaf", false },
        { "\xe0\x80\xaf", false },             // overlong three-byte form
        { "\xf0\x80\x80\xaf", false },         // overlong four-byte form
        { "\xed\xa0\x80", false },             // a surrogate
        { "\xf4\x90\x80\x80", false },         // above U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\x80", false },                     // stray continuation
        { "caf\xe9 au", false },               // Latin-1
        { "\xe2\x96", false },                 // cut short at the end
        { "\xe2\x41\x88", false },             // continuation missing
        { std::string ("nul\0inside", 10), true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Plovis::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << c.bytes;
}
