#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The instrument's 46 host parameters. Their declaration order is the order hosts list them in,
    and their identifiers are the keys the state, the factory bank and the editor use.
*/
namespace Plovis
{
namespace choiceLists
{
    const juce::StringArray& readOrders();
    const juce::StringArray& timings();
    const juce::StringArray& steps();
    const juce::StringArray& loopLengths();
    const juce::StringArray& modWheelModes();
    const juce::StringArray& chords();
    const juce::StringArray& voices();
    const juce::StringArray& padSounds();
    const juce::StringArray& scales();
    const juce::StringArray& octaveRanges();
    const juce::StringArray& keyNames();
    const juce::StringArray& keyScales();
    const juce::StringArray& robots();
    const juce::StringArray& robotSays();
    const juce::StringArray& robotTimings();
} // namespace choiceLists

/** Index of "Sing early" among the robot timings. */
constexpr int robotTimingSingEarly = 4;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace Plovis
