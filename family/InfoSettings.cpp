#include "family/InfoSettings.h"

#include "family/FamilySettingsFile.h"

namespace qev::detail
{
namespace
{
const juce::String switchKey { "infoStrip" };

// Time 0 stands for "could not be read" (a missing or inaccessible file).
juce::int64 fileTimeOf (const juce::File& file)
{
    return file.existsAsFile() ? file.getLastModificationTime().toMilliseconds() : 0;
}

// Linux reports modification times in whole seconds, so a second write within the
// same second as the one we last saw keeps its time. While the file is that fresh,
// it is read again even when its time looks unchanged.
bool mayHideAnotherWrite (juce::int64 fileTime)
{
    constexpr juce::int64 coarseTimeWindowMs = 3000;
    return fileTime != 0 && juce::Time::currentTimeMillis() - fileTime < coarseTimeWindowMs;
}
} // namespace

std::shared_ptr<InfoSettings> InfoSettings::getShared()
{
    struct Share
    {
        juce::SpinLock lock;
        std::weak_ptr<InfoSettings> live;
    };
    static Share share;

    const juce::SpinLock::ScopedLockType hold (share.lock);

    if (auto existing = share.live.lock())
        return existing;

    auto created = std::make_shared<InfoSettings>();
    share.live = created;
    return created;
}

InfoSettings::InfoSettings()
    : settingsFile (std::make_unique<juce::PropertiesFile> (makeFamilySettingsOptions ("Settings")))
{
    enabled = readSwitch();
    lastFileTime = fileTimeOf (settingsFile->getFile());
    startTimer (1000);
}

InfoSettings::~InfoSettings()
{
    stopTimer();
}

bool InfoSettings::readSwitch() const
{
    return settingsFile->getValue (switchKey, "1").getIntValue() != 0;
}

void InfoSettings::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled)
        return;

    enabled = shouldBeEnabled;
    writeSetting (*settingsFile, switchKey, shouldBeEnabled ? "1" : "0");

    // Our own save must not look like another process's change at the next poll.
    lastFileTime = fileTimeOf (settingsFile->getFile());
    sendChangeMessage();
}

void InfoSettings::timerCallback()
{
    const auto fileTime = fileTimeOf (settingsFile->getFile());

    if (fileTime == lastFileTime && ! mayHideAnotherWrite (fileTime))
        return;

    // A reload that fails (a file caught half-written) is retried at the next poll
    // rather than taken as seen.
    if (! reloadFromDisk (*settingsFile))
        return;

    lastFileTime = fileTime;

    const auto stored = readSwitch();

    if (stored != enabled)
    {
        enabled = stored;
        sendChangeMessage();
    }
}
} // namespace qev::detail
