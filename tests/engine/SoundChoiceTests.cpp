/*
 * Pins down how a character code becomes a sound: soundCode masks, rotates and scrambles the
 * character into a byte, and soundForCode reads kind, pitch, length and level out of that byte
 * together with the voice, scale, octave range and key. Tables of worked cases fix exact results,
 * and the helpers for key snapping, scrambling, fader gain and symbol level have tables of their
 * own. Two sweeps at the end run soundForCode over whole ranges of input, inside and outside its
 * tables, and hold each result to the limits in isSane.
 */
#include "engine/SoundChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace Plovis;

// Only the voices that the cases name are listed; the numbers in between are valid too, up to 10.
enum Voice { digital = 0, glass = 1, feltPiano = 5, harp = 7, sawBass = 9 };
enum Range { none = 0, up = 1, upAndDown = 2 };

// The fields up to decayFactor go into soundForCode, and those from kind on are what it must give
// back.
struct SoundCase
{
    const char* name;
    int32_t code;
    int32_t voice;
    int32_t range;
    double decayFactor;
    int32_t kind;
    double hertz;
    int32_t semitones;
    double length;
    double level;
};

// Note 60, "Minor pentatonic", no key lock.
TEST (SoundChoice, SoundForCodeCaseTable)
{
    // The cases show the byte's layout. The top three bits give the kind, bits 3 and 4 the octave,
    // and the low three the scale step. 0x5A is 010 11 010: kind 2, an octave down, third step.
    // With saw bass that makes -12 + 5 - 12 = -19 semitones, and the kind becomes 16, since a
    // voice other than digital replaces kinds 2 and 3 by voice + 7. Bit 4 also lengthens the sound
    // 1.6 times, and bit 5 lowers the level to 0.55.
    const std::vector<SoundCase> cases {
        { "A, digital", 0x41, digital, up, 1, 2, 311.13, 3, 0.09, 1.0 },
        { "A, glass sounds an octave up", 0x41, glass, up, 1, 8, 622.25, 15, 1.1, 1.0 },
        { "a, digital, quieter", 0x61, digital, up, 1, 3, 311.13, 3, 0.11, 0.55 },
        { "a, felt piano", 0x61, feltPiano, up, 1, 12, 311.13, 3, 1.6, 0.55 },
        { "0x28 up and down goes up", 0x28, digital, upAndDown, 1, 1, 523.25, 12, 0.035, 0.55 },
        { "0x38 up and down goes down", 0x38, digital, upAndDown, 1, 1, 130.81, -12, 0.056, 0.55 },
        { "0x38 up stays", 0x38, digital, up, 1, 1, 261.63, 0, 0.056, 0.55 },
        { "0x28 with no octaves", 0x28, digital, none, 1, 1, 261.63, 0, 0.035, 0.55 },
        { "saw bass sounds an octave down", 0x5A, sawBass, upAndDown, 1, 16, 87.31, -19, 1.04, 1.0 },
        { "0xB7 longer and quieter", 0xB7, digital, up, 1, 5, 698.46, 17, 0.192, 0.55 },
        { "tick keeps its sound under a voice", 0x28, harp, up, 1, 1, 523.25, 12, 0.035, 0.55 },
        { "high codes keep theirs", 0xC8, harp, up, 1, 6, 523.25, 12, 0.07, 1.0 },
        { "decay 100, glass is capped at 5 s", 0x50, glass, up, 4, 8, 523.25, 12, 5.0, 1.0 },
        { "decay 100, digital is not capped", 0x50, digital, up, 4, 2, 261.63, 0, 0.576, 1.0 },
        { "decay 0 shortens", 0x41, digital, up, 0.25, 2, 311.13, 3, 0.0225, 1.0 },
    };

    for (const auto& c : cases)
    {
        // Scale 0 and no key lock, so the root and mode of 0 have no say. The decay factor
        // multiplies the length before the cap: glass at 0x50 would last 1.1 * 1.6 * 4 = 7.04 s
        // and is held to 5.
        const auto spec = soundForCode (c.code, 60, c.voice, 0, c.range, c.decayFactor, false, 0, 0);
        EXPECT_EQ (spec.kind, c.kind) << c.name;
        EXPECT_NEAR (spec.frequency, c.hertz, 0.01) << c.name;
        EXPECT_EQ (spec.semitoneOffset, c.semitones) << c.name;
        EXPECT_NEAR (spec.length, c.length, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ (spec.level, c.level) << c.name;
    }
}

TEST (SoundChoice, EveryScaleStepsByTheLowThreeBits)
{
    // Code 0x07: kind 0, the top step of each scale; code 0x02: the third step.
    const int32_t topSteps[7] = { 17, 16, 12, 12, 7, 0, 25 };
    // Both codes have their octave bits clear, and the calls use digital and no range, so the
    // offset is the scale step and nothing else.
    const int32_t thirdSteps[7] = { 5, 4, 3, 4, 7, 0, 6 };

    for (int32_t scale = 0; scale < 7; ++scale)
    {
        EXPECT_EQ (soundForCode (0x07, 60, digital, scale, none, 1, false, 0, 0).semitoneOffset, topSteps[scale]) << scale;
        EXPECT_EQ (soundForCode (0x02, 60, digital, scale, none, 1, false, 0, 0).semitoneOffset, thirdSteps[scale]) << scale;
    }
}

TEST (SoundChoice, KeyLockSnapsThePlayedNoteBeforeTheVoicesOctave)
{
    struct KeyCase { const char* name; int32_t code, voice, root, mode, semitones; double hertz; };
    // Code 0x41 on note 60 plays 63 before the lock. In C major that becomes 62, an offset of 2;
    // glass then adds 12 for 14, and saw bass takes 12 away for -10.
    const std::vector<KeyCase> cases {
        // 63 (E flat) lies between D and E in C major: the lower wins.
        { "A in C major", 0x41, digital, 0, 0, 2, 293.66 },
        { "A in C minor keeps E flat", 0x41, digital, 0, 1, 3, 311.13 },
        { "A in D major", 0x41, digital, 2, 0, 2, 293.66 },
        { "A with glass in C major", 0x41, glass, 0, 0, 14, 587.33 },
        { "A with saw bass in C major", 0x41, sawBass, 0, 0, -10, 146.83 },
        { "root 14 is root 2", 0x41, digital, 14, 0, 2, 293.66 },
        { "mode 99 is minor pentatonic", 0x41, digital, 0, 99, 3, 311.13 },
    };

    for (const auto& c : cases)
    {
        const auto spec = soundForCode (c.code, 60, c.voice, 0, up, 1, true, c.root, c.mode);
        EXPECT_EQ (spec.semitoneOffset, c.semitones) << c.name;
        EXPECT_NEAR (spec.frequency, c.hertz, 0.01) << c.name;
    }
}

TEST (SoundChoice, SnapToKeyTakesTheNearestAndTheLowerOnATie)
{
    struct SnapCase { int32_t note, root, mode, expected; };
    // 61 in C major is as near to 60 as to 62, so it goes down. The last case ties between -1 and
    // 1 and gives -1: the result is not held at 0, so callers can get a note below the MIDI range.
    const std::vector<SnapCase> cases {
        { 61, 0, 0, 60 }, { 66, 0, 0, 65 }, { 60, 0, 0, 60 }, { 63, 0, 7, 62 }, { 61, 0, 8, 60 },
        { 70, 2, 1, 70 }, { 61, 0, 99, 60 }, { 1, 11, 0, 1 }, { 0, 11, 0, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (snapToKey (c.note, c.root, c.mode), c.expected) << c.note << " root " << c.root << " mode " << c.mode;
}

TEST (SoundChoice, FlipByteGrowsWithTheAmountAndKeepsItsByte)
{
    struct FlipCase { int32_t cell; double amount; int32_t expected; };
    // Each cell has its own threshold: cell 1 is still 0 at an amount of 0.4 and has its byte, 50,
    // at 0.5.
    const std::vector<FlipCase> cases {
        { 1, 0.5, 50 }, { 1, 0.4, 0 }, { 3, 0.2, 107 }, { 3, 0.17, 0 }, { 0, 0.99, 13 }, { 0, 0.98, 0 }, { -1, 1.0, 223 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (flipByte (c.cell, c.amount), c.expected) << c.cell << " at " << c.amount;

    // Both a zero amount and a NaN must leave the cell alone.
    for (int32_t cell = 0; cell < 2800; ++cell)
    {
        ASSERT_EQ (flipByte (cell, 0.0), 0);
        ASSERT_EQ (flipByte (cell, std::nan ("")), 0);

        // Holds the first byte that is not 0. From then on each larger amount must give that same
        // byte, so turning the amount up adds scrambled cells without changing those already
        // scrambled.
        int32_t scrambled = 0;
        for (int step = 1; step <= 20; ++step)
        {
            const auto b = flipByte (cell, step * 0.05);
            if (scrambled != 0)
                ASSERT_EQ (b, scrambled) << cell;
            scrambled = b;
        }

        // At the full amount no cell may be left at 0, because a 0 would change nothing in the
        // code it is combined with.
        ASSERT_TRUE (scrambled >= 1 && scrambled <= 255) << cell;
    }
}

TEST (SoundChoice, FaderGainRunsFromMinus25DecibelsToUnity)
{
    EXPECT_DOUBLE_EQ (faderGain (1.0), 1.0);
    EXPECT_NEAR (faderGain (0.0), 0.0568853, 1e-7);
    EXPECT_DOUBLE_EQ (faderGain (-5.0), faderGain (0.0));
    EXPECT_DOUBLE_EQ (faderGain (7.0), 1.0);
    // Halfway is about -7.4 dB, not half of the bottom's -24.9 dB: the fader is not linear in
    // decibels. Positions outside 0 to 1 count as the nearer end.
    EXPECT_NEAR (faderGain (0.5), 0.426441, 1e-6);
}

TEST (SoundChoice, SoundCodeFlipsRotatesAndScrambles)
{
    // 0x41 is 0100 0001. One place to the left gives 1000 0010, or 0x82; seven places wrap round
    // to 1010 0000, or 0xA0. The scramble byte is applied after the rotation, which is why 50 is
    // combined with 0x82 and not with 0x41.
    EXPECT_EQ (soundCode ('A', 0, 0, 0, 0.0), 0x41);
    EXPECT_EQ (soundCode ('A', 32, 0, 0, 0.0), 0x61);
    EXPECT_EQ (soundCode ('A', 0, 1, 0, 0.0), 0x82);
    EXPECT_EQ (soundCode ('A', 0, 7, 0, 0.0), 0xA0);
    EXPECT_EQ (soundCode ('A', 0, 1, 1, 0.5), 0x82 ^ 50);

    // Out-of-range masks and shifts are taken modulo 256 and 8, never as undefined shifts.
    EXPECT_EQ (soundCode ('A', 0x100 + 32, 0, 0, 0.0), 0x61);
    EXPECT_EQ (soundCode ('A', 0, 9, 0, 0.0), 0x82);
    EXPECT_EQ (soundCode ('A', 0, -1, 0, 0.0), 0xA0);
    // Only the low byte of a character takes part, and that of 0x1F600 is 0x00.
    EXPECT_EQ (soundCode (0x1F600, 0, 0, 0, 0.0), 0x00);
}

TEST (SoundChoice, SymbolAttenuationByVoice)
{
    const double expected[11] = { 10, 8, 9.5, 10, 7, 6.5, 8.5, 0, 5.5, 5, 5 };

    for (int32_t voice = 0; voice < 11; ++voice)
        EXPECT_DOUBLE_EQ (symbolAttenuationDb (voice), expected[voice]);

    // A voice below the table reads as voice 0, one above it as voice 10.
    EXPECT_DOUBLE_EQ (symbolAttenuationDb (-3), 10);
    EXPECT_DOUBLE_EQ (symbolAttenuationDb (40), 5);
}

//==============================================================================
// Octave, scale step, the voice's octave and the key lock's move together stay within -30..+56.
::testing::AssertionResult isSane (const SoundSpec& spec, int32_t note)
{
    // Equal temperament with note 69 at 440 Hz: note 60 with an offset of 3 is 63, six semitones
    // lower, or 311.13 Hz. This ties the two results together, so neither can change alone.
    const double expectedHertz = 440.0 * std::pow (2.0, (note + spec.semitoneOffset - 69) / 12.0);
    // The 5 s cap applies from kind 8 up, the kinds that voices bring in. The level is compared
    // exactly because it takes one of two constants.
    const bool fine = spec.kind >= 0 && spec.kind < numSoundKinds
                   && std::isfinite (spec.length) && spec.length > 0.0 && (spec.kind < 8 || spec.length <= 5.0)
                   && (spec.level == 1.0 || spec.level == 0.55)
                   && std::isfinite (spec.frequency) && spec.frequency > 0.0
                   && std::abs (spec.frequency - expectedHertz) <= expectedHertz * 1e-12
                   && spec.semitoneOffset >= -30 && spec.semitoneOffset <= 56;

    if (fine)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "kind " << spec.kind << ", " << spec.frequency << " Hz, " << spec.semitoneOffset
                                         << " semitones, " << spec.length << " s, level " << spec.level << ", note " << note;
}

TEST (SoundChoiceProperties, EveryByteUnderEveryVoiceScaleRangeAndKeyIsSane)
{
    // About 12.8 million calls, all on note 60; the next test varies the note. ASSERT stops at the
    // first failure, so one broken rule does not print millions of messages.
    for (int32_t code = 0; code < 256; ++code)
        for (int32_t voice = 0; voice <= 10; ++voice)
            for (int32_t scale = 0; scale <= 6; ++scale)
                for (int32_t range = 0; range <= 2; ++range)
                    for (int32_t root = 0; root < 12; ++root)
                        for (int32_t mode = 0; mode <= 8; ++mode)
                            for (bool keyLock : { false, true })
                                ASSERT_TRUE (isSane (soundForCode (code, 60, voice, scale, range, 1.0, keyLock, root, mode), 60))
                                    << "code " << code << " voice " << voice << " scale " << scale << " range " << range
                                    << " root " << root << " mode " << mode << " lock " << keyLock;
}

TEST (SoundChoiceProperties, IndicesOutsideTheirTablesAreClampedOrMasked)
{
    for (int32_t code : { -1, 0, 255, 256, 0x1F600, -100000 })
        for (int32_t voice : { -5, 0, 10, 11, 1000 })
            for (int32_t scale : { -1, 0, 6, 7, 99 })
                for (int32_t range : { -1, 0, 2, 3 })
                    for (int32_t root : { -13, -1, 0, 11, 12, 1000 })
                        for (int32_t mode : { -1, 0, 8, 9, 99 })
                            for (int32_t note : { 0, 21, 60, 108, 127 })
                                for (double decay : { 0.25, 1.0, 4.0 })
                                {
                                    const auto spec = soundForCode (code, note, voice, scale, range, decay, true, root, mode);
                                    ASSERT_TRUE (isSane (spec, note)) << "code " << code << " voice " << voice;
                                    // The kind must match a call with the code masked to its byte
                                    // and the voice, scale and range clamped, so code 256 acts as
                                    // 0 and voice 1000 as 10. Root and mode go in unchanged on
                                    // both sides, and isSane above covers their effect.
                                    ASSERT_EQ (spec.kind, soundForCode (code & 0xFF, note, std::clamp (voice, 0, 10), std::clamp (scale, 0, 6),
                                                                        std::clamp (range, 0, 2), decay, true, root, mode).kind);
                                }
}

} // namespace
