#pragma once

#include "support/FamilySettingsHome.h"

namespace testsupport
{
/** Where the user presets live under the test HOME, written out independently of the code. */
inline juce::File getUserPresetsFolderUnderTestHome()
{
    return getTestHome().getChildFile (".config/Orvalle/QUILLOX/Presets");
}

/** Removes every user preset, and anything standing where their folders belong. */
inline void resetUserPresets()
{
    const auto maker = getTestHome().getChildFile (".config/Orvalle");
    maker.deleteRecursively();
    maker.deleteFile();
}
} // namespace testsupport
