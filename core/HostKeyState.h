#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The keys the host holds down, one bit per MIDI channel, for the editor's key strip.

    The block loop records every host message here on the audio thread (atomics only, no lock);
    the editor reads it on the message thread. All-notes-off and all-sound-off lift every key of
    their channel, as the note input treats both as the end of every note.
*/
class HostKeyState
{
public:
    /** Audio thread: note-ons press a key, note-offs and the two all-off controllers lift them. */
    void handle (const juce::MidiMessage& message) noexcept;

    /** Lifts every key, for when the host starts over and may never send the note-offs. */
    void releaseAll() noexcept;

    /** True while the host holds the note down on any channel. Any thread. */
    bool isDown (int note) const noexcept;

private:
    std::array<std::atomic<uint16_t>, 128> channelsDown {};
};
