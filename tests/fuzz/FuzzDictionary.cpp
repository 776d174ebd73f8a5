/*
 * Feeds each fuzz input as one word through four dictionary lookups and drops the results, so only
 * a crash or a hang counts.
 */
#include "core/DictionaryLoading.h"
#include "speech/Dictionary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any word: every kind of lookup must finish quickly and never crash.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The static initialiser runs the load once, on the first input and before any lookup.
    static const bool dictionaryLoaded = [] { Plovis::loadPronouncingDictionaryOnce(); return true; }();
    (void) dictionaryLoaded;

    const std::string_view word (reinterpret_cast<const char*> (data), size);
    auto& dictionary = Plovis::Dictionary::instance();
    (void) dictionary.lookup (word, true);
    (void) dictionary.lookup (word, false);
    (void) dictionary.lookupElongated (word);
    (void) dictionary.lookupCompound (word, 0);
    return 0;
}
