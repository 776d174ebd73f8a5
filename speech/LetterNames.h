#pragma once

#include <array>
#include <string_view>

namespace Plovis
{

/** How the robot says the letters A to Z when it spells a word out. */
inline constexpr std::array<std::string_view, 26> letterNames {
    "EY1",   "B IY1",  "S IY1",  "D IY1", "IY1",  "EH1 F",  "JH IY1", "EY1 CH", "AY1",
    "JH EY1", "K EY1", "EH1 L",  "EH1 M", "EH1 N", "OW1",   "P IY1",  "K Y UW1", "AA1 R",
    "EH1 S", "T IY1",  "Y UW1",  "V IY1", "D AH1 B AX0 L Y UW0",      "EH1 K S", "W AY1",
    "Z EH1 D",
};

/** How the robot says the digits 0 to 9. */
inline constexpr std::array<std::string_view, 10> digitNames {
    "Z IH1 R OW0", "W AH1 N", "T UW1", "TH R IY1", "F AO1 R",
    "F AY1 V",     "S IH1 K S", "S EH1 V AX0 N", "EY1 T", "N AY1 N",
};

/** The spoken name of an ASCII letter (either case) or digit; empty for any other byte. */
constexpr std::string_view spokenNameOfCharacter (char c) noexcept
{
    if (c >= 'a' && c <= 'z')
        return letterNames[static_cast<size_t> (c - 'a')];
    if (c >= 'A' && c <= 'Z')
        return letterNames[static_cast<size_t> (c - 'A')];
    if (c >= '0' && c <= '9')
        return digitNames[static_cast<size_t> (c - '0')];
    return {};
}

} // namespace Plovis
