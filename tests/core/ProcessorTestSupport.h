#pragma once

#include "support/ProcessorHarness.h"

#include <memory>
#include <vector>

namespace ProcessorTest
{

/** A processor on the heap (it is large), prepared at a rate. */
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<PlovisProcessor>())
    {
        processor->prepareToPlay (sampleRate, blockSize);
    }

    std::unique_ptr<PlovisProcessor> processor;
};

/** Lets posted messages (the processor's host reports) run. */
inline void runMessageLoopBriefly()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

/** Records what the processor reports to its host. */
struct RecordingHost : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        reports.push_back (details);
    }

    int countLatencyReports() const
    {
        int count = 0;

        for (const auto& r : reports)
            count += r.latencyChanged ? 1 : 0;

        return count;
    }

    std::vector<juce::AudioProcessorListener::ChangeDetails> reports;
};

/** Every read event waiting in the processor's ring, oldest first. */
inline std::vector<Plovis::ReadEvent> drainReadEvents (PlovisProcessor& processor)
{
    std::vector<Plovis::ReadEvent> events (Plovis::ReadEventQueue::numSlots);
    events.resize ((size_t) processor.popReadEvents (events.data(), (int) events.size()));
    return events;
}

} // namespace ProcessorTest
