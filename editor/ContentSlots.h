#pragma once


#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace PlovisUI
{
/*  Stand-ins for the content panel's widgets that are not built yet. Each holds the
    members the panel wires and the refresh reads, under the names the finished widget
    will have, so that a widget can replace its slot without touching the panel's code.
    They draw little or nothing. Message thread only.
*/

/** Sets the two properties the help strip reads for a component. */
void setHelp (juce::Component& component, const juce::String& name, const juce::String& description);

//==============================================================================
class KeyStripSlot : public juce::Component
{
public:
    std::array<bool, 88> litKeys {};
    std::function<bool (int)> isNoteSounding;
};

/** Font, fit, mix and restart buttons. */
class ButtonSlot : public juce::Component
{
public:
    explicit ButtonSlot (const juce::String& name) : juce::Component (name) {}

    std::function<void()> onClick, onChange, onFit;
    std::function<int()> getMode;
    std::function<void (int)> setMode;
    bool quiet = false;
};

/** The two parameter switches and the keep-text switch. */
class SwitchSlot : public juce::Component
{
public:
    explicit SwitchSlot (const juce::String& name) : juce::Component (name) {}

    void refresh() {}

    std::function<bool()> getState;
    std::function<void (bool)> setState;
};

class WheelBarSlot : public juce::Component
{
public:
    void refresh() {}

    juce::Colour barColour;
    std::function<float()> getValue;
    std::function<void (float)> setValue;
};

//==============================================================================
/** A parameter row or knob; a parameter id the tree does not know leaves it without one. */
class ParameterSlot : public juce::Component
{
public:
    ParameterSlot (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title);

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    juce::String getParameterId() const { return parameterId; }

    bool dimmed = false;

protected:
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String parameterId;
};

class RowSlot : public ParameterSlot
{
public:
    using ParameterSlot::ParameterSlot;

    bool isChoice() const noexcept;
    bool isBoxed() const noexcept { return boxed; }
    void setBoxed (bool shouldBeBoxed) { boxed = shouldBeBoxed; }

    /** The width of the widest choice text in the font; 0 for a row without choices. */
    int measureValueWidth (const juce::Font& font) const;

    std::vector<int> choiceOrder;
    int minValueWidth = 0;

private:
    bool boxed = false;
};

class KnobSlot : public ParameterSlot
{
public:
    KnobSlot (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
              juce::Colour accentColour, bool accented);

    juce::Colour accentColour;
    bool accented = false;
    bool bipolar = false;
};
} // namespace PlovisUI
