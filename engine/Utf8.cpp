#include "engine/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace Plovis
{

std::u32string utf8ToCodePoints (std::string_view bytes)
{
    std::u32string out;
    out.reserve (bytes.size());

    const size_t size = bytes.size();
    size_t i = 0;

    while (i < size)
    {
        const auto lead = (uint8_t) bytes[i];
        int following = 0;
        char32_t value = lead;

        if ((lead & 0xE0) == 0xC0)      { following = 1; value = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { following = 2; value = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { following = 3; value = lead & 0x07; }

        if (following == 0)
        {
            out.push_back (lead);   // ASCII, a stray continuation byte or 0xF8..0xFF
            ++i;
            continue;
        }

        // Look only at the bytes that exist; a non-continuation among them means the lead byte
        // was not UTF-8 at all.
        const size_t available = std::min ((size_t) following, size - i - 1);
        bool continuationsOnly = true;

        for (size_t k = 1; k <= available; ++k)
            if (((uint8_t) bytes[i + k] & 0xC0) != 0x80)
                continuationsOnly = false;

        if (! continuationsOnly)
        {
            out.push_back (lead);
            ++i;
        }
        else if (available < (size_t) following)
        {
            out.push_back (value);  // cut off by the end: the lead's payload alone
            ++i;
        }
        else
        {
            for (int k = 1; k <= following; ++k)
                value = (value << 6) | ((uint8_t) bytes[i + (size_t) k] & 0x3F);

            out.push_back (value);
            i += (size_t) following + 1;
        }
    }

    return out;
}

} // namespace Plovis
