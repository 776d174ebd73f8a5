#pragma once

#include <cstddef>

namespace Plovis
{

/** True when the bytes are well-formed UTF-8: no stray continuation bytes, no overlong forms,
    no surrogates, nothing above U+10FFFF and no sequence cut short.

    Text from outside (a host's state, a preset file) is checked with this before it becomes a
    juce::String, whose own functions assume well-formed data.
*/
bool isWellFormedUtf8 (const char* data, size_t size) noexcept;

} // namespace Plovis
