#pragma once

#include "engine/Settings.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Plovis
{

/** A factory preset's sound as its settings string writes it: names, percentages, decibels.

    Parsed from a string of "key=value" items separated by ";" and converted into the engine's
    Settings. Plain value type; used on the message thread while the factory bank is built.
*/
struct PresetRecord
{
    juce::String order { "Ripple" };
    juce::String timing { "Free" };
    bool stop = false;
    double tempo = 120.0;
    juce::String step { "1/16" };
    int32_t len = 3;
    double spread = 0.0;
    double xorValue = 0.0;
    double rot = 0.0;
    double drift = 0.0;
    juce::String voice { "Digital" };
    juce::String padTone { "Text" };
    double pad = 0.0;
    juce::String scale { "Minor pentatonic" };
    int32_t range = 1;
    double decay = 50.0;
    double bits = 16.0;
    double drive = 0.0;
    double tone = 80.0;
    double width = 70.0;
    double space = 0.0;
    double size = 60.0;
    double shimmer = 0.0;
    double echo = 30.0;
    bool keyLock = false;
    int32_t key = 0;
    juce::String keyMode { "Major" };
    juce::String robot { "Off" };
    juce::String says { "Words" };
    juce::String talk { "On the beat" };
    double robotLevel = 80.0;
    juce::String lead { "On" };
    double lilt = 25.0;
    double human = 100.0;
    double low = 0.0;
    double mud = 0.0;
    double air = 0.0;
    double letters = 0.0;
    double numbers = 0.0;
    double symbols = 0.0;

    /** The defaults, overwritten by every recognised pair of the string, in order. */
    static PresetRecord parse (const juce::String& settingsString);

    /** Stores value in the field of keyName; false (and nothing changed) for an unknown key. */
    bool applyPair (const juce::String& keyName, const juce::String& value);

    /** The engine settings this record describes. */
    Settings toSettings() const;

    /** Beats of one reading step for a step name as settings strings write it ("1/16T"). */
    static double stepBeatsFor (const juce::String& stepName);

    /** Position of a step name among the first six choices of the step parameter; -1 for none. */
    static int stepIndexFor (const juce::String& stepName);
};

} // namespace Plovis
