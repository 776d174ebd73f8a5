#include "editor/UserPresetStore.h"

#include "core/PlovisProcessor.h"
#include "core/UntrustedXml.h"

#include <cmath>
#include <cstring>

namespace PlovisUI
{
namespace
{
    constexpr const char* outputParameterId = "output";
    constexpr float applyThreshold = 0.000001f;
    constexpr float changedThreshold = 0.001f;

    /** Calls visit for every ranged parameter a preset holds, in the processor's order; the
        output level belongs to the listener's set-up, not to the sound, so it is left out. */
    template <typename Visit>
    bool anyPresetParameter (PlovisProcessor& processor, Visit&& visit)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->getParameterID() != outputParameterId && visit (*ranged))
                    return true;

        return false;
    }
} // namespace

juce::File getUserPresetsFolderIn (const juce::File& applicationData)
{
    if (applicationData == juce::File())
        return {};

    return applicationData.getChildFile ("Orvalle").getChildFile ("QUILLOX").getChildFile ("Presets");
}

juce::File getUserPresetsFolder()
{
    return getUserPresetsFolderIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::String makeLegalPresetName (const juce::String& name)
{
    // Trimmed after legalising too, or "Pad #" would be stored as "Pad " and list as a name
    // that no longer finds its own file.
    return juce::File::createLegalFileName (name.trim()).trim();
}

juce::File getUserPresetFile (const juce::String& name)
{
    const auto folder = getUserPresetsFolder();
    const auto legalName = makeLegalPresetName (name);

    if (folder == juce::File() || legalName.isEmpty())
        return {};

    return folder.getChildFile (legalName + userPresetExtension);
}

juce::File findUserPresetFile (const juce::String& name)
{
    const auto folder = getUserPresetsFolder();

    if (folder == juce::File() || name.isEmpty())
        return {};

    const auto file = folder.getChildFile (name + userPresetExtension);

    // A name with separators or dot folders in it would reach past the folder.
    if (file.getParentDirectory() != folder || file.getFileName() != name + userPresetExtension
        || ! file.existsAsFile())
        return {};

    return file;
}

juce::File locateUserPresetFile (const juce::String& name)
{
    const auto listed = findUserPresetFile (name);
    return listed != juce::File() ? listed : getUserPresetFile (name);
}

juce::String getPresetNameOfFile (const juce::File& file)
{
    // Not File::getFileNameWithoutExtension, which keeps a leading dot: a file called only
    // ".quilloxpreset" must have the empty name, so that it is never listed.
    const auto fileName = file.getFileName();
    const auto lastDot = fileName.lastIndexOfChar ('.');
    return lastDot >= 0 ? fileName.substring (0, lastDot) : fileName;
}

juce::StringArray listUserPresets()
{
    juce::StringArray names;
    const auto folder = getUserPresetsFolder();

    if (folder == juce::File())
        return names;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + userPresetExtension))
    {
        // A file called only ".quilloxpreset" has no name to list, load or delete it by.
        const auto name = getPresetNameOfFile (file);
        if (name.isNotEmpty())
            names.add (name);
    }

    names.sortNatural();

    if (names.size() > maxListedUserPresets)
        names.removeRange (maxListedUserPresets, names.size() - maxListedUserPresets);

    return names;
}

juce::String getUserPresetName (const PlovisProcessor& processor)
{
    return processor.apvts.state.getProperty ("userPreset").toString();
}

bool saveUserPreset (const juce::String& name, PlovisProcessor& processor)
{
    const auto file = getUserPresetFile (name);

    if (file == juce::File() || file.getParentDirectory().createDirectory().failed())
        return false;

    auto state = processor.apvts.copyState();
    state.removeProperty ("userPreset", nullptr);
    state.removeProperty ("keepText", nullptr);

    // A state whose text was never typed holds none; the preset still keeps the text in use,
    // or it would neither bring it back nor match it.
    if (! state.hasProperty ("text"))
        state.setProperty ("text", processor.getText(), nullptr);

    // writeTo goes through a temporary file, so a failed write leaves an older preset whole.
    const auto xml = state.createXml();

    if (xml == nullptr || ! xml->writeTo (file))
        return false;

    processor.apvts.state.setProperty ("userPreset", getPresetNameOfFile (file), nullptr);
    return true;
}

juce::ValueTree parseUserPreset (const juce::MemoryBlock& bytes)
{
    auto* text = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();

    // A hand-edited file may start with a byte-order mark.
    if (size >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        size -= 3;
    }

    if (const auto xml = Plovis::parseUntrustedXml (text, size))
        return juce::ValueTree::fromXml (*xml);

    return {};
}

juce::ValueTree readUserPresetFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (file == juce::File() || ! file.loadFileAsData (bytes))
        return {};

    return parseUserPreset (bytes);
}

float getPresetParameterValue (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter)
{
    const auto stored = tree.getChildWithProperty ("id", parameter.getParameterID());

    if (stored.isValid())
    {
        const auto value = (double) stored.getProperty ("value");

        // A hand-edited "nan" or "inf" would otherwise slip past every comparison.
        if (std::isfinite (value))
        {
            const auto& range = parameter.getNormalisableRange();
            return range.convertTo0to1 (range.snapToLegalValue ((float) value));
        }
    }

    return parameter.getDefaultValue();
}

bool applyUserPresetFile (const juce::File& file, PlovisProcessor& processor)
{
    return applyUserPreset (readUserPresetFile (file), getPresetNameOfFile (file), processor);
}

bool applyUserPreset (const juce::ValueTree& tree, const juce::String& name, PlovisProcessor& processor)
{
    if (! tree.isValid())
        return false;

    processor.loadingState = true;

    anyPresetParameter (processor, [&tree] (juce::RangedAudioParameter& parameter)
    {
        const auto target = getPresetParameterValue (tree, parameter);

        if (std::abs (parameter.getValue() - target) > applyThreshold)
        {
            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost (target);
            parameter.endChangeGesture();
        }

        return false;
    });

    if (! processor.getKeepText() && tree.hasProperty ("text"))
        processor.setText (tree.getProperty ("text").toString());

    processor.apvts.state.setProperty ("userPreset", name, nullptr);
    processor.stateChanged = true;
    return true;
}

bool loadUserPreset (const juce::String& name, PlovisProcessor& processor)
{
    // The preset becomes current under its file's name, the one the list shows and Delete finds.
    return applyUserPresetFile (locateUserPresetFile (name), processor);
}

bool isUserPresetChanged (const juce::ValueTree& tree, PlovisProcessor& processor)
{
    const bool soundChanged = anyPresetParameter (processor, [&tree] (juce::RangedAudioParameter& parameter)
    {
        return std::abs (parameter.getValue() - getPresetParameterValue (tree, parameter)) > changedThreshold;
    });

    if (soundChanged)
        return true;

    if (processor.getKeepText())
        return false;

    return processor.getText() != tree.getProperty ("text", juce::String()).toString();
}
} // namespace PlovisUI
