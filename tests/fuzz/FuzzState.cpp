#include "core/PlovisProcessor.h"

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
 #define QUILLOX_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QUILLOX_ASAN 1
 #endif
#endif

#if QUILLOX_ASAN
 #include <sanitizer/lsan_interface.h>
#endif

namespace
{
    /** Marks an object the target keeps for the life of the process, so the leak checker passes it by. */
    template <typename T>
    T* keptForTheProcess (T* object)
    {
       #if QUILLOX_ASAN
        __lsan_ignore_object (object);
       #endif
        return object;
    }
} // namespace

// Any bytes a host hands back as our state: restore must never crash, and what it keeps must save
// and render.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept for the life of the process: the framework's shutdown order does not suit statics.
    static auto* juce = keptForTheProcess (new juce::ScopedJuceInitialiser_GUI());
    static auto& processor = *keptForTheProcess (new PlovisProcessor());
    (void) juce;

    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return 0;
}
