#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace testsupport
{
/*  Points HOME at a temporary folder for the whole test program (before any family
    settings file is opened, since the window settings are opened once per process),
    and empties the family settings folder and the window settings held in memory, so
    that each test starts as a first-time user. Message thread.
*/
juce::File getTestHome();

/** The family's settings folder under the test HOME ("qevaudio"). */
juce::File getFamilySettingsFolder();

/** Deletes the family's settings files and forgets the window settings in memory. */
void resetFamilySettings();

/** The value stored under a key in a family settings file, read from disk; empty when
    the file or key is missing. */
juce::String readStoredSetting (const juce::String& fileName, const juce::String& key);
} // namespace testsupport
