#pragma once

#include "engine/Equaliser.h"
#include "engine/Field.h"
#include "engine/FieldMutation.h"
#include "engine/ReadEvent.h"
#include "engine/Ripple.h"
#include "engine/RobotConductorState.h"
#include "engine/Settings.h"
#include "engine/SoundEngine.h"
#include "engine/ToneEcho.h"
#include "speech/Phoneme.h"
#include "speech/RobotVoice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Plovis
{

/** The whole audio side of the instrument: the field, the ripples that read it, the sounds,
    the robot conductor and voices, and the effect chain, rendered in chunks of at most 2048.

    Owned by value by the processor and entered only under its engine lock (audio thread, or the
    thread that prepares). prepare allocates; render, reset and the note calls never do.
*/
class Engine
{
public:
    static constexpr int maxChunk = SoundEngine::maxChunk;
    static constexpr int maxRipples = 256;
    static constexpr size_t scrambleListCapacity = 512;
    static constexpr double speechLeadSeconds = 0.12;

    Engine();
    Engine (const Engine&) = delete;             // the sound engine keeps a pointer into us
    Engine& operator= (const Engine&) = delete;

    /** Sizes every buffer for the rate and starts the sample clock and song time at 0. */
    void prepare (double newSampleRate);

    /** All notes off: ends every ripple (with its end event) and silences sounds, voices and echo. */
    void reset();

    /** True when nothing reads, sounds or speaks: no ripple, sound, pad note or busy voice. */
    bool isIdle() const noexcept;

    /** Starts the sample clock, the random streams and every effect afresh, with the song time at
        songSeconds, without allocating (prepare ends with it), so that what follows renders the
        same however long the engine ran before. It cuts whatever still sounds, so only while idle. */
    void restartClock (double songSeconds = 0.0) noexcept;

    /** Renders numSamples into left and right, overwriting them, and advances the sample clock. */
    void render (float* left, float* right, int numSamples);

    //==============================================================================
    // Notes (audio thread).
    void noteOn (int rippleId, int note, double velocity);
    void releaseRipple (int rippleId);
    void releaseAll();

    /** Undoes the ripple's last read (its sound stops, its held-back event is dropped) when the
        key went up right after it, as when a legato player lifts a finger a hair late. */
    void cutLastSound (Ripple& ripple);
    /** Withdraws the robot's current arpeggio step when a key-up and a note-on both came right
        after it started (a legato change); it is said again on the next step. */
    void stopRobotOnRelease();
    /** How many units the robot can say in its mode: syllables, letters and digits, or characters. */
    int countSpeakable() const noexcept;

    //==============================================================================
    // Robot song.
    /** The robot's song starts again from its first unit; sounding voices are not cut. */
    void restartSong() noexcept;
    /** Forgets the arpeggio's words (a pending one is cut); before a new text. */
    void clearRobotWords() noexcept;

    /** The sound of the chosen robot for a note of this velocity. */
    RobotProfile robotProfile (double velocity) const noexcept;
    /** The note the robot sings for a ripple: key-locked, lifted by its octave, folded into 21..74. */
    int robotNote (const Ripple& ripple) const noexcept;
    /** The unit with this number; empty when out of range. */
    RobotUnit robotPhonemesFor (int unit) const noexcept;

    //==============================================================================
    // Song clock, followed by the processor while the host plays.
    double getSampleRate() const noexcept { return sampleRate; }
    int64_t getSampleClock() const noexcept { return sampleClock; }
    double getSongTime() const noexcept { return (double) sampleClock / sampleRate + timeOffset; }

    /** Keeps every scheduled read and robot step in place in beats when the host tempo changes. */
    void followHostTempo (double hostBpm);
    /** Moves the song clock and every scheduled time onto the host's position when they differ
        by a millisecond or more; with locked timing the moved times land on the step grid.
    */
    void followHostPosition (double hostSeconds);

    /** Samples by which speech is planned ahead of the beat ("Sing early"), else 0. */
    int speechLeadSamples() const noexcept;

    //==============================================================================
    Settings settings;
    ReadListener* listener = nullptr;

    Equaliser equaliser;

    double sampleRate = 48000.0;
    int64_t sampleClock = 0;
    int32_t soundGroupCounter = 0;
    double timeOffset = 0.0;             // song time = sampleClock / sampleRate + timeOffset
    double lastTempo = 0.0;              // the tempo last followed, 0 before the first

    uint32_t mutationRandom = 0x9E3779B9u;
    uint32_t timingRandom = 0x9E3779B9u;

    FieldMutation mutation;

    std::vector<Phoneme> scrambleList;

    Field field;
    SoundEngine soundEngine;
    std::vector<Ripple> rippleList;
    ToneEcho toneEcho;

    std::array<RobotVoice, RobotConductorState::numVoices> voices;
    RobotConductorState robot;

    std::vector<float> speechScratch, speechLeft, speechRight;

private:
    void renderChunk (float* left, float* right, int numSamples);

    // The stages of one chunk, in order.
    void configureSoundEngine (int lead) noexcept;
    void mutateField (int numSamples);
    void robotStep (int numSamples);
    void readRipples (double t0, double t1, double step, int numSamples);
    void robotLookAhead (double t0, double t1, int numSamples);
    void sendHeldAndEndEvents (int numSamples, int lead);
    void setRobotVibrato();
    void renderSpeechVoices (int numSamples);
    void applyToneAndEcho (float* left, float* right, int numSamples);
    void joinCleanBus (float* left, float* right, int numSamples);
    void applyEqualiser (float* left, float* right, int numSamples);

    bool robotReads() const noexcept;

    // Ripple reads (RippleReads.cpp).
    void readCharacter (Ripple& ripple, int offset);
    void emitWordEvents (Ripple& ripple, const ReadEvent& read, int wordNumber);
    void scheduleFirstRead (Ripple& ripple, double t0, double step) noexcept;
    bool advanceRipple (Ripple& ripple, double step);
    void startReadOn (Ripple& ripple, int64_t previousNoteOnTime);
    void finishSilently (Ripple& ripple);
    const ReadingOrder& orderOf (const Ripple& ripple) const noexcept;
    int soundCodeOf (int cell) const noexcept;
    bool isReleasedAtLoopStart (const Ripple& ripple) const noexcept;
    void sendFromRipple (Ripple& ripple, const ReadEvent& event);

    // The robot conductor's side of a read (RobotConductor.cpp, RobotArpeggio.cpp, RobotVoiceControls.cpp).
    int robotReadCharacter (Ripple& ripple, int cell, uint32_t character, int code, double frequency,
                            double pan, int offset, int& wordNumber, bool preSpoken);
    void robotTalkOnNote (Ripple& ripple);
    void robotPickRipple (Ripple& ripple);
    bool robotVoiceHasFramesLeft (int slot) const;
    /** True once the voice's utterance has reached its first vowel, so that its unit has been heard. */
    bool robotVoiceHasBegunVowel (int slot) const;
    void retuneReadOnVoice (int slot, int note);
    void endRobotWordOnRelease (int slot);
    void dropRobotVoiceQueue (int slot);
    void cutRobotVoiceNow (int slot);
    void resetVoices() noexcept;
    void sendRippleEnd (const Ripple& ripple, int64_t position);
    void send (const ReadEvent& event);

    template <typename Fn>
    void forEachScheduledTime (Fn&& fn)
    {
        // Released ripples that still read (loops, no stop on key up) move with the others.
        for (auto& ripple : rippleList)
            if (! ripple.finished && ripple.hasDueTime())
                fn (ripple.nextDue);

        robot.forEachScheduledTime (fn);
    }

    // The robot conductor (RobotConductor.cpp, RobotArpeggio.cpp).
    struct SpeechTimes
    {
        int64_t vowel = -1;   // sample time at which the first vowel is due
        int64_t end = -1;     // sample time at which the utterance ends
    };

    int takeRobotVoice (Ripple& ripple) noexcept;
    bool robotSpeak (Ripple& ripple, int unit, int startOffset, double targetSeconds, bool hold, bool join, bool emitEvents);
    SpeechTimes robotQueue (int voice, const Phoneme* phonemes, int count, double pitch, const RobotProfile& profile,
                            double targetSeconds, int startOffset, bool hold, bool punchOnset, int64_t earliestStart);
    void emitSpokenWordEvents (const RobotUnit& unit, int rippleId, int startColumn, double velocity, int rippleNote,
                               int playedNote, int64_t sampleTime);
    enum class WordEnding { quick, release, finish };
    /** Ends the word on a voice now, or after delay samples (an unstarted word is then not held). */
    void endRobotWordAt (int voice, int delay, WordEnding ending);
    const PhonemeList* scrambledWord (int cell, int position, int wordLength, int startColumn);
    int collectHeldRobotRipples() noexcept;
    /** Of the held robot ripples collected, the first above the note, else the lowest. */
    int heldRippleAbove (int note) const noexcept;
    bool robotNextUnit (int startOffset, bool lookAhead);
    /** Sends the spoken-word events of an arpeggio step's unit. */
    void showArpStep (const RobotArpStep& step, int64_t sampleTime);

    std::array<int32_t, RobotConductorState::maxHeldRipples> heldRobotRipples {};  // indices, by note
    int32_t heldRobotCount = 0;
    int32_t robotReuseVoice = -1;   // the voice a restarted arpeggio step says its unit again on

    bool prepared = false;
};

} // namespace Plovis
