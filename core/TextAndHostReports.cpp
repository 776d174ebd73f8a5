#include "core/Parameters.h"
#include "core/PlovisProcessor.h"
#include "core/HostProgramSync.h"

juce::String PlovisProcessor::getText() const
{
    return apvts.state.getProperty ("text", defaultText).toString();
}

bool PlovisProcessor::getKeepText() const
{
    return apvts.state.getProperty ("keepText", false);
}

void PlovisProcessor::setKeepText (bool keep)
{
    apvts.state.setProperty ("keepText", keep, nullptr);
    nonParameterStateChanged = true;
    triggerAsyncUpdate();
}

void PlovisProcessor::setText (const juce::String& newText)
{
    if (newText == getText())
        return;

    apvts.state.setProperty ("text", newText, nullptr);
    ++stateGeneration;
    applyTextToEngine (newText);
    nonParameterStateChanged = true;
    triggerAsyncUpdate();
}

void PlovisProcessor::applyTextToEngine (const juce::String& text)
{
    // Laying out allocates, so it happens here on the caller's thread; the audio thread only
    // waits for the exchange.
    auto laidOut = engine.field.setText (text.toStdString());

    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        std::swap (engine.field.text, laidOut);

        // The robot starts again from the new text's first word; playing ripples read on.
        engine.clearRobotWords();
        engine.restartSong();
    }

    // laidOut now holds the old layout and is freed here, after the lock is released.
}

bool PlovisProcessor::robotNeedsTypedOrder() const
{
    const int timing = rawIndex (pRobotTiming);
    return rawIndex (pRobot) >= 1 && rawIndex (pRobotSays) != 2 && (timing == 0 || timing == 1);
}

int PlovisProcessor::computeLatencySamples() const
{
    if (rawIndex (pRobotTiming) != Plovis::robotTimingSingEarly)
        return 0;

    return (int) std::llround (std::max (preparedRate.load(), 1.0) * 0.12);
}

void PlovisProcessor::reportLatency()
{
    latencyReport.report ([this]
    {
        const int latency = computeLatencySamples();
        reportedLatencySamples = latency;
        setLatencySamples (latency);
    });
}

void PlovisProcessor::parameterChanged (const juce::String&, float)
{
    latencyCheckPending = true;

    // A host automating the timing calls this on its audio thread, where posting the update
    // would lock the message queue; the timer below takes the flag up on the message thread.
    // (This check reads the thread ids without the lock that isThisTheMessageThread takes.)
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        messages != nullptr && messages->currentThreadHasLockedMessageManager())
        triggerAsyncUpdate();
}

void PlovisProcessor::timerCallback() { pollHostReports(); }

void PlovisProcessor::pollHostReports()
{
    if (latencyCheckPending.load())
        triggerAsyncUpdate();

    if (hostProgramReport.mayAskHostToRead())
        withVst3Controller (HostProgramSync::askHostToReadValues);
}

void PlovisProcessor::handleAsyncUpdate()
{
    if (latencyCheckPending.exchange (false))
        reportLatency();

    updateHostDisplay (ChangeDetails {}
                           .withProgramChanged (programChanged.exchange (false))
                           .withNonParameterStateChanged (nonParameterStateChanged.exchange (false)));
}
