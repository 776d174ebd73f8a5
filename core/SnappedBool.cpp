/*
 * Implements an on/off parameter that stores one atomic bool and shows it to the host as exactly 0
 * or 1. Values coming in through setValue are snapped at 0.5, and text conversion uses the
 * functions from the attributes when given, or else built-in English words.
 */
#include "core/SnappedBool.h"

namespace qev
{

SnappedBool::SnappedBool (const juce::ParameterID& parameterID,
                          const juce::String& parameterName,
                          bool defaultStateIn,
                          const juce::AudioParameterBoolAttributes& attributes)
    : RangedAudioParameter (parameterID, parameterName, attributes.getAudioProcessorParameterWithIDAttributes()),
      value (defaultStateIn),
      defaultState (defaultStateIn),
      stringFromBool (attributes.getStringFromValueFunction()),
      boolFromString (attributes.getValueFromStringFunction())
{
}

SnappedBool::~SnappedBool() = default;

float SnappedBool::getValue() const { return value.load() ? 1.0f : 0.0f; }

// 0.5 itself counts as on; a nan fails the comparison and gives off.
void SnappedBool::setValue (float newValue) { value.store (newValue >= 0.5f); }

float SnappedBool::getDefaultValue() const { return defaultState ? 1.0f : 0.0f; }

int SnappedBool::getNumSteps() const { return 2; }

bool SnappedBool::isDiscrete() const { return true; }

bool SnappedBool::isBoolean() const { return true; }

// Describes the value passed in, not the current state. maximumLength reaches only a custom
// function; the built-in words ignore it.
juce::String SnappedBool::getText (float normalisedValue, int maximumLength) const
{
    const bool on = normalisedValue >= 0.5f;

    if (stringFromBool)
        return stringFromBool (on, maximumLength);

    return on ? "On" : "Off";
}

float SnappedBool::getValueForText (const juce::String& text) const
{
    if (boolFromString)
        return boolFromString (text) ? 1.0f : 0.0f;

    // Any text with a non-zero leading integer is on, so "1" and "2" are on, while "0", "0.7" and
    // unknown words are off.
    const auto trimmed = text.trim();
    const bool on = text.getIntValue() != 0
                 || trimmed.equalsIgnoreCase ("on")
                 || trimmed.equalsIgnoreCase ("true")
                 || trimmed.equalsIgnoreCase ("yes");
    return on ? 1.0f : 0.0f;
}

const juce::NormalisableRange<float>& SnappedBool::getNormalisableRange() const { return range; }

std::unique_ptr<SnappedBool> makeSnappedBool (const juce::String& parameterID,
                                              const juce::String& name,
                                              bool defaultState)
{
    return std::make_unique<SnappedBool> (juce::ParameterID { parameterID, 1 }, name, defaultState);
}

} // namespace qev
