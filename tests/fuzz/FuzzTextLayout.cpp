#include "core/DictionaryLoading.h"
#include "engine/Field.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes typed or pasted as the text: layout, reading orders and word analysis must never crash.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool dictionaryLoaded = [] { Plovis::loadPronouncingDictionaryOnce(); return true; }();
    static Plovis::Field field;
    (void) dictionaryLoaded;

    const auto laidOut = field.setText (std::string_view (reinterpret_cast<const char*> (data), size));
    return laidOut == nullptr ? 0 : 0;
}
