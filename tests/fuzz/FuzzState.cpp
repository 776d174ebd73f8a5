#include "FuzzSupport.h"
#include "core/PlovisProcessor.h"

#include <cstddef>
#include <cstdint>

// Any bytes a host hands back as our state: restore must never crash, and what it keeps must save
// and render.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept for the life of the process: the framework's shutdown order does not suit statics.
    static auto* juce = quilloxfuzz::keptForTheProcess (new juce::ScopedJuceInitialiser_GUI());
    static auto& processor = *quilloxfuzz::keptForTheProcess (new PlovisProcessor());
    (void) juce;

    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return 0;
}
