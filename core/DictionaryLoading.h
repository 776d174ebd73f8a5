#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace Plovis
{

/** Fills the process-wide pronouncing dictionary from the embedded gzipped CMU file.
    Runs on the first call in the process only; a call on another thread meanwhile waits until
    the first has finished. A file that fails to inflate leaves what could be parsed.
*/
void loadPronouncingDictionaryOnce();

/** The same once-per-process step with a given dictionary text instead of the embedded file
    (a small stand-in, for tests): whichever of the two is called first fills the dictionary.
*/
void loadPronouncingDictionaryOnce (std::string_view dictionaryText);

/** The embedded dictionary file, unpacked; empty or cut short when it fails to inflate. */
juce::MemoryBlock unpackEmbeddedDictionary();

} // namespace Plovis
