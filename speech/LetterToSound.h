#pragma once

#include <string>
#include <string_view>

namespace Plovis
{

/** Rule-based pronunciation for a word the dictionary lacks: an ordered table of spelling
    patterns walked left to right. Returns tokens joined by single blanks ("" for "").
    Characters outside "a" to "z" say nothing. Runs in time linear in the word's length.
*/
std::string letterToSound (std::string_view word);

} // namespace Plovis
