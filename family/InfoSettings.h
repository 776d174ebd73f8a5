#pragma once

#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace qev::detail
{
/*  The family-wide on/off switch of the help strips ("infoStrip" in Settings.settings).
    One live instance per process, shared by every strip; it polls the file once a
    second so that a switch flipped in another process reaches this one too.
    Message thread only; listeners are told asynchronously.
*/
class InfoSettings : public juce::ChangeBroadcaster,
                     private juce::Timer
{
public:
    static std::shared_ptr<InfoSettings> getShared();

    InfoSettings();
    ~InfoSettings() override;

    bool isEnabled() const noexcept { return enabled; }
    void setEnabled (bool shouldBeEnabled);
    void toggle() { setEnabled (! isEnabled()); }

    /** Looks at the file once; the timer calls this every second. */
    void pollFile() { timerCallback(); }

    juce::File getFile() const { return settingsFile->getFile(); }

private:
    void timerCallback() override;
    bool readSwitch() const;

    std::unique_ptr<juce::PropertiesFile> settingsFile;
    juce::int64 lastFileTime = 0;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoSettings)
};
} // namespace qev::detail
