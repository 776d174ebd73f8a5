/*
 * Declares the plug-in's parameters and their choice lists. createParameterLayout builds the whole
 * set through small helpers, one per kind of parameter, which attach the functions that turn a
 * value into display text and typed text back into a value. Both directions have to agree, so
 * parameters with a curved display get a matching reader, while floats without a reader of their
 * own fall back to the leading number. Saved states and host automation depend on the ids, the
 * order of the choices and the ranges.
 */
#include "core/Parameters.h"

#include "core/SnappedBool.h"
#include "core/ValueTexts.h"
#include "engine/Settings.h"

namespace Plovis
{
namespace choiceLists
{
    // Built once per process and kept for its lifetime.
    const juce::StringArray& readOrders()    { static const juce::StringArray l { "Nearest first", "As typed" }; return l; }
    // The position of an entry is its value, so the order matters: a saved state holds the index,
    // and automation holds the index divided by the last one.
    const juce::StringArray& timings()       { static const juce::StringArray l { "Free", "Lock to beat", "Lock, play at once" }; return l; }
    const juce::StringArray& steps()         { static const juce::StringArray l { "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/64", "1/4", "1/2", "1 bar" }; return l; }
    const juce::StringArray& loopLengths()   { static const juce::StringArray l { "4", "8", "12", "16", "24", "32", "64", "Endless" }; return l; }
    const juce::StringArray& modWheelModes() { static const juce::StringArray l { "Off", "Scramble", "Mutate", "Scatter", "Tone", "Vibrato" }; return l; }
    // Must keep the order of chordShapes in the note input, which is indexed by this choice: entry
    // 4, Power, picks semitones 0, 7 and 12. Adding an entry even at the end shifts recorded
    // automation: Power is 4/6, or 0.667, which among eight entries rounds to index 5.
    const juce::StringArray& chords()        { static const juce::StringArray l { "Off", "Minor", "Major", "Sus", "Power", "Minor 7", "Major 7" }; return l; }
    const juce::StringArray& voices()        { static const juce::StringArray l { "Digital", "Glass", "Pluck", "Warm", "Soft", "Felt piano", "Music box", "Harp", "Hum", "Saw bass", "Metal bass" }; return l; }
    const juce::StringArray& padSounds()     { static const juce::StringArray l { "From the text", "Warm" }; return l; }
    const juce::StringArray& scales()        { static const juce::StringArray l { "Minor pentatonic", "Major pentatonic", "Minor", "Major", "Machine (5ths + octaves)", "One note", "Alien" }; return l; }
    const juce::StringArray& octaveRanges()  { static const juce::StringArray l { "None", "Up", "Up and down" }; return l; }
    const juce::StringArray& keyNames()      { static const juce::StringArray l { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" }; return l; }
    const juce::StringArray& keyScales()     { static const juce::StringArray l { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Harmonic minor", "Major pentatonic", "Minor pentatonic" }; return l; }
    const juce::StringArray& robots()        { static const juce::StringArray l { "Off", "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" }; return l; }
    const juce::StringArray& robotSays()     { static const juce::StringArray l { "Words", "Letters", "Babble" }; return l; }
    const juce::StringArray& robotTimings()  { static const juce::StringArray l { "On the beat", "Natural", "Sing", "Arp", "Sing early" }; return l; }
} // namespace choiceLists

namespace
{
    namespace vt = valueTexts;
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
    using FloatText = std::function<juce::String (float)>;
    using FloatReader = std::function<float (const juce::String&)>;

    // The 1 is the framework's version hint, which Audio Unit builds use to order parameters.
    juce::ParameterID idOf (const char* id) { return { id, 1 }; }

    /** The framework's leading-number reader, guarded so that typed "nan" or "inf" lands on the range start. */
    FloatReader leadingNumberFrom (float rangeStart)
    {
        return [rangeStart] (const juce::String& t) { return vt::leadingNumber (t, rangeStart); };
    }

    juce::AudioParameterFloatAttributes floatAttributes (FloatText toText, FloatReader fromText)
    {
        return juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([toText] (float v, int) { return toText (v); })
            .withValueFromStringFunction (std::move (fromText));
    }

    void addFloat (Layout& layout, const char* id, const char* name, float minimum, float maximum,
                   float defaultValue, float interval, FloatText toText, FloatReader fromText = {})
    {
        // With no reader given, the typed number is taken as the parameter's own value, which
        // suits only displays that print the value itself.
        if (! fromText)
            fromText = leadingNumberFrom (minimum);

        layout.add (std::make_unique<juce::AudioParameterFloat> (
            idOf (id), name, juce::NormalisableRange<float> (minimum, maximum, interval),
            defaultValue, floatAttributes (std::move (toText), std::move (fromText))));
    }

    /** A float with interval 1 and skew 1. */
    void addFloatParameter (Layout& layout, const char* id, const char* name, float minimum, float maximum,
                            float defaultValue, FloatText toText, FloatReader fromText = {})
    {
        addFloat (layout, id, name, minimum, maximum, defaultValue, 1.0f, std::move (toText), std::move (fromText));
    }

    void addChoiceParameter (Layout& layout, const char* id, const char* name,
                             const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
    }

    void addIntParameter (Layout& layout, const char* id, const char* name, int minimum, int maximum, int defaultValue,
                          std::function<juce::String (int)> toText,
                          std::function<int (const juce::String&)> fromText = {})
    {
        auto attributes = juce::AudioParameterIntAttributes()
                              .withStringFromValueFunction ([toText] (int v, int) { return toText (v); });
        // withValueFromStringFunction returns a changed copy, hence the assignment. Without a
        // reader the framework's integer parser is used, which gives 0 for text that has no
        // leading number.
        if (fromText)
            attributes = attributes.withValueFromStringFunction (std::move (fromText));

        layout.add (std::make_unique<juce::AudioParameterInt> (idOf (id), name, minimum, maximum, defaultValue, attributes));
    }

    /** Reads a curve's displayed value back; the display shows the curve's units divided by displayScale. */
    float curveFromText (const juce::String& text, const ExponentialCurve& curve, double displayScale, double hertzDivisor)
    {
        // Only the base is scaled: the factor comes out in front of an exponential, and the growth
        // stays the same. With a displayScale of 1000, a base of 200 would be passed as 0.2.
        return vt::curveFromText (text, curve.base / displayScale, curve.growth, hertzDivisor);
    }

    void addSwitch (Layout& layout, const char* id, const char* name, bool defaultState)
    {
        layout.add (qev::makeSnappedBool (id, name, defaultState));
    }

    // The four switches whose names never change.
    void addFollowTempo (Layout& l)   { addSwitch (l, "followTempo", "Follow Song", true); }
    void addStopOnRelease (Layout& l) { addSwitch (l, "stopOnRelease", "Stop on Key Up", true); }
    void addHold (Layout& l)          { addSwitch (l, "hold", "Hold", false); }
    void addKeyLock (Layout& l)       { addSwitch (l, "keyLock", "Lock to Key", false); }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace cl = choiceLists;
    // The order of the calls below is the order in which the processor's list receives the
    // parameters. HostProgramReport addresses parameters by index in a 64-bit mask, so one at
    // index 64 or above has no bit there.
    Layout layout;

    // The id is what a saved state is matched by, and the name is only shown; they can differ, as
    // with "spread", shown as Scatter.
    addChoiceParameter (layout, "order", "Read", cl::readOrders(), 0);
    addChoiceParameter (layout, "timing", "Timing", cl::timings(), 1);
    addFollowTempo (layout);
    addStopOnRelease (layout);
    addFloatParameter (layout, "tempo", "Tempo", 60.0f, 180.0f, 120.0f, vt::bpmText);
    // Defaults of choices are indices counted from 0: 2 is 1/16 here, and 3 is 16 for the loop
    // length below.
    addChoiceParameter (layout, "step", "Speed", cl::steps(), 2);
    addChoiceParameter (layout, "length", "Loop", cl::loopLengths(), 3);
    addFloatParameter (layout, "spread", "Scatter", 0.0f, 100.0f, 0.0f, vt::percentText);
    addHold (layout);
    addChoiceParameter (layout, "modWheel", "Mod Wheel", cl::modWheelModes(), 1);
    addChoiceParameter (layout, "chord", "Chord", cl::chords(), 0);
    // At the default of 100, startNote passes the played velocity through unchanged.
    addFloatParameter (layout, "velocity", "Velocity", 0.0f, 100.0f, 100.0f, vt::percentText);
    addIntParameter (layout, "xor", "Flip", 0, 255, 0, vt::offOrNumberText);
    addIntParameter (layout, "rotate", "Shift", 0, 7, 0, vt::offOrNumberText);
    addFloatParameter (layout, "drift", "Mutate", 0.0f, 100.0f, 0.0f, vt::percentText);
    addChoiceParameter (layout, "voice", "Voice", cl::voices(), 0);
    addChoiceParameter (layout, "padSound", "Pad Sound", cl::padSounds(), 0);
    addFloatParameter (layout, "pad", "Pad", 0.0f, 100.0f, 0.0f, vt::percentText);
    addChoiceParameter (layout, "scale", "Scale", cl::scales(), 0);
    addChoiceParameter (layout, "range", "Octaves", cl::octaveRanges(), 1);
    // The stored value is a position from 0 to 100 while the text shows the curve's result, so the
    // leading-number reader would take the displayed figure for a position. The scale of 1.0
    // leaves the base as it is.
    addFloatParameter (layout, "decay", "Decay", 0.0f, 100.0f, 50.0f, vt::decayFactorText,
                       [] (const juce::String& t) { return curveFromText (t, decayFactorCurve, 1.0, 0.0); });
    addIntParameter (layout, "bits", "Bits", 2, 16, 16, vt::bitsText, vt::bitsFromText);
    addFloatParameter (layout, "drive", "Drive", 0.0f, 100.0f, 0.0f, vt::percentText);
    // The text shows the curve divided by 1000, so the reader must divide its base by the same
    // amount.
    addFloatParameter (layout, "tone", "Tone", 0.0f, 100.0f, 80.0f, vt::toneText,
                       [] (const juce::String& t) { return curveFromText (t, toneCutoffCurve, 1000.0, 1000.0); });
    addFloatParameter (layout, "width", "Width", 0.0f, 100.0f, 70.0f, vt::integerText);
    addFloatParameter (layout, "space", "Reverb", 0.0f, 100.0f, 0.0f, vt::percentText);
    addFloatParameter (layout, "size", "Reverb Size", 0.0f, 100.0f, 60.0f, vt::reverbTimeText,
                       [] (const juce::String& t) { return curveFromText (t, reverbTimeCurve, 1.0, 0.0); });
    addFloatParameter (layout, "shimmer", "Reverb Shimmer", 0.0f, 100.0f, 0.0f, vt::percentText);
    addFloatParameter (layout, "echo", "Echo", 0.0f, 85.0f, 30.0f, vt::percentText);
    // Calls addFloat directly for steps of 0.1. The default of 0 sits at 24/30 of the range, so a
    // host sees it as 0.8.
    addFloat (layout, "output", "Output", -24.0f, 6.0f, 0.0f, 0.1f, vt::decibelText);
    addKeyLock (layout);
    // Key and Key Scale affect getChordNotes only while Lock to Key is on and a chord is chosen.
    addChoiceParameter (layout, "keyRoot", "Key", cl::keyNames(), 0);
    addChoiceParameter (layout, "keyMode", "Key Scale", cl::keyScales(), 0);
    addChoiceParameter (layout, "robot", "Robot", cl::robots(), 0);
    addChoiceParameter (layout, "robotSays", "Robot Says", cl::robotSays(), 0);
    addChoiceParameter (layout, "robotTiming", "Robot Timing", cl::robotTimings(), 0);
    addFloatParameter (layout, "robotLevel", "Robot Level", 0.0f, 100.0f, 80.0f, vt::integerText);
    addSwitch (layout, "autoVibrato", "Auto Vibrato", true);
    addFloatParameter (layout, "robotLilt", "Intonation", 0.0f, 100.0f, 25.0f, vt::percentText);
    addSwitch (layout, "readOn", "Read On", false);
    addFloat (layout, "eqLow", "Low", -12.0f, 12.0f, 0.0f, 0.1f, vt::eqText);
    // Runs one way from 0, so its default is the bottom of the range, while Low and Bright rest in
    // the middle.
    addFloat (layout, "eqMud", "Mud", 0.0f, 12.0f, 0.0f, 0.1f, vt::mudText, vt::mudFromText);
    addFloat (layout, "eqAir", "Bright", -12.0f, 12.0f, 0.0f, 0.1f, vt::eqText);
    // The three mix levels share one range, where the default of 0 is at 30/36, about 0.83, for
    // the host.
    addFloat (layout, "mixLetters", "Mix Letters", -30.0f, 6.0f, 0.0f, 0.1f, vt::mixText, vt::mixFromText);
    addFloat (layout, "mixNumbers", "Mix Numbers", -30.0f, 6.0f, 0.0f, 0.1f, vt::mixText, vt::mixFromText);
    addFloat (layout, "mixSymbols", "Mix Symbols", -30.0f, 6.0f, 0.0f, 0.1f, vt::mixText, vt::mixFromText);

    return layout;
}

} // namespace Plovis
