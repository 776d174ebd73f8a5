/*
 * Checks the family's two settings files, one for the help switch and one for window values,
 * against real files on disk. Tests change a value through the library or through a second
 * PropertiesFile that plays another process, then read the file back, poll it or build a fresh
 * instance. Change messages arrive later through the message loop, so a test has to pump it before
 * counting them. Where a test must show that nothing was written, it deletes the file and checks
 * that it stays away.
 */
#include "family/FamilySettingsFile.h"
#include "family/InfoSettings.h"
#include "family/WindowSettings.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using testsupport::readStoredSetting;

class FamilySettings : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::resetFamilySettings(); }
    void TearDown() override { testsupport::resetFamilySettings(); }

    static juce::File settingsFile() { return testsupport::getFamilySettingsFolder().getChildFile ("Settings.settings"); }
    static juce::File windowFile() { return testsupport::getFamilySettingsFolder().getChildFile ("Window.settings"); }

    // Another process of the family writing the same file with its own copy.
    static void writeAsOtherProcess (const juce::String& applicationName, const juce::String& key, const juce::String& value)
    {
        // This object loads the file for itself and shares nothing with the copies the library
        // holds in memory, which is what makes it an outsider.
        juce::PropertiesFile other (qev::makeFamilySettingsOptions (applicationName));
        qev::writeSetting (other, key, value);
    }

    // Runs the message loop for 50 ms. A ChangeBroadcaster delivers sendChangeMessage() through
    // that loop, so without this the counters would stay at 0.
    static void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }
};

// Counts callbacks, not changes: several sendChangeMessage() calls made before the loop runs reach
// a listener as one.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

//==============================================================================
TEST_F (FamilySettings, FilesLiveInTheFamilyFolderUnderTheirOwnNames)
{
    EXPECT_EQ (qev::getWindowSettings().getFile(), windowFile());
    EXPECT_EQ (qev::detail::InfoSettings().getFile(), settingsFile());
}

TEST_F (FamilySettings, DefaultsWithoutAnyFile)
{
    EXPECT_TRUE (qev::detail::InfoSettings::getShared()->isEnabled());
    EXPECT_DOUBLE_EQ (qev::getStoredZoom ("W", 0.9), 0.9);
    EXPECT_EQ (qev::getWindowSetting ("font", "QUILLOX", "Terminal"), "Terminal");
    EXPECT_FALSE (windowFile().exists());
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (FamilySettings, HelpSwitchIsWrittenAndReadBack)
{
    {
        auto settings = qev::detail::InfoSettings::getShared();
        settings->setEnabled (false);
        EXPECT_EQ (readStoredSetting ("Settings.settings", "infoStrip"), "0");
        settings->toggle();
        EXPECT_EQ (readStoredSetting ("Settings.settings", "infoStrip"), "1");
        // Left at off because on is the default: reading on afterwards would not show whether the
        // file was used.
        settings->setEnabled (false);
    }

    // Every holder has let go, so a fresh instance reads the file again.
    EXPECT_FALSE (qev::detail::InfoSettings::getShared()->isEnabled());
}

TEST_F (FamilySettings, HelpSwitchReadsStoredTextsAsIntegers)
{
    // The text is read as a whole number and a value other than 0 means on, so "2" is on while
    // "true", which has no digits, counts as 0.
    const std::pair<const char*, bool> cases[] = { { "0", false }, { "2", true }, { "1", true }, { "true", false }, { "abc", false } };

    for (auto [stored, expected] : cases)
    {
        writeAsOtherProcess ("Settings", "infoStrip", stored);
        // The holder is a temporary, so the next pass builds a new instance and reads the new
        // text.
        EXPECT_EQ (qev::detail::InfoSettings::getShared()->isEnabled(), expected) << stored;
    }
}

TEST_F (FamilySettings, OneSharedSwitchPerProcessAndListenersHearAfterTheCall)
{
    auto first = qev::detail::InfoSettings::getShared();
    auto second = qev::detail::InfoSettings::getShared();
    ASSERT_EQ (first.get(), second.get());

    ChangeCounter a, b;
    first->addChangeListener (&a);
    second->addChangeListener (&b);

    first->setEnabled (false);
    EXPECT_EQ (a.count, 0);
    pumpMessages();
    EXPECT_EQ (a.count, 1);
    EXPECT_EQ (b.count, 1);

    // The current value again writes nothing and tells nobody.
    settingsFile().deleteFile();
    first->setEnabled (false);
    pumpMessages();
    EXPECT_EQ (a.count, 1);
    EXPECT_FALSE (settingsFile().exists());

    // The counters are destroyed before the shared settings, which keep plain pointers to them, so
    // they have to be removed by hand.
    first->removeChangeListener (&a);
    second->removeChangeListener (&b);
}

TEST_F (FamilySettings, PollPicksUpAnotherProcessesSwitch)
{
    auto settings = qev::detail::InfoSettings::getShared();
    ChangeCounter counter;
    settings->addChangeListener (&counter);

    writeAsOtherProcess ("Settings", "infoStrip", "0");
    // Puts the file time clearly ahead of the present, so the poll sees a change. The second round
    // uses 10 seconds so that it differs from this 5.
    settingsFile().setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    settings->pollFile();
    pumpMessages();
    EXPECT_FALSE (settings->isEnabled());
    EXPECT_EQ (counter.count, 1);

    // The same value rewritten: read again, nothing to tell.
    writeAsOtherProcess ("Settings", "infoStrip", "0");
    settingsFile().setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10));
    settings->pollFile();
    pumpMessages();
    EXPECT_EQ (counter.count, 1);

    settings->removeChangeListener (&counter);
}

TEST_F (FamilySettings, OwnSaveIsNotTakenForAnOutsideChange)
{
    auto settings = qev::detail::InfoSettings::getShared();
    ChangeCounter counter;
    settings->addChangeListener (&counter);

    settings->setEnabled (false);
    pumpMessages();
    settings->pollFile();
    pumpMessages();

    EXPECT_FALSE (settings->isEnabled());
    EXPECT_EQ (counter.count, 1);
    settings->removeChangeListener (&counter);
}

TEST_F (FamilySettings, AnotherWriteWithinTheSameSecondIsStillSeen)
{
    auto settings = qev::detail::InfoSettings::getShared();
    settings->setEnabled (false);
    const auto ownWriteTime = settingsFile().getLastModificationTime();

    // File times on Linux are whole seconds: the other write can carry the very
    // time this process recorded for its own.
    writeAsOtherProcess ("Settings", "infoStrip", "1");
    // Puts back the time of this process's own save. The time alone now shows no difference, so
    // the new value is found only if a freshly written file is read again.
    settingsFile().setLastModificationTime (ownWriteTime);
    settings->pollFile();

    EXPECT_TRUE (settings->isEnabled());
}

TEST_F (FamilySettings, FailedReloadIsRetriedAtTheNextPoll)
{
    auto settings = qev::detail::InfoSettings::getShared();
    ASSERT_TRUE (settings->isEnabled());

    // Long enough ago that the file is not read again just for being fresh.
    const auto writeTime = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (5);

    settingsFile().getParentDirectory().createDirectory();
    // The tag is never closed, so this cannot be parsed, and the switch stays on though the text
    // says 0.
    settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"infoStrip\" val=\"0\"");
    settingsFile().setLastModificationTime (writeTime);
    settings->pollFile();
    EXPECT_TRUE (settings->isEnabled());

    // The writer finishes, and the file keeps the time the failed poll saw.
    writeAsOtherProcess ("Settings", "infoStrip", "0");
    settingsFile().setLastModificationTime (writeTime);
    // The time equals that of the failed poll. Had that poll recorded it as read, this one would
    // skip the file and the switch would stay on.
    settings->pollFile();
    EXPECT_FALSE (settings->isEnabled());
}

TEST_F (FamilySettings, DeletedFileKeepsTheSwitchUntilANewInstanceReadsTheDefault)
{
    {
        auto settings = qev::detail::InfoSettings::getShared();
        settings->setEnabled (false);
        ChangeCounter counter;
        settings->addChangeListener (&counter);

        settingsFile().deleteFile();
        // A missing file is no news to a running instance: it stays off and sends nothing, while
        // the instance built below starts from the default, on.
        settings->pollFile();
        pumpMessages();
        EXPECT_FALSE (settings->isEnabled());
        EXPECT_EQ (counter.count, 0);
        settings->removeChangeListener (&counter);
    }

    EXPECT_TRUE (qev::detail::InfoSettings::getShared()->isEnabled());
}

//==============================================================================
TEST_F (FamilySettings, WindowSettingsWriteAndReadBack)
{
    EXPECT_EQ (qev::makeWindowSettingKey ("font", "QUILLOX"), "font.QUILLOX");

    qev::storeZoom ("W", 1.25);
    EXPECT_EQ (readStoredSetting ("Window.settings", "zoom.W"), "1.25");
    EXPECT_DOUBLE_EQ (qev::getStoredZoom ("W", 0.9), 1.25);

    qev::setWindowSetting ("font", "QUILLOX", "Digital");
    EXPECT_EQ (readStoredSetting ("Window.settings", "font.QUILLOX"), "Digital");
    EXPECT_EQ (qev::getWindowSetting ("font", "QUILLOX", {}), "Digital");
    EXPECT_EQ (qev::getWindowSetting ("font", "OTHER", "none"), "none");
}

TEST_F (FamilySettings, UnchangedValuesAreNotWrittenAgain)
{
    qev::storeZoom ("W", 1.25);
    qev::setWindowSetting ("font", "QUILLOX", "Digital");
    // The library still holds both values in memory, so storing them again finds nothing to change
    // and leaves the file missing.
    windowFile().deleteFile();

    qev::storeZoom ("W", 1.25);
    qev::setWindowSetting ("font", "QUILLOX", "Digital");
    EXPECT_FALSE (windowFile().exists());

    // Texts compare case-sensitively.
    qev::setWindowSetting ("font", "QUILLOX", "digital");
    EXPECT_EQ (readStoredSetting ("Window.settings", "font.QUILLOX"), "digital");
}

TEST_F (FamilySettings, TwoWritersInTurnLoseNothing)
{
    qev::storeZoom ("Quillox window", 1.25);
    writeAsOtherProcess ("Window", "font.QUILLOX", "Digital");
    // This process last wrote the file before the other one added its font. Saving that old copy
    // would drop the entry, so a store has to take in the file's present contents first.
    qev::storeZoom ("Quillox window", 1.5);
    writeAsOtherProcess ("Window", "zoom.Other window", "0.8");
    qev::setWindowSetting ("font", "OTHER", "Terminal");

    EXPECT_EQ (readStoredSetting ("Window.settings", "zoom.Quillox window"), "1.5");
    EXPECT_EQ (readStoredSetting ("Window.settings", "font.QUILLOX"), "Digital");
    EXPECT_EQ (readStoredSetting ("Window.settings", "zoom.Other window"), "0.8");
    EXPECT_EQ (readStoredSetting ("Window.settings", "font.OTHER"), "Terminal");

    // And what the other process wrote is what this one reads.
    EXPECT_EQ (qev::getWindowSetting ("font", "QUILLOX", {}), "Digital");
    EXPECT_DOUBLE_EQ (qev::getStoredZoom ("Other window", 1.0), 0.8);
}

TEST_F (FamilySettings, CorruptFileIsIgnoredThenRewrittenCleanly)
{
    windowFile().getParentDirectory().createDirectory();
    // The root element is never closed and a control character follows, so the file as a whole
    // fails to parse. The 1.5 in it must not be picked up.
    windowFile().replaceWithText ("<PROPERTIES><VALUE name=\"zoom.W\" val=\"1.5\"/>\x01 truncated");

    EXPECT_DOUBLE_EQ (qev::getStoredZoom ("W", 0.9), 0.9);

    qev::storeZoom ("W", 1.1);
    auto xml = juce::parseXML (windowFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    EXPECT_EQ (readStoredSetting ("Window.settings", "zoom.W"), "1.1");
    EXPECT_DOUBLE_EQ (qev::getStoredZoom ("W", 0.9), 1.1);
}

TEST_F (FamilySettings, StoredZoomThatIsNotAFinitePositiveNumberIsIgnored)
{
    // Each text must give the caller's 0.9, since a scale of 0, below 0 or not finite could not
    // size a window.
    for (auto stored : { "nan", "inf", "-inf", "0", "-1.5", "abc", "" })
    {
        writeAsOtherProcess ("Window", "zoom.W", stored);
        EXPECT_DOUBLE_EQ (qev::getStoredZoom ("W", 0.9), 0.9) << stored;
    }
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F under one suite name; no
// files are touched here.
TEST (FamilySettingsEquality, ApproximateEqualityFollowsTheRelativeRule)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

    EXPECT_TRUE (qev::approxEqual (1.25, 1.25));
    // The margin is relative: at 1.0 a difference of one DBL_EPSILON passes and four do not.
    EXPECT_TRUE (qev::approxEqual (1.0, 1.0 + DBL_EPSILON));
    EXPECT_FALSE (qev::approxEqual (1.0, 1.0 + 4 * DBL_EPSILON));
    EXPECT_FALSE (qev::approxEqual (-1.0, 1.25));
    EXPECT_TRUE (qev::approxEqual (0.0, DBL_MIN));
    // Infinity minus infinity is NaN, so a test on the difference alone would fail here; equal
    // values have to be caught separately.
    EXPECT_TRUE (qev::approxEqual (inf, inf));
    EXPECT_FALSE (qev::approxEqual (inf, 1.0));
    EXPECT_FALSE (qev::approxEqual (nan, nan));
}
} // namespace
