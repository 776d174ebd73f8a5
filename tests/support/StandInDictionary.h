#pragma once

#include <string_view>

namespace Plovis::testing
{

/** A few dozen real entries in the CMU line format: the default text's words and common ones. */
extern const std::string_view standInDictionaryText;

/** Fills the process-wide dictionary with the stand-in instead of the embedded file. Call it
    before the first processor is built; once the dictionary is loaded it changes nothing.
*/
void useStandInDictionary();

} // namespace Plovis::testing
