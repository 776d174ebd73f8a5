#pragma once

#include "engine/KeyScale.h"

#include <cstdint>

namespace Plovis
{

/** What one character read plays: everything but the timbre, chosen from its sound code. */
struct SoundSpec
{
    int32_t kind = 0;            // 0..17
    double frequency = 0.0;      // Hz
    double length = 0.0;         // seconds
    int32_t semitoneOffset = 0;  // from the ripple's note to the played note
    double level = 1.0;          // 1.0, or 0.55 when bit 5 of the code is set
};

/*  The sound-choice rules, pure and stateless, shared by the engine, the robot conductor, the
    processor's chords and the editor's field view and legend; callable from any thread. Every
    index taken is clamped or masked into its table, so no input can reach outside one. The key
    lock, snapToKey, is in KeyScale.h.
*/

constexpr int32_t numSoundKinds = 18;

/** The byte a read plays: the cell's code byte flipped by the mask, rotated left within 8 bits and
    scrambled by the mod wheel. The mask and the rotation are taken modulo 256 and 8. */
int32_t soundCode (int32_t cellCodeByte, int32_t xorMask, int32_t rotate, int32_t cell, double wheelScramble) noexcept;

/** Kind, pitch, length and level of the sound for a code under the given voice, scale and key. */
SoundSpec soundForCode (int32_t code, int32_t note, int32_t voice, int32_t scale, int32_t range,
                        double decayFactor, bool keyLock, int32_t keyRoot, int32_t keyMode) noexcept;

/** The mod wheel's scramble byte for a cell: 0, or 1..255 once the amount passes the cell's share. */
int32_t flipByte (int32_t cellIndex, double amount) noexcept;

/** A 0..1 velocity or level as a gain, from -24.9 dB at 0 to unity at 1. */
double faderGain (double x) noexcept;

/** Attenuation in dB of symbol sounds under a voice (voice clamped to 0..10). */
double symbolAttenuationDb (int32_t voice) noexcept;

} // namespace Plovis
