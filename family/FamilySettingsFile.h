#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qev
{
/*  The two per-user settings files that every plug-in of the family shares, kept
    in the user's settings folder under "qevaudio": "Settings.settings" for the
    help switch and "Window.settings" for window sizes and small per-window choices.
    Message thread only.
*/
juce::PropertiesFile::Options makeFamilySettingsOptions (const juce::String& applicationName);

/*  Brings a settings file in step with what other processes wrote since we last
    looked. A file that cannot be parsed leaves the values in memory as they are.
    Returns false when the file exists but could not be read.
*/
bool reloadFromDisk (juce::PropertiesFile& file);

/*  The one way every writer stores a value: read the file again first so that the
    keys other processes wrote are kept, set the value, make sure the folder exists
    and save at once (nothing waits for the delayed save).
*/
void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value);

/*  True when two doubles are equal within rounding: for finite values a difference of at
    most the smallest normal double, or at most the larger magnitude times 2^-52;
    otherwise exact equality.
*/
bool approxEqual (double a, double b) noexcept;
} // namespace qev
