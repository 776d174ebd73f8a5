/*
 * Sets up the shared settings files, writes single values to them and compares doubles. A write
 * reloads, changes one key and saves in the same call, so callers never flush.
 */
#include "family/FamilySettingsFile.h"

#include <cfloat>
#include <cmath>

namespace qev
{
juce::PropertiesFile::Options makeFamilySettingsOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = "settings";
    options.folderName = "qevaudio";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // This delay matters just for values set directly on the file, since writeSetting saves at
    // once.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

bool reloadFromDisk (juce::PropertiesFile& file)
{
    return file.reload();
}

void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value)
{
    // Another process may have written other keys since this file was loaded;
    // saving our stale copy would wipe them.
    reloadFromDisk (file);
    file.setValue (key, value);
    file.getFile().getParentDirectory().createDirectory();
    file.saveIfNeeded();
}

bool approxEqual (double a, double b) noexcept
{
    // Without this, infinity would match any finite number, because the tolerance below would be
    // infinite too. NaN equals nothing, itself included.
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    // The first test serves values near zero, where the relative tolerance vanishes. At 1000000
    // that tolerance is about 2.2e-10.
    return difference <= DBL_MIN || difference <= DBL_EPSILON * std::max (std::abs (a), std::abs (b));
}
} // namespace qev
