#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

// A Linux host calls the processor on threads of its own beside the framework's message thread:
// it prepares there, and may destroy the processor there. Here the test's main thread is the
// message thread and keeps its loop turning while such a host thread works.

using namespace quilloxtest;

namespace
{
enum RobotTiming { natural = 1, singEarly = 4 };

int latencyAt (double sampleRate) { return (int) std::llround (sampleRate * 0.12); }
} // namespace

TEST (HostThreads, RepreparingWhileTheTimingChangesEndsWithTheLatencyOfTheLastRate)
{
    PlovisProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setPlain (processor, "robotTiming", (float) singEarly);

    constexpr int numPrepares = 200;
    constexpr double rates[] { 48000.0, 96000.0, 44100.0 };
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < numPrepares; ++i)
            processor.prepareToPlay (rates[i % 3], 512);

        done = true;
    });

    // The message thread reports the latency after every change of the timing.
    for (int i = 0; ! done.load(); ++i)
    {
        setPlain (processor, "robotTiming", (float) (i % 2 == 0 ? natural : singEarly));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    host.join();
    setPlain (processor, "robotTiming", (float) singEarly);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (processor.getLatencySamples(), latencyAt (rates[(numPrepares - 1) % 3]));
}

TEST (HostThreads, ADestructionOnAHostThreadWaitsForAReportUnderWay)
{
    // A host listener that takes its time over a report, as a host doing its own work there.
    struct SlowHost : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails&) override
        {
            inside = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            latencySeen = p->getLatencySamples();
        }

        std::atomic<bool> inside { false };
        int latencySeen = -1;
    };

    SlowHost host;
    auto processor = std::make_unique<PlovisProcessor>();
    processor->prepareToPlay (48000.0, 512);
    processor->addListener (&host);
    setPlain (*processor, "robotTiming", (float) singEarly);   // reported on the message thread

    std::atomic<bool> destroyed { false };

    std::thread hostThread ([&]
    {
        while (! host.inside.load())
            std::this_thread::yield();

        processor.reset();
        destroyed = true;
    });

    turnMessageLoopUntil (destroyed);
    hostThread.join();

    EXPECT_TRUE (destroyed.load());
    EXPECT_EQ (host.latencySeen, latencyAt (48000.0)) << "the report ran to its end on a live processor";
}
