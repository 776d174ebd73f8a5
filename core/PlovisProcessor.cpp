#include "core/PlovisProcessor.h"

#include "core/DictionaryLoading.h"
#include "core/Parameters.h"
#include "engine/TailLength.h"
#include "editor/PlovisEditor.h"

#include <cmath>

// Entry i is the identifier behind enumerator i of RawParam, so both lists must change together. A
// swap still compiles, but rawValue would then read another parameter.
const std::array<const char*, PlovisProcessor::numRawParams> PlovisProcessor::rawParamIds {
    "order", "timing", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice", "padSound", "pad",
    "scale", "range", "decay", "bits", "drive", "tone", "width", "space", "size", "shimmer", "echo", "output",
    "keyRoot", "keyMode", "modWheel", "chord", "velocity", "robot", "robotSays", "robotTiming", "robotLevel",
    "eqLow", "eqMud", "eqAir", "mixLetters", "mixNumbers", "mixSymbols", "robotLilt"
};

// Runs parallel to SwitchParam in the same way: switchParams[sHold] is whatever identifier stands
// fourth here.
const std::array<const char*, PlovisProcessor::numSwitchParams> PlovisProcessor::switchParamIds {
    "followTempo", "keyLock", "stopOnRelease", "hold", "autoVibrato", "readOn"
};

namespace
{
    constexpr double defaultSampleRate = 44100.0;
    // About -66 dBFS; below it a restart or a load counts as inaudible.
    constexpr float quietPeak = 0.0005f;
    // Time in which the held peak falls to 1/e, about 37 percent.
    constexpr double meterTimeConstantSeconds = 0.3;
    constexpr int reportPollIntervalMs = 20;
} // namespace

PlovisProcessor::PlovisProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PLOVIS", Plovis::createParameterLayout()),
      factoryBank (apvts, Plovis::buildFactoryEntries())
{
    for (const auto& preset : Plovis::buildFactoryPresets())
        factoryTexts.add (preset.text);

    factoryBank.skipIds = { "timing", "followTempo", "stopOnRelease", "hold", "readOn", "modWheel",
                            "chord", "velocity", "output", "keyLock", "keyRoot", "keyMode",
                            "autoVibrato", "mixLetters", "mixNumbers", "mixSymbols" };

    for (size_t i = 0; i < rawParams.size(); ++i)
        rawParams[i] = apvts.getRawParameterValue (rawParamIds[i]);

    readRawLimits();

    apvts.addParameterListener ("robotTiming", this);

    for (size_t i = 0; i < switchParams.size(); ++i)
        switchParams[i] = dynamic_cast<qev::SnappedBool*> (apvts.getParameter (switchParamIds[i]));

    engine.prepare (defaultSampleRate);
    preparedRate = defaultSampleRate;
    Plovis::loadPronouncingDictionaryOnce();
    applyTextToEngine (getText());
    triggerAsyncUpdate();
    startTimer (reportPollIntervalMs);
}

PlovisProcessor::~PlovisProcessor()
{
    // A host may destroy us off the message thread: no report or timer of the message thread
    // may run on what is being destroyed, from here until the last member has gone.
    messageThreadHold.holdUntilDestroyed();
    stopTimer();
    cancelPendingUpdate();
    apvts.removeParameterListener ("robotTiming", this);
}

// Keeps a count rather than a flag, so that with two editors open, closing one leaves 1 and the
// timer stays stopped. It restarts only at 0, and the count cannot go below that.
void PlovisProcessor::setReportsPolledByEditor (bool polledByEditor)
{
    editorsPollingReports = std::max (editorsPollingReports + (polledByEditor ? 1 : -1), 0);

    if (editorsPollingReports > 0)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (reportPollIntervalMs);
}

const juce::String PlovisProcessor::getName() const { return "QUILLOX"; }

void PlovisProcessor::prepareToPlay (double sampleRate, int)
{
    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        engine.prepare (sampleRate);
        preparedRate = engine.getSampleRate();
        runningSampleCount = 0;
        sustainDown = false;
        releasePending.fill (false);
        hostKeys.releaseAll();

        for (int key = 0; key < numKeys; ++key)
        {
            latched[(size_t) key] = false;
            releaseNote (key);
        }
    }

    hostProgramReport.setBlocksDue (true);

    // Outside the lock: a host may re-enter prepareToPlay from inside the latency report.
    reportLatency();
}

void PlovisProcessor::releaseResources()
{
    hostProgramReport.setBlocksDue (false);
}

void PlovisProcessor::reset()
{
    // A host stops processing here (a VST3 host does so with an idle plug-in); blocks come again
    // after a prepare or with the next block.
    hostProgramReport.setBlocksDue (false);
}

double PlovisProcessor::getTailLengthSeconds() const
{
    // From the parameters' atomics and the last host tempo, so any thread may ask.
    return Plovis::tailSeconds (snapshotSettings (lastHostBpm.load (std::memory_order_relaxed)));
}
bool PlovisProcessor::acceptsMidi() const { return true; }
bool PlovisProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* PlovisProcessor::createEditor() { return new PlovisEditor (*this); }
bool PlovisProcessor::hasEditor() const { return true; }

bool PlovisProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // renderSpan writes channels 0 and 1, so stereo is the only layout accepted.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void PlovisProcessor::addListener (juce::AudioProcessorListener* listener)
{
    AudioProcessor::addListener (listener);
    const juce::SpinLock::ScopedLockType lock (engineLock);
    hostProgramReport.listenerAdded (listener);
}

void PlovisProcessor::removeListener (juce::AudioProcessorListener* listener)
{
    {
        // The reverse of addListener: the report forgets the listener first. Taking the lock waits
        // out a running block, which uses the report under the same lock, so the listener is no
        // longer in the report when the base class drops it.
        const juce::SpinLock::ScopedLockType lock (engineLock);
        hostProgramReport.listenerRemoved (listener);
    }

    AudioProcessor::removeListener (listener);
}

//==============================================================================
void PlovisProcessor::renderSpan (juce::AudioBuffer<float>& buffer, int from, int to)
{
    // Two events on the same sample give an empty span, which is skipped.
    if (to > from)
        engine.render (buffer.getWritePointer (0, from), buffer.getWritePointer (1, from), to - from);
}

void PlovisProcessor::renderUpTo (juce::AudioBuffer<float>& buffer, int& rendered, int position,
                                  SongTransport::Block& transport)
{
    const auto renderTo = [&] (int end)
    {
        renderSpan (buffer, rendered, end);
        rendered = std::max (rendered, end);
    };

    // The clock restart and the loop wrap act at their own samples, before any event there.
    for (;;)
    {
        const int restartAt = transport.clockRestartSample;
        const int wrapAt = transport.loopWrapSample;
        const bool restartDue = restartAt >= 0 && position >= restartAt;
        const bool wrapDue = wrapAt >= 0 && position >= wrapAt;

        if (restartDue && (! wrapDue || restartAt <= wrapAt))
        {
            renderTo (restartAt);
            restartSongClock (transport, restartAt);
            transport.clockRestartSample = -1;
        }
        else if (wrapDue)
        {
            renderTo (wrapAt);
            engine.restartSong();
            transportJumped = true;
            songTransport.loopWrapped();
            transport.loopWrapSample = -1;
        }
        else
        {
            break;
        }
    }

    renderTo (position);
}

void PlovisProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();

    if (buffer.getNumChannels() < 2)
    {
        // Nothing can be rendered, but a note-off lost here would leave its note hanging.
        const juce::SpinLock::ScopedLockType lock (engineLock);

        for (const auto metadata : midi)
        {
            hostKeys.handle (metadata.getMessage());
            handleMidiMessage (metadata.getMessage());
        }

        return;
    }

    const int numSamples = buffer.getNumSamples();

    // Before the host prepares us the engine runs at its default rate; the framework's rate is 0 then.
    const double sampleRate = preparedRate.load();

    auto* head = getPlayHead();
    auto transport = songTransport.read (head != nullptr ? head->getPosition() : SongTransport::Position(),
                                         numSamples, sampleRate, reportedLatencySamples.load());

    if (transport.hasTimeSignature)
    {
        timeSigNumerator = transport.numerator;
        timeSigDenominator = transport.denominator;
    }

    const juce::SpinLock::ScopedLockType lock (engineLock);

    hostProgramReport.reannounce (*this);

    hostBpm = transport.tempo;
    lastHostBpm.store (hostBpm, std::memory_order_relaxed);
    engine.settings = snapshotSettings (hostBpm);
    engine.listener = this;

    if (! switchParams[sHold]->isOn())
        releaseLatchedNotes();

    if (transport.hasPosition)
        followSongClock (transport.hostSeconds);

    // A Restart request is consumed by any restart, so it never fires twice.
    const bool restartRequested = songRestartRequested.exchange (false);

    if (transport.restartSong || restartRequested)
        engine.restartSong();

    transportJumped = transport.started || transport.jumpedBack;

    // A load that arrives while the output is already quiet needs no fade.
    if (outputMuted || transportInfo.outputPeak.load() < quietPeak)
    {
        if (loadingState.exchange (false))
            outputMuted = true;

        if (stateChanged.exchange (false))
            allNotesOff();
    }

    // Host events and the notes played on screen, merged in time order; at one position the host's come first.
    const int screenCount = screenNotes.popForBlock (screenNoteScratch, numSamples);
    int screenIndex = 0;

    int rendered = 0;

    const auto handleAt = [&] (int position, const juce::MidiMessage& message)
    {
        if (message.isNoteOn())
            songTransport.noteOnAt (transport, position, sampleRate);

        renderUpTo (buffer, rendered, position, transport);
        handleMidiMessage (message);
    };

    const auto handleScreenNotesBefore = [&] (int position)
    {
        for (; screenIndex < screenCount && screenNoteScratch[(size_t) screenIndex].samplePosition < position; ++screenIndex)
            handleAt (screenNoteScratch[(size_t) screenIndex].samplePosition, screenNoteScratch[(size_t) screenIndex].message);
    };

    for (const auto metadata : midi)
    {
        const int position = juce::jlimit (0, numSamples, metadata.samplePosition);
        hostKeys.handle (metadata.getMessage());
        handleScreenNotesBefore (position);
        handleAt (position, metadata.getMessage());
    }

    handleScreenNotesBefore (numSamples + 1);
    renderUpTo (buffer, rendered, numSamples, transport);

    // Output level, applied per block.
    const float outputDb = rawValue (pOutput);
    buffer.applyGain (outputDb > -100.0f ? std::pow (10.0f, outputDb / 20.0f) : 0.0f);

    // Load fade: one block down to silence, then silent until the load has finished.
    if (loadingState.exchange (false) || (stateChanged.load() && ! outputMuted))
    {
        const float g0 = outputMuted ? 0.0f : 1.0f;
        buffer.applyGainRamp (0, numSamples, g0, 0.0f);
        outputMuted = true;
    }
    else if (outputMuted)
    {
        buffer.clear();
    }

    if (stateChanged.exchange (false))
        allNotesOff();

    runningSampleCount += numSamples;
    transportInfo.sampleCountAtBlockEnd = runningSampleCount;
    transportInfo.timeStampMs = juce::Time::getMillisecondCounterHiRes();
    transportInfo.blockLength = numSamples;

    float peak = 0.0f;

    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            peak = std::max (peak, buffer.getMagnitude (channel, 0, numSamples));

    float held = transportInfo.outputPeak.load();

    if (numSamples > 0)
        held *= (float) std::exp (-numSamples / (sampleRate * meterTimeConstantSeconds));

    transportInfo.outputPeak = std::max (held, peak);
}

// Needs hostBpm already set for this block, because hostSeconds was converted from quarter notes
// at that same tempo.
void PlovisProcessor::followSongClock (double hostSeconds)
{
    engine.followHostTempo (hostBpm);
    engine.followHostPosition (hostSeconds);
}

void PlovisProcessor::restartSongClock (const SongTransport::Block& transport, int sample)
{
    // A song played from silence starts the engine's clock afresh where its first audio is due,
    // so that it renders the same however long the instance idled before (a session exported
    // twice, say) and however the host rolled its pre-roll. A tail that can still be heard is
    // left to ring.
    if (! engine.isIdle() || transportInfo.outputPeak.load() >= quietPeak)
        return;

    engine.restartClock (transport.songSecondsAtClockRestart);

    // Followed from here on, so that a tempo change keeps what the song schedules in its beat.
    if (transport.hasPosition)
        engine.followHostTempo (hostBpm);

    // The editor's playhead counts from the restart, as the engine's sample clock does.
    runningSampleCount = -sample;
}

// The writing end of the queue that popReadEvents empties; processBlock registers this object as
// the engine's listener before it renders.
void PlovisProcessor::handleReadEvent (const Plovis::ReadEvent& event)
{
    readEvents.push (event);
}

int PlovisProcessor::popReadEvents (Plovis::ReadEvent* destination, int maximum)
{
    return readEvents.pop (destination, maximum);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the new instance.
    return new PlovisProcessor();
}
