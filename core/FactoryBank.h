#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>
#include <vector>

namespace Plovis
{

/** A factory program: its name, category and the plain values of the parameters it sets. */
struct FactoryEntry
{
    juce::String name;
    juce::String category;
    std::vector<std::pair<juce::String, float>> values;
};

/** A factory program together with the text it brings to the field. */
struct FactoryPreset : FactoryEntry
{
    juce::String text;
};

struct FactoryPresetRow;

/** The preset a row of the factory table describes. */
FactoryPreset buildFactoryPreset (const FactoryPresetRow& row);

/** One preset per row of the factory table, in table order. */
std::vector<FactoryPreset> buildFactoryPresets();

/** The same list without the texts. */
std::vector<FactoryEntry> buildFactoryEntries();

/** Answers the host's program questions and applies a factory program to the parameters.

    Program 0 is "Default" (every followed parameter at its default), program i is entry i - 1.
    The current program is kept in the state tree's "preset" and "presetName" properties.
    Message thread only.
*/
class FactoryBank
{
public:
    FactoryBank (juce::AudioProcessorValueTreeState& parameterTree, std::vector<FactoryEntry> factoryEntries);

    /** The entry's name for 1..entries, "Default" for 0 and any other number. */
    juce::String getName (int program) const;

    /** The program in the state tree; a stored name wins over a stored number. */
    int getCurrentIndex() const;

    /** Sets every followed parameter to the program's value (or its default) and records the program;
        each changed parameter is one gesture, as a choice the user makes. */
    void select (int program);

    /** The same for a program the host applies through its program parameter: no gestures, since
        the host made the change, and changed is told the index of each parameter set. */
    void selectForHost (int program, const std::function<void (int parameterIndex)>& changed);

    /** Whether a parameter that programs set differs from the current program's value for it
        (from the defaults for program 0). */
    bool isFactoryPresetChanged() const;

    /** The program number limited to 0..entries. */
    int clampProgram (int program) const noexcept;

    int getNumPrograms() const noexcept { return 1 + (int) entries.size(); }

    std::vector<FactoryEntry> entries;

    /** Parameters that programs never touch. */
    juce::StringArray skipIds;

    /** Optional: parameters it accepts are skipped as well. */
    std::function<bool (const juce::String&)> filter;

private:
    void apply (int program, bool asGestures, const std::function<void (int parameterIndex)>& changed);
    bool isFollowed (const juce::String& parameterId) const;
    float getTargetValue (const juce::RangedAudioParameter& parameter, int program) const;

    juce::AudioProcessorValueTreeState& apvts;
};

} // namespace Plovis
