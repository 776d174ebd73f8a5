#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PlovisProcessor;

/** The instrument's editor window. (Placeholder.) */
class PlovisEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlovisEditor (PlovisProcessor& processor);
    void paint (juce::Graphics& g) override;

private:
    PlovisProcessor& processor;
};
