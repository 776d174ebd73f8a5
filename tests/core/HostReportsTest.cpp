/*
 * Checks what the processor tells its host about latency, program and state, and when. Changes are
 * made through parameters or setters, the message loop is run so that pending reports arrive, and
 * a recording host keeps them for counting. Several cases clear the recorded reports after their
 * setup, so that the counts cover just the change under test.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ProcessorTest;
using quilloxtest::renderBlock;
using quilloxtest::setPlain;

namespace
{
    // The numbers are the plain values written to the robotTiming parameter.
    enum RobotTiming { onTheBeat = 0, natural = 1, sing = 2, arp = 3, singEarly = 4 };

    /** A prepared processor whose first report has been delivered, with a host listening. */
    struct ReportingProcessor : PreparedProcessor
    {
        explicit ReportingProcessor (double sampleRate = 48000.0) : PreparedProcessor (sampleRate)
        {
            // Runs before the host is added, so the first report, which announces a program
            // change, stays out of the recorded ones.
            runMessageLoopBriefly();
            processor->addListener (&host);
        }

        // The host is a member and dies before the base class part, so it has to be taken off the
        // processor here.
        ~ReportingProcessor() { processor->removeListener (&host); }

        RecordingHost host;
    };
} // namespace

TEST (HostReports, LatencyFollowsTheRobotTimingAndIsReportedOnlyWhenItChanges)
{
    struct Case
    {
        RobotTiming from, to;
        int expectedLatency;
        int expectedLatencyReports;
    };

    // The early timing needs 0.12 s: 5760 samples at 48000 Hz. The other timings used here need
    // none, so moving between them, or setting the same one again, gives no report.
    const Case cases[] {
        { natural, singEarly, 5760, 1 },
        { singEarly, natural, 0, 1 },
        { onTheBeat, arp, 0, 0 },
        { singEarly, singEarly, 5760, 0 },
    };

    for (const auto& c : cases)
    {
        ReportingProcessor p;
        setPlain (*p.processor, "robotTiming", (float) c.from);
        runMessageLoopBriefly();
        // Drops the report that the starting value may have caused.
        p.host.reports.clear();

        setPlain (*p.processor, "robotTiming", (float) c.to);
        runMessageLoopBriefly();

        EXPECT_EQ (p.processor->getLatencySamples(), c.expectedLatency) << c.from << " -> " << c.to;
        EXPECT_EQ (p.host.countLatencyReports(), c.expectedLatencyReports) << c.from << " -> " << c.to;
    }
}

TEST (HostReports, TimingAutomatedOnTheAudioThreadIsReportedFromTheMessageThread)
{
    struct ThreadRecordingHost : RecordingHost
    {
        void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
        {
            // Once false it stays false, so a single call from another thread is enough to fail
            // the test.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            RecordingHost::audioProcessorChanged (p, details);
        }

        bool onMessageThread = true;
    };

    PreparedProcessor p;
    runMessageLoopBriefly();
    ThreadRecordingHost host;
    p.processor->addListener (&host);

    // Joined at once: the value is set from a foreign thread, yet nothing runs beside the message
    // loop afterwards.
    std::thread ([&] { setPlain (*p.processor, "robotTiming", (float) singEarly); }).join();

    // Gives the report up to 20 turns of the loop and stops at the first one.
    for (int wait = 0; wait < 20 && host.countLatencyReports() == 0; ++wait)
        runMessageLoopBriefly();

    p.processor->removeListener (&host);
    EXPECT_EQ (p.processor->getLatencySamples(), 5760);
    EXPECT_EQ (host.countLatencyReports(), 1);
    EXPECT_TRUE (host.onMessageThread);
}

// The message loop is not run after the second prepare, so the new latency must be in place when
// prepareToPlay returns: 0.12 s at 44100 Hz is 5292 samples.
TEST (HostReports, PrepareAppliesTheLatencyForTheNewRateAtOnce)
{
    ReportingProcessor p;
    setPlain (*p.processor, "robotTiming", (float) singEarly);
    runMessageLoopBriefly();
    ASSERT_EQ (p.processor->getLatencySamples(), 5760);

    p.processor->prepareToPlay (44100.0, 512);

    EXPECT_EQ (p.processor->getLatencySamples(), 5292);
}

TEST (HostReports, TheFirstReportSaysOnlyThatTheProgramChanged)
{
    // Built without ReportingProcessor, which would let the first report pass before the host
    // listens.
    auto processor = std::make_unique<PlovisProcessor>();
    RecordingHost host;
    processor->addListener (&host);

    runMessageLoopBriefly();
    processor->setText ("abc");
    runMessageLoopBriefly();
    processor->removeListener (&host);

    ASSERT_EQ (host.reports.size(), 2u);
    EXPECT_TRUE (host.reports[0].programChanged);
    EXPECT_FALSE (host.reports[0].nonParameterStateChanged);
    EXPECT_FALSE (host.reports[1].programChanged);
}

TEST (HostReports, SeveralTextChangesBeforeTheReportGiveOneReport)
{
    ReportingProcessor p;
    // The generation moves with every change while reports are merged: three texts raise it by 3
    // but give one report, and the last text stands.
    const auto generation = p.processor->stateGeneration;

    p.processor->setText ("first");
    p.processor->setText ("second");
    p.processor->setText ("third");
    runMessageLoopBriefly();

    ASSERT_EQ (p.host.reports.size(), 1u);
    EXPECT_TRUE (p.host.reports[0].nonParameterStateChanged);
    EXPECT_FALSE (p.host.reports[0].latencyChanged);
    EXPECT_EQ (p.processor->stateGeneration, generation + 3);
    EXPECT_EQ (p.processor->getText(), "third");
}

TEST (HostReports, SettingTheSameTextAgainChangesAndReportsNothing)
{
    ReportingProcessor p;
    p.processor->setText ("same");
    runMessageLoopBriefly();
    // Clears the report of the first "same", leaving the list to show whether the repeat adds one.
    p.host.reports.clear();
    const auto generation = p.processor->stateGeneration;

    p.processor->setText ("same");
    runMessageLoopBriefly();

    EXPECT_TRUE (p.host.reports.empty());
    EXPECT_EQ (p.processor->stateGeneration, generation);
}

TEST (HostReports, AnEmptyTextIsStoredLikeAnyOther)
{
    ReportingProcessor p;
    p.processor->setText ("");
    runMessageLoopBriefly();

    EXPECT_EQ (p.processor->getText(), "");
    ASSERT_EQ (p.host.reports.size(), 1u);
    EXPECT_TRUE (p.host.reports[0].nonParameterStateChanged);

    renderBlock (*p.processor, 512);   // the engine renders on with it
    // The stored text stays empty, while the engine holds a single full stop in its place after
    // the block.
    EXPECT_EQ (p.processor->getEngine().field.text->text, U".");
}

TEST (HostReports, TheKeepTextSwitchIsReportedAsAStateChange)
{
    ReportingProcessor p;
    // Lets anything still pending arrive before the list is cleared, so that the one report
    // counted below belongs to the switch.
    runMessageLoopBriefly();
    p.host.reports.clear();

    p.processor->setKeepText (true);
    runMessageLoopBriefly();

    EXPECT_TRUE (p.processor->getKeepText());
    ASSERT_EQ (p.host.reports.size(), 1u);
    EXPECT_TRUE (p.host.reports[0].nonParameterStateChanged);
    EXPECT_FALSE (p.host.reports[0].programChanged);
}
