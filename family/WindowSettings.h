#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qev
{
/*  "Window.settings": each editor window's zoom ("zoom." + window name) and small
    per-window text choices (key + "." + name). One process-wide file object, created
    at first use and never destroyed; every read and write looks at the file again,
    since other processes of the family write it too. Message thread only.
*/
juce::PropertiesFile& getWindowSettings();

juce::String makeWindowSettingKey (const juce::String& key, const juce::String& name);

/** The stored zoom of a window, or the default when none is stored or what is stored
    is not a finite positive number. */
double getStoredZoom (const juce::String& windowName, double defaultScale);

/** Writes the scale as given (callers round it) when it differs from the stored one. */
void storeZoom (const juce::String& windowName, double scale);

juce::String getWindowSetting (const juce::String& key, const juce::String& name, const juce::String& defaultValue);

/** Writes the text when it differs, case-sensitively, from the stored one. */
void setWindowSetting (const juce::String& key, const juce::String& name, const juce::String& value);
} // namespace qev
