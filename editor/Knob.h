#pragma once

#include "editor/ParameterControl.h"

namespace PlovisUI
{
/*  A rotary control with its title above and its value text below, or an ON/OFF box for
    an on/off parameter. Dragging up turns it up (200 pixels for the whole range, 1000
    with Shift); double-click resets it; the wheel steps it. Message thread only.
*/
class Knob : public ParameterControl
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
          const juce::String& helpText, juce::Colour accentColour);

    /** The value arc starts at the plain value 0 instead of the start of the sweep. */
    bool bipolar = false;
    juce::Colour accentColour;

    /** The value arc is drawn in accentColour. */
    bool accented = false;
    void setAccented (bool shouldBeAccented);

    bool isSwitch() const noexcept { return switchKind; }

    /** The size the title is drawn at: shrunk in half points to fit, never below 9. */
    float getTitleFontSize() const;
    float getValueFontSize() const noexcept { return getHeight() > 90 ? 13.5f : 12.5f; }

    /** The dial's centre and radius at the current size (radius 0 when there is no room). */
    juce::Point<float> getDialCentre() const noexcept;
    float getDialRadius() const noexcept;

    /** The angle of a normalised value, clockwise from straight up, in radians. */
    static float angleOf (float normalisedValue) noexcept { return normalisedValue * 4.712389f - 2.3561945f; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    int getTitleBand() const noexcept { return std::min (getHeight(), 14); }
    int getDialHeight() const noexcept;
    void paintDial (juce::Graphics& g, bool hovered);
    void paintTicks (juce::Graphics& g, juce::Point<float> centre, float radius);

    bool switchKind = false;
    float valueAtPress = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace PlovisUI
