/*
 * Keeps a 16-bit mask per note, one bit per MIDI channel, so a key held on two channels stays down
 * until both let go.
 */
#include "core/HostKeyState.h"
#include "core/MidiChannelBits.h"

void HostKeyState::handle (const juce::MidiMessage& message) noexcept
{
    const int channel = message.getChannel();

    // System messages report channel 0, which would make bitOf shift by a negative amount.
    if (! MidiChannelBits::isChannel (channel))
        return;

    const auto bit = MidiChannelBits::bitOf (channel);

    if (message.isNoteOnOrOff())
    {
        const int note = message.getNoteNumber();

        if (note < 0 || note >= (int) channelsDown.size())
            return;

        // A note-on with velocity 0 counts as a note-off here.
        if (message.isNoteOn())
            channelsDown[(size_t) note].fetch_or (bit);
        else
            channelsDown[(size_t) note].fetch_and ((uint16_t) ~bit);
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        for (auto& down : channelsDown)
            down.fetch_and ((uint16_t) ~bit);
    }
}

void HostKeyState::releaseAll() noexcept
{
    for (auto& down : channelsDown)
        down.store (0);
}

bool HostKeyState::isDown (int note) const noexcept
{
    return note >= 0 && note < (int) channelsDown.size() && channelsDown[(size_t) note].load() != 0;
}
