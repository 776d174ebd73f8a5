#pragma once

#include "editor/ParameterControl.h"

#include <functional>

namespace PlovisUI
{
/*  The small boxed buttons beside the text box and under the robot rows: a switch bound
    to an on/off parameter, the same switch bound to a getter and a setter, and a
    momentary button that runs an action when pressed. Message thread only.
*/

/** An on/off parameter as a boxed switch: Hold, Read On. */
class SwitchButton : public ParameterControl
{
public:
    SwitchButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
                  const juce::String& helpText = {});

    bool isOn() const { return getNormalisedValue() > 0.5f; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};

/** A switch over a value kept outside the parameters (Keep text); refresh() follows
    changes made elsewhere. */
class StateSwitch : public juce::Component
{
public:
    explicit StateSwitch (const juce::String& title, const juce::String& helpText = {});

    std::function<bool()> getState;
    std::function<void (bool)> setState;

    /** Reads getState and repaints when it changed. */
    void refresh();
    bool getShownState() const noexcept { return shownState; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    juce::String title;
    bool shownState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateSwitch)
};

/** A momentary button (Mix, Restart): runs onClick on the press. */
class PressButton : public juce::Component
{
public:
    explicit PressButton (const juce::String& title, const juce::String& helpText = {});

    std::function<void()> onClick;

    /** Drawn subdued, outline and all, until hovered. */
    bool quiet = false;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PressButton)
};
} // namespace PlovisUI
