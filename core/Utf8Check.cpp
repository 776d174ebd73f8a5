/*
 * Walks the bytes one sequence at a time: the lead byte fixes the length and the range of the
 * second byte, and the index then jumps past the whole sequence. The first bad byte ends the walk
 * with false, and empty input passes.
 */
#include "core/Utf8Check.h"

namespace Plovis
{

bool isWellFormedUtf8 (const char* data, size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < size)
    {
        const unsigned char lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int continuations = 0;
        unsigned char low = 0x80, high = 0xbf; // the allowed range of the first continuation byte

        // 0xc0 and 0xc1 could only begin overlong forms, so they fall to the final refusal
        // together with stray continuation bytes.
        if (lead >= 0xc2 && lead <= 0xdf)       continuations = 1;
        else if (lead == 0xe0)                  { continuations = 2; low = 0xa0; }
        else if (lead >= 0xe1 && lead <= 0xec)  continuations = 2;
        else if (lead == 0xed)                  { continuations = 2; high = 0x9f; } // no surrogates
        else if (lead >= 0xee && lead <= 0xef)  continuations = 2;
        else if (lead == 0xf0)                  { continuations = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  continuations = 3;
        else if (lead == 0xf4)                  { continuations = 3; high = 0x8f; } // at most U+10FFFF
        else                                    return false;

        // Keeps the reads below inside the buffer: with 2 bytes left and 2 continuations wanted, 2
        // <= 2 refuses.
        if (size - i <= (size_t) continuations)
            return false;

        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (int k = 2; k <= continuations; ++k)
            if ((bytes[i + (size_t) k] & 0xc0) != 0x80)
                return false;

        i += (size_t) continuations + 1;
    }

    return true;
}

} // namespace Plovis
