/*
 * Pins the processor's parameter list to a table with one row per parameter. The first test walks
 * the processor's list and the table side by side by index, so a parameter that is added, dropped
 * or moved fails, and it checks identity, range, default and concrete class. The second test
 * compares the labels of the choice parameters word for word. A choice's value is an index into
 * its labels, so their order matters as much as their spelling.
 */
#include "core/PlovisProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Selects the parameter class a row must have, and with it the extra check: the number of labels
// for a choice, the step size for a float.
enum class Kind { choice, onOff, floatValue, intValue };

struct ParameterRow
{
    const char* id;
    const char* name;
    Kind kind;
    // These are plain values, not the 0 to 1 scale that hosts use. For a choice they are label
    // indices: "step" has default 2, which is its third label, "1/16".
    float minimum, maximum, defaultValue;
    // Number of labels, one more than maximum because indices start at 0: "step" runs from 0 to 8
    // and has 9. It is 0 for the other kinds, where it isn't read.
    int choices;
};

// Declaration order is the order hosts list the parameters in.
const ParameterRow rows[] = {
    { "order", "Read", Kind::choice, 0, 1, 0, 2 },
    { "timing", "Timing", Kind::choice, 0, 2, 1, 3 },
    { "followTempo", "Follow Song", Kind::onOff, 0, 1, 1, 0 },
    { "stopOnRelease", "Stop on Key Up", Kind::onOff, 0, 1, 1, 0 },
    { "tempo", "Tempo", Kind::floatValue, 60, 180, 120, 0 },
    { "step", "Speed", Kind::choice, 0, 8, 2, 9 },
    { "length", "Loop", Kind::choice, 0, 7, 3, 8 },
    { "spread", "Scatter", Kind::floatValue, 0, 100, 0, 0 },
    { "hold", "Hold", Kind::onOff, 0, 1, 0, 0 },
    { "modWheel", "Mod Wheel", Kind::choice, 0, 5, 1, 6 },
    { "chord", "Chord", Kind::choice, 0, 6, 0, 7 },
    { "velocity", "Velocity", Kind::floatValue, 0, 100, 100, 0 },
    { "xor", "Flip", Kind::intValue, 0, 255, 0, 0 },
    { "rotate", "Shift", Kind::intValue, 0, 7, 0, 0 },
    { "drift", "Mutate", Kind::floatValue, 0, 100, 0, 0 },
    { "voice", "Voice", Kind::choice, 0, 10, 0, 11 },
    { "padSound", "Pad Sound", Kind::choice, 0, 1, 0, 2 },
    { "pad", "Pad", Kind::floatValue, 0, 100, 0, 0 },
    { "scale", "Scale", Kind::choice, 0, 6, 0, 7 },
    { "range", "Octaves", Kind::choice, 0, 2, 1, 3 },
    { "decay", "Decay", Kind::floatValue, 0, 100, 50, 0 },
    { "bits", "Bits", Kind::intValue, 2, 16, 16, 0 },
    { "drive", "Drive", Kind::floatValue, 0, 100, 0, 0 },
    { "tone", "Tone", Kind::floatValue, 0, 100, 80, 0 },
    { "width", "Width", Kind::floatValue, 0, 100, 70, 0 },
    { "space", "Reverb", Kind::floatValue, 0, 100, 0, 0 },
    { "size", "Reverb Size", Kind::floatValue, 0, 100, 60, 0 },
    { "shimmer", "Reverb Shimmer", Kind::floatValue, 0, 100, 0, 0 },
    { "echo", "Echo", Kind::floatValue, 0, 85, 30, 0 },
    { "output", "Output", Kind::floatValue, -24, 6, 0, 0 },
    { "keyLock", "Lock to Key", Kind::onOff, 0, 1, 0, 0 },
    { "keyRoot", "Key", Kind::choice, 0, 11, 0, 12 },
    { "keyMode", "Key Scale", Kind::choice, 0, 8, 0, 9 },
    { "robot", "Robot", Kind::choice, 0, 6, 0, 7 },
    { "robotSays", "Robot Says", Kind::choice, 0, 2, 0, 3 },
    { "robotTiming", "Robot Timing", Kind::choice, 0, 4, 0, 5 },
    { "robotLevel", "Robot Level", Kind::floatValue, 0, 100, 80, 0 },
    { "autoVibrato", "Auto Vibrato", Kind::onOff, 0, 1, 1, 0 },
    { "robotLilt", "Intonation", Kind::floatValue, 0, 100, 25, 0 },
    { "readOn", "Read On", Kind::onOff, 0, 1, 0, 0 },
    { "eqLow", "Low", Kind::floatValue, -12, 12, 0, 0 },
    { "eqMud", "Mud", Kind::floatValue, 0, 12, 0, 0 },
    { "eqAir", "Bright", Kind::floatValue, -12, 12, 0, 0 },
    { "mixLetters", "Mix Letters", Kind::floatValue, -30, 6, 0, 0 },
    { "mixNumbers", "Mix Numbers", Kind::floatValue, -30, 6, 0, 0 },
    { "mixSymbols", "Mix Symbols", Kind::floatValue, -30, 6, 0, 0 },
};

// Gives the step size expected of a float parameter: 0.1 for the IDs listed, 1 for the rest. A new
// float with a finer step has to be added to the list, or it will be checked against 1.
float intervalOf (const char* id)
{
    // Wrapping one side in a juce::String compares the text; comparing two plain char pointers
    // would compare addresses.
    for (auto* fine : { "output", "eqLow", "eqMud", "eqAir", "mixLetters", "mixNumbers", "mixSymbols" })
        if (juce::String (fine) == id)
            return 0.1f;
    return 1.0f;
}
} // namespace

TEST (ParameterSet, DeclaresTheFortySixParametersInOrder)
{
    PlovisProcessor processor;
    const auto& parameters = processor.getParameters();
    // A mismatch must stop the test here, because the loop runs to the processor's count and would
    // read past the end of rows.
    ASSERT_EQ (parameters.size(), (int) std::size (rows));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        // The processor hands out base class pointers; the ID, the range and the conversion to
        // plain values need RangedAudioParameter.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), row.id);
        // 100 is the maximum length of the returned name, well above the longest in the table, so
        // nothing is cut off.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // Looking up the ID must lead to the very object found at this position, not to another
        // one with equal settings.
        EXPECT_EQ (processor.apvts.getParameter (row.id), ranged);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        // A skew of 1 means a linear scale, so the middle of the range lies at 0.5.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        // JUCE keeps the default on the 0 to 1 scale, so it is converted back first. Tempo's 120
        // in 60 to 180 is held as 0.5, output's 0 in -24 to 6 as 0.8.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);

        switch (row.kind)
        {
            case Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->choices.size(), row.choices);
                break;
            }
            case Kind::onOff:
                // A plain juce::AudioParameterBool would fail this: on/off parameters must be
                // qev::SnappedBool or derive from it.
                EXPECT_NE (dynamic_cast<qev::SnappedBool*> (ranged), nullptr);
                break;
            case Kind::floatValue:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                EXPECT_FLOAT_EQ (range.interval, intervalOf (row.id));
                break;
            case Kind::intValue:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr);
                break;
        }
    }
}

TEST (ParameterSet, ChoiceNamesAreTheSystemsOwn)
{
    PlovisProcessor processor;
    // Returns a copy of the labels. The ID must belong to a choice parameter, since the result of
    // the cast is used without a check.
    const auto choicesOf = [&] (const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id))->choices;
    };

    // Joining the labels checks their number, order and spelling in one comparison. The bar keeps
    // them apart where a label has a comma of its own, as "Lock, play at once" does.
    EXPECT_EQ (choicesOf ("timing").joinIntoString ("|"), "Free|Lock to beat|Lock, play at once");
    // The labels are not sorted by duration: "1/4" follows "1/64" at index 6. Sorting them would
    // change what each stored index means.
    EXPECT_EQ (choicesOf ("step").joinIntoString ("|"), "1/8|1/8 T|1/16|1/16 T|1/32|1/64|1/4|1/2|1 bar");
    EXPECT_EQ (choicesOf ("length").joinIntoString ("|"), "4|8|12|16|24|32|64|Endless");
    EXPECT_EQ (choicesOf ("voice").joinIntoString ("|"),
               "Digital|Glass|Pluck|Warm|Soft|Felt piano|Music box|Harp|Hum|Saw bass|Metal bass");
    EXPECT_EQ (choicesOf ("scale").joinIntoString ("|"),
               "Minor pentatonic|Major pentatonic|Minor|Major|Machine (5ths + octaves)|One note|Alien");
    EXPECT_EQ (choicesOf ("keyRoot").joinIntoString ("|"), "C|C#|D|Eb|E|F|F#|G|Ab|A|Bb|B");
    EXPECT_EQ (choicesOf ("keyMode").joinIntoString ("|"),
               "Major|Minor|Dorian|Phrygian|Lydian|Mixolydian|Harmonic minor|Major pentatonic|Minor pentatonic");
    EXPECT_EQ (choicesOf ("robot").joinIntoString ("|"), "Off|Doris|Bazza|Clive|Reginald|Little Kevin|Big Norman");
    EXPECT_EQ (choicesOf ("robotTiming").joinIntoString ("|"), "On the beat|Natural|Sing|Arp|Sing early");
    EXPECT_EQ (choicesOf ("modWheel").joinIntoString ("|"), "Off|Scramble|Mutate|Scatter|Tone|Vibrato");
    EXPECT_EQ (choicesOf ("chord").joinIntoString ("|"), "Off|Minor|Major|Sus|Power|Minor 7|Major 7");
    EXPECT_EQ (choicesOf ("order").joinIntoString ("|"), "Nearest first|As typed");
    EXPECT_EQ (choicesOf ("padSound").joinIntoString ("|"), "From the text|Warm");
    EXPECT_EQ (choicesOf ("range").joinIntoString ("|"), "None|Up|Up and down");
    EXPECT_EQ (choicesOf ("robotSays").joinIntoString ("|"), "Words|Letters|Babble");
}
