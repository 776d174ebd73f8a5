#pragma once

#include <cstdint>

/** One bit per MIDI channel 1..16, for tables of which channels hold a note down. */
namespace MidiChannelBits
{
inline bool isChannel (int channel) noexcept { return channel >= 1 && channel <= 16; }
inline uint16_t bitOf (int channel) noexcept { return (uint16_t) (1u << (channel - 1)); }
} // namespace MidiChannelBits
