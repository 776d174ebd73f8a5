#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Carries the notes played on the editor's keys and field to the audio thread without a lock.

    The editor plays into the processor's MidiKeyboardState on the message thread; this listener
    copies each note into a single-producer, single-consumer ring with its arrival time, and the
    block loop takes them, spread over the block by those times, as the keyboard state's own
    merge would (which takes the state's lock on the audio thread). Like that merge it drops the
    notes that arrived more than maxAgeMs before the newest one, so clicks made while no block
    ran do not all start at once; unlike it, no note it started is ever left without its end.
*/
class ScreenNoteQueue : private juce::MidiKeyboardState::Listener
{
public:
    using Clock = juce::uint32 (*)();

    /** The clock gives the arrival times in milliseconds; tests may pass their own. */
    explicit ScreenNoteQueue (juce::MidiKeyboardState& state, Clock clock = &juce::Time::getMillisecondCounter);
    ~ScreenNoteQueue() override;

    struct Note
    {
        juce::MidiMessage message;
        int samplePosition = 0;
    };

    static constexpr int capacity = 512;

    /** How much older than the newest waiting note a note may be and still play. */
    static constexpr juce::uint32 maxAgeMs = 500;

    /** Audio thread: takes every note waiting and places it within a block of numSamples.
        A note-on older than maxAgeMs is dropped, and so is a note-off whose note-on never
        played; the note-off of a note that plays is always kept (at the block's start when it
        is overdue). Returns how many were written to out, in time order. */
    int popForBlock (std::array<Note, capacity>& out, int numSamples);

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void push (const juce::MidiMessage& message);

    struct Entry
    {
        uint8_t bytes[3] {};
        juce::uint32 arrivalMs = 0;
    };

    /** One bit per MIDI channel for each note. */
    using ChannelBits = std::array<uint16_t, 128>;

    juce::MidiKeyboardState& keyboardState;
    const Clock clock;
    juce::AbstractFifo fifo { capacity };
    std::array<Entry, capacity> entries {};

    // Message thread: notes whose note-on went into the ring and whose note-off has not yet.
    // The ring always keeps a slot free for each of their note-offs, so a full ring can refuse
    // a note-on but never lose the note-off of one it took.
    ChannelBits queuedDown {};
    int queuedDownCount = 0;

    // Audio thread: notes whose note-on was handed to the block loop and whose note-off not yet.
    ChannelBits startedDown {};
};
