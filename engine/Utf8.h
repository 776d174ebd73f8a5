#pragma once

#include <string>
#include <string_view>

namespace Plovis
{

/** Decodes UTF-8 bytes for the field, forgivingly: every byte ends up somewhere.

    Well-formed sequences give their code point (overlong forms and surrogates are taken as they
    come). A lead byte whose sequence is cut off by the end of the input gives its own payload bits
    and consumes only itself. A lead byte followed by a byte that is not a continuation byte, and any
    byte that cannot start a sequence, stands for itself (so Latin-1 text reads as Latin-1) and
    never swallows what follows. Pure; any thread.
*/
std::u32string utf8ToCodePoints (std::string_view bytes);

} // namespace Plovis
