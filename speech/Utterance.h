#pragma once

#include "speech/Phoneme.h"
#include "speech/RobotProfile.h"

#include <array>
#include <cstdint>

namespace Plovis
{

/** One utterance waiting in a voice's queue: its phonemes, pitch, sound and timing.

    A fixed-size slot, so that queueing on the audio thread copies and never allocates.
*/
struct Utterance
{
    static constexpr int maxPhonemes = 160;

    std::array<Phoneme, maxPhonemes> phonemes {};
    int64_t count = 0;
    double pitch = 110.0;          // Hz
    RobotProfile profile;
    double targetSeconds = 0.0;    // 0 or less keeps the natural length
    int32_t startOffset = 0;       // samples from the start of the next rendered chunk
    uint8_t hold = 0;              // hold the last vowel open until the word is ended
    uint8_t punchOnset = 0;        // louder bursts before the first vowel
    int64_t leadTarget = -1;       // length the part before the first vowel is squeezed to; negative: none
};

} // namespace Plovis
