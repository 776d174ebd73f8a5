#pragma once

#include "core/PlovisProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace ProcessorTest
{

/** A processor on the heap (it is large), prepared at a rate with stereo blocks of a size. */
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<PlovisProcessor>()), buffer (2, blockSize)
    {
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void processBlock (int numSamples)
    {
        buffer.setSize (2, numSamples, false, false, true);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    void setParameterIndex (const char* id, int index)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    std::unique_ptr<PlovisProcessor> processor;
    juce::AudioBuffer<float> buffer;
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

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        reports.push_back ({ details, p->getLatencySamples() });
    }

    struct Report
    {
        juce::AudioProcessorListener::ChangeDetails details;
        int latencyAtReport = 0;
    };

    int countLatencyReports() const
    {
        int count = 0;

        for (const auto& r : reports)
            count += r.details.latencyChanged ? 1 : 0;

        return count;
    }

    std::vector<Report> reports;
};

} // namespace ProcessorTest
