#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Carries the notes played on the editor's keys and field to the audio thread without a lock.

    The editor plays into the processor's MidiKeyboardState on the message thread; this listener
    copies each note into a single-producer, single-consumer ring with its arrival time, and the
    block loop takes them, spread over the block by those times, as the keyboard state's own
    merge would (which takes the state's lock on the audio thread).
*/
class ScreenNoteQueue : private juce::MidiKeyboardState::Listener
{
public:
    explicit ScreenNoteQueue (juce::MidiKeyboardState& state);
    ~ScreenNoteQueue() override;

    struct Note
    {
        juce::MidiMessage message;
        int samplePosition = 0;
    };

    static constexpr int capacity = 512;

    /** Audio thread: takes every note waiting and places it within a block of numSamples.
        Returns how many were written to out (at most capacity). */
    int popForBlock (std::array<Note, capacity>& out, int numSamples);

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void push (const juce::MidiMessage& message);

    struct Entry
    {
        uint8_t bytes[3] {};
        uint32_t arrivalMs = 0;
    };

    juce::MidiKeyboardState& keyboardState;
    juce::AbstractFifo fifo { capacity };
    std::array<Entry, capacity> entries {};
};
