#include "family/WindowSettings.h"

#include "family/FamilySettingsFile.h"

#include <cmath>

namespace qev
{
namespace
{
juce::String zoomKey (const juce::String& windowName)
{
    return "zoom." + windowName;
}
} // namespace

juce::PropertiesFile& getWindowSettings()
{
    // Deliberately leaked: a PropertiesFile is a Timer, which must not outlive the
    // message manager at process exit.
    static auto* file = new juce::PropertiesFile (makeFamilySettingsOptions ("Window"));
    return *file;
}

juce::String makeWindowSettingKey (const juce::String& key, const juce::String& name)
{
    return key + "." + name;
}

double getStoredZoom (const juce::String& windowName, double defaultScale)
{
    auto& file = getWindowSettings();
    reloadFromDisk (file);

    const auto key = zoomKey (windowName);

    if (! file.containsKey (key))
        return defaultScale;

    // A damaged entry ("nan", "0", text) would open the window at no size at all.
    const auto stored = file.getDoubleValue (key, defaultScale);
    return std::isfinite (stored) && stored > 0.0 ? stored : defaultScale;
}

void storeZoom (const juce::String& windowName, double scale)
{
    if (approxEqual (getStoredZoom (windowName, -1.0), scale))
        return;

    writeSetting (getWindowSettings(), zoomKey (windowName), scale);
}

juce::String getWindowSetting (const juce::String& key, const juce::String& name, const juce::String& defaultValue)
{
    auto& file = getWindowSettings();
    reloadFromDisk (file);
    return file.getValue (makeWindowSettingKey (key, name), defaultValue);
}

void setWindowSetting (const juce::String& key, const juce::String& name, const juce::String& value)
{
    if (getWindowSetting (key, name, {}) == value)
        return;

    writeSetting (getWindowSettings(), makeWindowSettingKey (key, name), value);
}
} // namespace qev
