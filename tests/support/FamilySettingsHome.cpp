/*
 * Gives a test program a private HOME, set up on first use and removed at exit, and lets tests
 * wipe or read the settings kept beneath it.
 */
#include "support/FamilySettingsHome.h"

#include "family/WindowSettings.h"

#include <cstdlib>

namespace testsupport
{
namespace
{
struct TemporaryHome
{
    TemporaryHome()
        // A unique name: test programs run side by side and must not share a HOME.
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("quillox-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

juce::File getTestHome()
{
    static TemporaryHome home;
    return home.folder;
}

juce::File getFamilySettingsFolder()
{
    return getTestHome().getChildFile ("qevaudio");
}

void resetFamilySettings()
{
    // Asking for the folder also redirects HOME, so this has to run before getWindowSettings(),
    // which could otherwise open a file under the real HOME.
    getFamilySettingsFolder().deleteRecursively();

    auto& window = qev::getWindowSettings();
    window.clear();
    // Clearing marks the settings as changed; without this a later save would write a file back
    // into the emptied folder.
    window.setNeedsToBeSaved (false);
}

juce::String readStoredSetting (const juce::String& fileName, const juce::String& key)
{
    if (auto xml = juce::parseXMLIfTagMatches (getFamilySettingsFolder().getChildFile (fileName), "PROPERTIES"))
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return {};
}
} // namespace testsupport
