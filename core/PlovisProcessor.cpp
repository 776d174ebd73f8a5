#include "core/PlovisProcessor.h"

#include "core/DictionaryLoading.h"
#include "core/Parameters.h"
#include "engine/TailLength.h"
#include "editor/PlovisEditor.h"

#include <cmath>

const std::array<const char*, PlovisProcessor::numRawParams> PlovisProcessor::rawParamIds {
    "order", "timing", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice", "padSound", "pad",
    "scale", "range", "decay", "bits", "drive", "tone", "width", "space", "size", "shimmer", "echo", "output",
    "keyRoot", "keyMode", "modWheel", "chord", "velocity", "robot", "robotSays", "robotTiming", "robotLevel",
    "eqLow", "eqMud", "eqAir", "mixLetters", "mixNumbers", "mixSymbols", "robotLilt"
};

const std::array<const char*, PlovisProcessor::numSwitchParams> PlovisProcessor::switchParamIds {
    "followTempo", "keyLock", "stopOnRelease", "hold", "autoVibrato", "readOn"
};

namespace
{
    constexpr double defaultSampleRate = 44100.0;
    constexpr float quietPeak = 0.0005f;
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
        const juce::SpinLock::ScopedLockType lock (engineLock);
        hostProgramReport.listenerRemoved (listener);
    }

    AudioProcessor::removeListener (listener);
}

//==============================================================================
void PlovisProcessor::renderSpan (juce::AudioBuffer<float>& buffer, int from, int to)
{
    if (to > from)
        engine.render (buffer.getWritePointer (0, from), buffer.getWritePointer (1, from), to - from);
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
    const double sampleRate = engine.getSampleRate();

    // Host position.
    double tempo = 120.0;
    bool playing = false;
    bool hasPosition = false;
    bool jumpedBack = false;
    double hostSeconds = 0.0;
    int wrapSample = -1;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 1.0)
                tempo = *bpm;

            if (const auto sig = position->getTimeSignature(); sig.hasValue() && sig->numerator > 0 && sig->denominator > 0)
            {
                timeSigNumerator = sig->numerator;
                timeSigDenominator = sig->denominator;
            }

            playing = position->getIsPlaying();

            if (const auto ppq = position->getPpqPosition(); playing && ppq.hasValue() && std::isfinite (*ppq))
            {
                hasPosition = true;
                jumpedBack = expectedPpqAtBlockEnd >= 0.0 && *ppq < expectedPpqAtBlockEnd - 0.01;
                hostSeconds = *ppq * 60.0 / tempo;
                expectedPpqAtBlockEnd = numSamples / sampleRate * tempo / 60.0 + *ppq;

                const auto loop = position->getLoopPoints();

                if (position->getIsLooping() && loop.hasValue() && loop->ppqEnd > loop->ppqStart
                    && *ppq < loop->ppqEnd && expectedPpqAtBlockEnd > loop->ppqEnd + 1e-9)
                {
                    const auto at = std::floor ((loop->ppqEnd - *ppq) * 60.0 / tempo * sampleRate);
                    wrapSample = (int) juce::jlimit (0.0, (double) (numSamples - 1), at);
                }
            }
        }
    }

    const bool transportStarted = playing && ! hostWasPlaying;
    hostWasPlaying = playing;

    if (! playing)
        expectedPpqAtBlockEnd = -1.0;

    const juce::SpinLock::ScopedLockType lock (engineLock);

    hostProgramReport.reannounce (*this);

    hostBpm = tempo;
    lastHostBpm.store (tempo, std::memory_order_relaxed);
    engine.settings = snapshotSettings (hostBpm);
    engine.listener = this;

    if (! switchParams[sHold]->isOn())
        releaseLatchedNotes();

    // A song played from silence starts the engine's clock afresh, so that it renders the same
    // however long the instance idled before (a session exported twice, say). A host that rolls
    // a pre-roll before the song (its position still negative) varies its length, so the clock
    // starts when the song does. A tail that can still be heard is left to ring.
    if (transportStarted)
        clockRestartPending = true;

    if (clockRestartPending && playing && (! hasPosition || hostSeconds >= -1.0e-9))
    {
        clockRestartPending = false;

        if (engine.isIdle() && transportInfo.outputPeak.load() < quietPeak)
        {
            engine.restartClock();
            runningSampleCount = 0;
        }
    }

    if (hasPosition)
        followSongClock (hostSeconds);

    // Song restart. A Restart request is consumed by any restart, so it never fires twice.
    const bool wrapHandledLastBlock = std::exchange (loopWrapHandled, false);
    const bool restartForTransport = transportStarted || (jumpedBack && ! wrapHandledLastBlock);
    const bool restartRequested = songRestartRequested.exchange (false);

    if (restartForTransport || restartRequested)
        engine.restartSong();

    transportJumped = transportStarted || jumpedBack;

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

    const auto renderUpToWrap = [&] (int position)
    {
        if (wrapSample >= 0 && position >= wrapSample)
        {
            renderSpan (buffer, rendered, wrapSample);
            rendered = std::max (rendered, wrapSample);
            engine.restartSong();
            transportJumped = true;
            loopWrapHandled = true;
            wrapSample = -1;
        }
    };

    const auto handleAt = [&] (int position, const juce::MidiMessage& message)
    {
        renderUpToWrap (position);
        renderSpan (buffer, rendered, position);
        rendered = std::max (rendered, position);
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

    renderUpToWrap (numSamples);
    renderSpan (buffer, rendered, numSamples);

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

void PlovisProcessor::followSongClock (double hostSeconds)
{
    engine.followHostTempo (hostBpm);
    engine.followHostPosition (hostSeconds);
}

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
    return new PlovisProcessor();
}
