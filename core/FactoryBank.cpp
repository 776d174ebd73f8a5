/*
 * Turns the rows of the factory table into presets of plain parameter values and applies them to
 * the parameter tree. The table is parsed once, and callers get copies, with or without the texts.
 * A bank compares and writes in normalised 0 to 1 values, converting each plain value through its
 * parameter's own range. The current program lives in the state tree rather than in the bank, so
 * restoring the tree also restores the selection.
 */
#include "core/FactoryBank.h"

#include "core/FactoryPresetTable.h"
#include "core/PresetRecord.h"

#include <cmath>

namespace Plovis
{
namespace
{
    constexpr const char* defaultProgramName = "Default";
    // In normalised units: on a linear 0 to 100 range this is 0.0001. It is far finer than the
    // threshold below, so apply still writes differences that isFactoryPresetChanged ignores.
    constexpr float changeThreshold = 0.000001f;

    // A program counts as changed only past a step a listener could hear.
    constexpr float changedThreshold = 0.001f;

    // The step choice an unknown step name falls back to: "1/16", the step the engine plays for it.
    constexpr int fallbackStepIndex = 2;

    // Returns the first match, or null when the entry doesn't set the parameter. The pointer
    // refers into the entry and lasts only while its values stay unmodified.
    const std::pair<juce::String, float>* findValue (const FactoryEntry& entry, const juce::String& id)
    {
        for (const auto& value : entry.values)
            if (value.first == id)
                return &value;

        return nullptr;
    }
} // namespace

FactoryPreset buildFactoryPreset (const FactoryPresetRow& row)
{
    const auto record = PresetRecord::parse (row.settings);
    const auto s = record.toSettings();

    FactoryPreset preset;
    preset.name = row.name;
    preset.category = row.category;
    preset.text = row.text;

    const int step = PresetRecord::stepIndexFor (record.step);
    // The flags are ranked, so a row with several set gets the highest: arp and sing together give
    // 3, natural alone 1, none 0.
    const int robotTiming = s.robotArp ? 3 : (s.robotSing ? 2 : (s.robotNatural ? 1 : 0));

    // Plain values, not normalised ones. A followed parameter missing from this list goes to its
    // default when the program is applied, rather than keeping its previous value.
    preset.values = {
        { "order", s.typedOrder ? 1.0f : 0.0f },
        { "tempo", (float) record.tempo },
        { "step", (float) (step >= 0 ? step : fallbackStepIndex) },
        { "length", (float) record.len },
        { "spread", (float) record.spread },
        { "xor", (float) record.xorValue },
        { "rotate", (float) record.rot },
        { "drift", (float) record.drift },
        { "voice", (float) s.voice },
        { "padSound", s.padWarm ? 1.0f : 0.0f },
        { "pad", (float) record.pad },
        { "scale", (float) s.scale },
        { "range", (float) record.range },
        { "decay", (float) record.decay },
        { "bits", (float) record.bits },
        { "drive", (float) record.drive },
        { "tone", (float) record.tone },
        { "width", (float) record.width },
        { "space", (float) record.space },
        { "size", (float) record.size },
        { "shimmer", (float) record.shimmer },
        { "echo", (float) record.echo },
        { "robot", (float) s.robot },
        { "robotSays", (float) s.robotSays },
        { "robotTiming", (float) robotTiming },
        { "robotLevel", (float) record.robotLevel },
        { "eqLow", (float) record.low },
        { "eqMud", (float) record.mud },
        { "eqAir", (float) record.air },
    };

    return preset;
}

namespace
{
    // Parsed from the table once per process (thread-safely, on the first constructing thread)
    // and only read after; every processor takes a copy.
    const std::vector<FactoryPreset>& parsedFactoryPresets()
    {
        static const auto presets = []
        {
            std::vector<FactoryPreset> parsed;
            const auto& table = getFactoryPresetTable();
            parsed.reserve (table.size());

            for (const auto& row : table)
                parsed.push_back (buildFactoryPreset (row));

            return parsed;
        }();

        return presets;
    }
} // namespace

std::vector<FactoryPreset> buildFactoryPresets()
{
    return parsedFactoryPresets();
}

std::vector<FactoryEntry> buildFactoryEntries()
{
    const auto& presets = parsedFactoryPresets();
    // Building entries from presets copies only the base part, which is what drops the texts.
    return { presets.begin(), presets.end() };
}

//==============================================================================
FactoryBank::FactoryBank (juce::AudioProcessorValueTreeState& parameterTree, std::vector<FactoryEntry> factoryEntries)
    : entries (std::move (factoryEntries)), apvts (parameterTree)
{
}

int FactoryBank::clampProgram (int program) const noexcept
{
    // Program 0 takes no entry, so the upper limit is the entry count itself: with 10 entries, 12
    // becomes 10 and -1 becomes 0.
    return program < 0 ? 0 : juce::jmin (program, (int) entries.size());
}

juce::String FactoryBank::getName (int program) const
{
    // Unlike clampProgram, a number past the end gives the default name here, not the last
    // entry's, so callers wanting the nearest program clamp first.
    if (program >= 1 && program <= (int) entries.size())
        return entries[(size_t) program - 1].name;

    return defaultProgramName;
}

int FactoryBank::getCurrentIndex() const
{
    const int index = clampProgram ((int) apvts.state.getProperty ("preset", 0));
    const auto storedName = apvts.state.getProperty ("presetName").toString();

    // Checking the stored number first keeps it when two programs share a name. The search below
    // finds a program that has moved, say from 3 to 5, and a name no longer in the bank falls back
    // to the clamped number.
    if (storedName.isEmpty() || storedName == getName (index))
        return index;

    for (int program = 0; program < getNumPrograms(); ++program)
        if (getName (program) == storedName)
            return program;

    return index;
}

bool FactoryBank::isFollowed (const juce::String& parameterId) const
{
    // An empty filter skips nothing. Both apply and isFactoryPresetChanged ask here, so a skipped
    // parameter is neither written nor counted as a change.
    return ! skipIds.contains (parameterId) && ! (filter && filter (parameterId));
}

float FactoryBank::getTargetValue (const juce::RangedAudioParameter& parameter, int program) const
{
    if (program >= 1 && program <= (int) entries.size())
    {
        if (const auto* value = findValue (entries[(size_t) program - 1], parameter.getParameterID()))
        {
            const auto& range = parameter.getNormalisableRange();
            // Snapping first limits the table's value to the range and its steps, so the target is
            // one the parameter can really hold; otherwise a program could count as changed right
            // after being applied.
            return range.convertTo0to1 (range.snapToLegalValue (value->second));
        }
    }

    return parameter.getDefaultValue();
}

bool FactoryBank::isFactoryPresetChanged() const
{
    const int program = getCurrentIndex();

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (isFollowed (ranged->getParameterID())
                && std::abs (ranged->getValue() - getTargetValue (*ranged, program)) > changedThreshold)
                return true;

    return false;
}

void FactoryBank::select (int program)
{
    apply (program, true, {});
}

void FactoryBank::selectForHost (int program, const std::function<void (int parameterIndex)>& changed)
{
    apply (program, false, changed);
}

void FactoryBank::apply (int program, bool asGestures, const std::function<void (int parameterIndex)>& changed)
{
    const int index = clampProgram (program);

    for (auto* parameter : apvts.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! isFollowed (ranged->getParameterID()))
            continue;

        const float target = getTargetValue (*ranged, index);

        // Parameters already at their target cause no gesture, host notification or callback.
        if (std::abs (ranged->getValue() - target) <= changeThreshold)
            continue;

        if (asGestures)
            ranged->beginChangeGesture();

        ranged->setValueNotifyingHost (target);

        if (asGestures)
            ranged->endChangeGesture();

        // Called after the value is set, and only for parameters written; select passes an empty
        // function.
        if (changed)
            changed (ranged->getParameterIndex());
    }

    // Recorded even when no parameter moved. Until this point getCurrentIndex still gives the
    // previous program, so code called from the loop above sees the old selection.
    apvts.state.setProperty ("preset", index, nullptr);
    apvts.state.setProperty ("presetName", getName (index), nullptr);
}

} // namespace Plovis
