/*
 * Turns a character's byte into the description of a sound by arithmetic and small tables. The
 * byte is first masked, rotated and perhaps flipped, and the bits of the result then choose kind,
 * octave, scale step, length and level. The level curves at the end stand apart from that path.
 */
#include "engine/SoundChoice.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    constexpr double lengthFactors[numSoundKinds] = { 0.16, 0.035, 0.09, 0.11, 0.24, 0.12, 0.07, 0.10,
                                                      1.1, 0.9, 1.0, 1.4, 1.6, 1.3, 1.5, 0.9, 0.8, 0.7 };

    constexpr int32_t scaleSteps[7][8] = {
        { 0, 3, 5, 7, 10, 12, 15, 17 },     // Minor pentatonic
        { 0, 2, 4, 7, 9, 12, 14, 16 },      // Major pentatonic
        { 0, 2, 3, 5, 7, 8, 10, 12 },       // Minor
        { 0, 2, 4, 5, 7, 9, 11, 12 },       // Major
        { 0, 12, 7, 19, 0, 12, 24, 7 },     // Machine (5ths + octaves)
        { 0, 0, 0, 0, 0, 0, 0, 0 },         // One note
        { 0, 1, 6, 11, 13, 18, 23, 25 },    // Alien
    };

    constexpr double symbolAttenuation[11] = { 10, 8, 9.5, 10, 7, 6.5, 8.5, 0, 5.5, 5, 5 };
}

int32_t soundCode (int32_t cellCodeByte, int32_t xorMask, int32_t rotate, int32_t cell, double wheelScramble) noexcept
{
    const auto b = (uint32_t) ((cellCodeByte ^ xorMask) & 0xFF);
    const auto r = (uint32_t) (rotate & 7);
    // Rotates left within 8 bits: 0x81 by 1 gives 0x03. The outer & 7 turns the right shift of 8
    // at r = 0 into 0, leaving b unchanged.
    const auto rotated = ((b << r) | (b >> ((8u - r) & 7u))) & 0xFFu;
    return (int32_t) ((rotated ^ (uint32_t) flipByte (cell, wheelScramble)) & 0xFFu);
}

SoundSpec soundForCode (int32_t code, int32_t note, int32_t voice, int32_t scale, int32_t range,
                        double decayFactor, bool keyLock, int32_t keyRoot, int32_t keyMode) noexcept
{
    code &= 0xFF;
    voice = std::clamp (voice, 0, 10);
    scale = std::clamp (scale, 0, 6);
    range = std::clamp (range, 0, 2);

    SoundSpec spec;
    spec.kind = code >> 5;

    // Codes 0..31 and 64..127 take the chosen voice; the rest keep their digital sound.
    if (voice != 0 && (spec.kind == 0 || spec.kind == 2 || spec.kind == 3))
        spec.kind = voice + 7;

    int32_t octave = 0;
    // Octave down needs bit 0x10 too, which also lengthens the sound. Code 0x4D in range 1, scale
    // 0 gives 12 + 12 = 24 semitones.
    const auto octaveBits = code & 0x18;

    if (range != 0 && octaveBits == 0x08)
        octave = 12;
    else if (range == 2 && octaveBits == 0x18)
        octave = -12;

    spec.semitoneOffset = octave + scaleSteps[scale][code & 7];

    // Snapping works on the absolute note, so the offset is rebuilt relative to the played one.
    if (keyLock)
        spec.semitoneOffset = snapToKey (note + spec.semitoneOffset, keyRoot, keyMode) - note;

    spec.frequency = 440.0 * std::pow (2.0, (note + spec.semitoneOffset - 69) / 12.0);

    const bool longer = (code & 0x10) != 0;
    const double base = decayFactor * lengthFactors[spec.kind];

    if (spec.kind < 8)
    {
        spec.length = longer ? base * 1.6 : base;
    }
    else
    {
        const double length = longer ? base * 1.3 : base;
        // std::min would let a NaN first argument through, hence the separate test.
        spec.length = std::isnan (length) ? 5.0 : std::min (length, 5.0);
    }

    // This bit is also the lowest of the kind, so with a voice chosen, codes 96..127 repeat 64..95
    // at 0.55.
    spec.level = (code & 0x20) != 0 ? 0.55 : 1.0;

    if (spec.kind == 8 || spec.kind == 13)
    {
        spec.frequency *= 2.0;
        spec.semitoneOffset += 12;
    }
    else if (spec.kind == 16 || spec.kind == 17)
    {
        spec.frequency *= 0.5;
        spec.semitoneOffset -= 12;
    }

    return spec;
}

int32_t flipByte (int32_t cellIndex, double amount) noexcept
{
    // Written as a negation so that NaN also means no flip.
    if (! (amount > 0.0))
        return 0;

    uint32_t h = 0x7F4A7C15u + (uint32_t) cellIndex * 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;

    // The low half of the hash decides and the high half gives a value of 1..255, never 0. A cell
    // flipped at one amount keeps the same flip at any higher one.
    if (amount > (h & 0xFFFFu) / 65536.0)
        return (int32_t) ((h >> 16) % 255u + 1u);

    return 0;
}

double faderGain (double x) noexcept
{
    const double clamped = std::clamp (x, 0.0, 1.0);
    // The top gives 0 dB; the bottom gives -24.9 dB, about 0.057, not silence.
    return std::pow (10.0, -24.9 * std::pow (1.0 - clamped, 1.75) / 20.0);
}

double symbolAttenuationDb (int32_t voice) noexcept
{
    return symbolAttenuation[std::clamp (voice, 0, 10)];
}

} // namespace Plovis
