#pragma once

#include "core/PlovisProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>

namespace quilloxtest
{

/** A play head whose position the test sets between blocks. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    void play (double ppq, double bpm = 120.0)
    {
        hasPosition = true;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
    }

    void stop()
    {
        info.setIsPlaying (false);
    }

    void loop (double startPpq, double endPpq)
    {
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { startPpq, endPpq });
    }

    bool hasPosition = false;
    PositionInfo info;
};

/** Sets a parameter from its plain value, as the host would. */
inline void setPlain (PlovisProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Renders one block of the given length and returns it. */
inline juce::AudioBuffer<float> renderBlock (PlovisProcessor& p, int numSamples, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    p.processBlock (buffer, midi);
    return buffer;
}

/** Turns the message loop, as a host's message thread does, until done is set by another
    thread (or a few seconds have passed). */
inline void turnMessageLoopUntil (const std::atomic<bool>& done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (! done.load() && std::chrono::steady_clock::now() < giveUp)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

} // namespace quilloxtest
