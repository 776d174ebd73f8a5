#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace PlovisUI
{
/*  The slim vertical bar beside the keys that stands in for a hardware mod wheel:
    dragging sets the processor's mod-wheel value (0 at the bottom, 1 at the top) and the
    bar shows that value, wherever it came from, at the next refresh. It keeps no value of
    its own beyond the one drawn. Message thread only.
*/
class WheelBar : public juce::Component
{
public:
    WheelBar();

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    juce::Colour barColour { 0xff72e0a4 };

    /** Reads getValue; repaints when it moved by more than 0.002. */
    void refresh();

    /** Sets the value from a point in the bar: 1 at 3 pixels from the top, 0 at 3 from the bottom. */
    void setFromMouse (juce::Point<float> position);

    float getShownValue() const noexcept { return shownValue; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    float shownValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelBar)
};
} // namespace PlovisUI
