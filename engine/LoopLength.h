#pragma once

#include <algorithm>

namespace Plovis
{

/** Reads in one loop of a ripple by the settings' length index 0..7 (clamped); 0 for "Endless". */
inline int loopLengthFor (int lengthIndex) noexcept
{
    constexpr int loopLengths[] = { 4, 8, 12, 16, 24, 32, 64, 0 };
    return loopLengths[std::clamp (lengthIndex, 0, 7)];
}

/** A released "Endless" ripple stops once it has read this many times. */
constexpr int endlessReadsAfterRelease = 8;

} // namespace Plovis
