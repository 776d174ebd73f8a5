#include "core/PlovisProcessor.h"
#include "editor/UserPresetStore.h"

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

// Any bytes in a preset file, hand-edited or damaged: reading, comparing and applying it must never
// crash, and nothing it holds may leave the processor unable to save or render.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = new PlovisProcessor();
   #if QUILLOX_ASAN
    static const bool kept = (__lsan_ignore_object (juce), __lsan_ignore_object (processor), true);
    (void) kept;
   #endif

    const auto tree = PlovisUI::parseUserPreset (juce::MemoryBlock (data, size));

    if (tree.isValid())
    {
        (void) PlovisUI::isUserPresetChanged (tree, *processor);
        PlovisUI::applyUserPreset (tree, "fuzzed", *processor);
    }

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    return 0;
}
