#include "core/PlovisProcessor.h"
#include "editor/UserPresetStore.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

// Any bytes in a preset file, hand-edited or damaged: reading, comparing and applying it must never
// crash, and nothing it holds may leave the processor unable to save or render.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* juce = quilloxfuzz::keptForTheProcess (new juce::ScopedJuceInitialiser_GUI());
    static auto* processor = quilloxfuzz::keptForTheProcess (new PlovisProcessor());
    (void) juce;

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
