#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace qev
{

/** An on/off host parameter whose normalised value snaps to 0 or 1.

    Hosts automate it from the audio thread and the editor and state restore set it from the
    message thread; the state is one atomic, so isOn() is safe to read anywhere.
*/
class SnappedBool : public juce::RangedAudioParameter
{
public:
    SnappedBool (const juce::ParameterID& parameterID,
                 const juce::String& parameterName,
                 bool defaultState,
                 const juce::AudioParameterBoolAttributes& attributes = {});

    ~SnappedBool() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    bool isOn() const noexcept { return value.load(); }

private:
    juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<bool> value;
    bool defaultState;
    std::function<juce::String (bool, int)> stringFromBool;
    std::function<bool (const juce::String&)> boolFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnappedBool)
};

std::unique_ptr<SnappedBool> makeSnappedBool (const juce::String& parameterID,
                                              const juce::String& name,
                                              bool defaultState);

} // namespace qev
