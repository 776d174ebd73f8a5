#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace editortest
{
/*  Listens to a processor the way a host does and counts change gestures: how many
    began and ended, and how deep they ever nested (a host sees nesting as a fault).
*/
struct GestureCounter : juce::AudioProcessorListener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        ++begins;
        deepest = juce::jmax (deepest, ++depth);
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
    {
        ++ends;
        --depth;
    }

    juce::AudioProcessor& processor;
    int begins = 0, ends = 0, depth = 0, deepest = 0;
};
} // namespace editortest
