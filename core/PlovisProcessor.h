#pragma once

#include "core/FactoryBank.h"
#include "core/HostKeyState.h"
#include "core/HostProgramReport.h"
#include "core/LatencyReport.h"
#include "core/MessageThreadHold.h"
#include "core/ReadEventQueue.h"
#include "core/ScreenNoteQueue.h"
#include "core/SnappedBool.h"
#include "core/SongTransport.h"
#include "engine/Engine.h"
#include "engine/ReadEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

/** The audio processor every format client drives.

    The host's audio thread calls processBlock, which holds engineLock for the whole block; the
    message thread builds it, asks for its editor, programs and state, and sets the text. Values
    shared without the lock are atomics; a parameter change on another thread raises a flag that
    a message-thread timer polls, so that no host report is posted from the audio thread.
*/
class PlovisProcessor : public juce::AudioProcessor,
                        public Plovis::ReadListener,
                        private juce::AsyncUpdater,
                        private juce::Timer,
                        private juce::AudioProcessorValueTreeState::Listener
{
    // First, so that it is let go last: a host may destroy the processor off the message thread.
    MessageThreadHold messageThreadHold;

public:
    PlovisProcessor();
    ~PlovisProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    /** A program the host applies through its program parameter (see loadProgram). */
    void setCurrentProgram (int index) override;
    /** A program the user picks in the editor: one gesture per changed parameter. */
    void chooseProgram (int index);
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;

    void handleReadEvent (const Plovis::ReadEvent& event) override;

    /** Copies up to maximum of the oldest waiting read events into destination, oldest first;
        returns how many. Message thread (the only reader).
    */
    int popReadEvents (Plovis::ReadEvent* destination, int maximum);

    //==============================================================================
    // Text (message thread).
    juce::String getText() const;
    bool getKeepText() const;
    /** The keep-text switch; the host hears that the state beyond the parameters changed. */
    void setKeepText (bool keep);
    void setText (const juce::String& newText);

    /** Every parameter the engine reads, in the engine's units, with the mod wheel applied.
        Audio thread, once per block and on each mod-wheel message; allocates nothing. */
    Plovis::Settings snapshotSettings (double bpm) const;

    /** True when the robot's words need the as-typed reading order. Safe on any thread. */
    bool robotNeedsTypedOrder() const;

    /** Latency in samples for the current robot timing at the rate last prepared. Any thread. */
    int computeLatencySamples() const;

    //==============================================================================
    // Reports to the host that other threads ask for by setting a flag (message thread).
    /** Turns those flags into a report; the processor's own timer calls it, or an open editor's frames. */
    void pollHostReports();
    /** While an editor calls pollHostReports on each of its frames, the processor's own timer
        rests, so that the message thread wakes once a frame rather than also for the poll. */
    void setReportsPolledByEditor (bool polledByEditor);

    //==============================================================================
    // Values published at the end of every block for the editor.
    struct TransportInfo
    {
        std::atomic<int64_t> sampleCountAtBlockEnd { 0 };
        std::atomic<double> timeStampMs { 0.0 };
        std::atomic<int32_t> blockLength { 0 };
        std::atomic<float> outputPeak { 0.0f };
    };

    static constexpr int numKeys = 128;
    static constexpr int maxChordNotes = 4;
    static constexpr const char* defaultText = "the river remembers every stone it has passed over";

    juce::MidiKeyboardState keyboardState;
    juce::AudioProcessorValueTreeState apvts;
    Plovis::FactoryBank factoryBank;

    /** The text each factory program brings, entry i for program i + 1. */
    juce::StringArray factoryTexts;

    std::atomic<bool> latencyCheckPending { false };
    std::atomic<int32_t> timeSigNumerator { 4 }, timeSigDenominator { 4 };
    std::atomic<bool> nonParameterStateChanged { false };
    std::atomic<bool> programChanged { true };
    int32_t stateGeneration = 0;

    std::atomic<bool> songRestartRequested { false };
    std::atomic<bool> loadingState { false };
    std::atomic<bool> stateChanged { false };

    std::array<std::atomic<int32_t>, numKeys> soundingCounts {};
    std::atomic<float> modWheelValue { 0.0f };

    /** True while the note is held down on any channel, on the editor's keys or field or by the host. */
    bool isNoteDown (int note) const noexcept
    {
        return keyboardState.isNoteOnForChannels (0xffff, note) || hostKeys.isDown (note);
    }

    const TransportInfo& getTransportInfo() const noexcept { return transportInfo; }

    /** The engine, for inspection while no block runs (for example between blocks in a test). */
    const Plovis::Engine& getEngine() const noexcept { return engine; }

private:
    //==============================================================================
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void loadProgram (int index, bool fromHost);
    void withVst3Controller (const std::function<void (void*)>& use);
    void applyTextToEngine (const juce::String& text);
    /** Hands the host the latency of the current rate and timing; the one place that does. */
    void reportLatency();
    void keepOnlyFiniteParameterValues (juce::ValueTree& stateTree) const;

    // Note input, audio thread, under engineLock.
    void handleMidiMessage (const juce::MidiMessage& message);
    void startNote (int key, float velocity);
    int getChordNotes (int key, int* out) const;
    void releaseNote (int key);
    void releaseLatchedNotes();
    void allNotesOff();

    void followSongClock (double hostSeconds);
    void restartSongClock (const SongTransport::Block& transport, int sample);
    void renderSpan (juce::AudioBuffer<float>& buffer, int from, int to);
    /** Renders from rendered up to position, restarting the clock and wrapping the host's loop
        at their own samples on the way; rendered moves to position. */
    void renderUpTo (juce::AudioBuffer<float>& buffer, int& rendered, int position, SongTransport::Block& transport);

    /** A raw parameter's plain value; a value that is not finite reads as the parameter's
        default, and one outside its range is clamped into it. */
    float rawValue (int index) const noexcept;
    void readRawLimits();
    int rawIndex (int index) const noexcept { return juce::roundToInt (rawValue (index)); }

    //==============================================================================
    bool transportJumped = false;
    SongTransport songTransport;

    Plovis::Engine engine;
    juce::SpinLock engineLock;

    // The engine's rate, copied for the threads that read it without the engine lock.
    std::atomic<double> preparedRate { 0.0 };
    LatencyReport latencyReport;
    std::atomic<int> reportedLatencySamples { 0 };   // the latency last handed to the host

public:
    /** Order of rawParams; choice and integer values are read as the nearest integer. */
    enum RawParam
    {
        pOrder, pTiming, pTempo, pStep, pLength, pSpread, pXor, pRotate, pDrift, pVoice, pPadSound, pPad,
        pScale, pRange, pDecay, pBits, pDrive, pTone, pWidth, pSpace, pSize, pShimmer, pEcho, pOutput,
        pKeyRoot, pKeyMode, pModWheel, pChord, pVelocity, pRobot, pRobotSays, pRobotTiming, pRobotLevel,
        pEqLow, pEqMud, pEqAir, pMixLetters, pMixNumbers, pMixSymbols, pRobotLilt, numRawParams
    };

    enum SwitchParam { sFollowTempo, sKeyLock, sStopOnRelease, sHold, sAutoVibrato, sReadOn, numSwitchParams };

    static const std::array<const char*, numRawParams> rawParamIds;
    static const std::array<const char*, numSwitchParams> switchParamIds;

private:
    std::array<std::atomic<float>*, numRawParams> rawParams {};

    struct RawLimits { float defaultValue = 0.0f, minimum = 0.0f, maximum = 0.0f; };
    std::array<RawLimits, numRawParams> rawLimits {};
    std::array<qev::SnappedBool*, numSwitchParams> switchParams {};

    ScreenNoteQueue screenNotes { keyboardState };
    HostKeyState hostKeys;
    std::array<ScreenNoteQueue::Note, ScreenNoteQueue::capacity> screenNoteScratch {};

    TransportInfo transportInfo;
    int64_t runningSampleCount = 0;

    bool outputMuted = false;
    double hostBpm = 120.0;
    std::atomic<double> lastHostBpm { 120.0 };   // hostBpm for other threads (the tail)

    bool sustainDown = false;
    std::array<bool, numKeys> releasePending {};
    std::array<bool, numKeys> latched {};
    std::array<std::array<int32_t, maxChordNotes>, numKeys> chordNotes {};
    std::array<int32_t, numKeys> chordNoteCounts {};

    Plovis::ReadEventQueue readEvents;
    HostProgramReport hostProgramReport;
    int editorsPollingReports = 0;   // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovisProcessor)
};
