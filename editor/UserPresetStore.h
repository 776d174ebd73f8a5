#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PlovisProcessor;

/*  The user's own presets: one XML file per preset, "<name>.quilloxpreset", in a folder that
    every form of the instrument shares, holding the processor's state tree without "userPreset"
    and "keepText". Free functions over that folder and the processor; message thread only.
*/
namespace PlovisUI
{
constexpr const char* userPresetExtension = ".quilloxpreset";

/** The most presets a list holds: the presets menu numbers them inside a fixed block. */
constexpr int maxListedUserPresets = 10000;

/** "Orvalle/QUILLOX/Presets" in the user's application-data folder; it need not exist. */
juce::File getUserPresetsFolder();

/** The presets folder under an application-data folder; none when that folder is unknown, so
    that nothing is ever written at the root of the file system. */
juce::File getUserPresetsFolderIn (const juce::File& applicationData);

/** The name a preset is stored under: illegal file-name characters dropped, then trimmed, so
    that the stored name lists as itself. Empty when nothing of the name is left. */
juce::String makeLegalPresetName (const juce::String& name);

/** Where a preset of this name is saved; none when its legal name is empty. */
juce::File getUserPresetFile (const juce::String& name);

/** The existing file in the presets folder that lists exactly as this name; none otherwise.
    Loading and deleting use it, so they reach the very file the list showed. */
juce::File findUserPresetFile (const juce::String& name);

/** The file a name loads from: the listed file of exactly that name, else where a preset of
    that name is saved. */
juce::File locateUserPresetFile (const juce::String& name);

/** The name a preset file lists as: its file name up to the last ".". */
juce::String getPresetNameOfFile (const juce::File& file);

/** The presets in the folder, in natural order ignoring case (Pad 2 before Pad 10), at most
    maxListedUserPresets of them. */
juce::StringArray listUserPresets();

/** The current user preset ("userPreset"), empty when none. */
juce::String getUserPresetName (const PlovisProcessor& processor);

/** Writes the current state as the preset name and makes it current; false, with nothing
    changed, when it cannot be written. */
bool saveUserPreset (const juce::String& name, PlovisProcessor& processor);

/** Applies a preset file's parameters (all but the output level) and text; false, with nothing
    changed, when the file is missing or not XML. */
bool applyUserPresetFile (const juce::File& file, PlovisProcessor& processor);

/** Applies the preset of that name and makes it current under its file's name. */
bool loadUserPreset (const juce::String& name, PlovisProcessor& processor);

/** A parameter's normalised value in a preset tree; its default when the tree lacks it or holds
    no finite number for it. */
float getPresetParameterValue (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter);

/** Whether the processor's sound (all but the output level) or text differs from a preset tree. */
bool isUserPresetChanged (const juce::ValueTree& tree, PlovisProcessor& processor);

/** A preset file as a tree; invalid when it is missing or not XML. */
juce::ValueTree readUserPresetFile (const juce::File& file);

/** The state tree a preset file's bytes hold; invalid when they are not a well-formed XML preset. */
juce::ValueTree parseUserPreset (const juce::MemoryBlock& bytes);

/** Applies a preset's tree and makes it the current preset under the given name. */
bool applyUserPreset (const juce::ValueTree& tree, const juce::String& name, PlovisProcessor& processor);
} // namespace PlovisUI
