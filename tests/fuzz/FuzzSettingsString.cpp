#include "core/PresetRecord.h"
#include "core/Utf8Check.h"

#include <cstddef>
#include <cstdint>

// Any settings string: parsing and conversion to the engine's record must never crash.
// Only the program's own strings are parsed, and they are valid UTF-8, so other bytes are skipped.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! Plovis::isWellFormedUtf8 (reinterpret_cast<const char*> (data), size))
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    const auto settings = Plovis::PresetRecord::parse (text).toSettings();
    return settings.bits == 12345 ? 1 : 0;
}
