#include "editor/PlovisEditor.h"

#include "core/PlovisProcessor.h"

PlovisEditor::PlovisEditor (PlovisProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setSize (1100, 720);
}

void PlovisEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
