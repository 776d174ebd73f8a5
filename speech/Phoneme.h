#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plovis
{

/** Acoustic class of a phoneme, as stored in PhonemeInfo::phonemeClass. */
namespace PhonemeClass
{
    enum : std::int32_t
    {
        vowel = 0,
        diphthong = 1,
        liquid = 2,     // liquids and glides
        nasal = 3,
        fricative = 4,
        stop = 5,
        affricate = 6,
        aspirate = 7
    };
}

/** One entry of the constant phoneme table: the targets the voice planner builds frames from.
    Entries live in static storage for the life of the process; Phoneme items point into it.
*/
struct PhonemeInfo
{
    const char* name;            // one or two capital letters
    std::int32_t phonemeClass;   // see PhonemeClass
    std::int32_t voiced;         // 1 or 0
    float f1, f2, f3;            // formant targets in Hz (a diphthong's start)
    float f1End, f2End, f3End;   // a diphthong's end targets in Hz, else 0
    float durationMs;            // base duration
    float noise1Hz, noise1Gain;  // band-pass noise bands of fricatives, stops and affricates
    float noise2Hz, noise2Gain;
    float broadbandGain;         // high-passed noise mixed with the two bands
};

constexpr int phonemeCount = 40;

/** The 40 phonemes: the dictionary's ARPAbet set plus AX, the short schwa. Fixed order. */
extern const std::array<PhonemeInfo, phonemeCount> phonemeTable;

/** The table entry with this name (exact, upper case), or null. */
const PhonemeInfo* findPhoneme (std::string_view name) noexcept;

/** Level of a voiced sound in dB; 0 for phonemes the level table leaves out, and for null.
    Allocation-free, so the planner may call it on the audio thread.
*/
float phonemeLevelDb (const PhonemeInfo* info) noexcept;

/** One item of a phoneme list: a phoneme, or a pause when info is null. */
struct Phoneme
{
    const PhonemeInfo* info = nullptr;
    std::int32_t stress = 1;     // 0 unstressed, 1 primary, 2 secondary
    std::uint8_t groupEnd = 0;   // 1 on the last item of a group or syllable
    float pauseMs = 0.0f;        // length of a pause item, 0 for phonemes
};

using PhonemeList = std::vector<Phoneme>;

/** Reads a pronunciation such as "HH EH0 L OW1, W ER1 L D." into a phoneme list.
    Blanks separate tokens; "|" ends a group, "," and "." end a group and add a pause;
    unknown tokens are dropped. Allocates: never call it on the audio thread.
*/
PhonemeList parsePhonemes (std::string_view text);

namespace Phonemes
{
    /** Ends the pending token: appends its phoneme to the list (a trailing digit is the stress)
        or drops it when it names no phoneme, then empties the token.
    */
    void addToken (std::string& pendingToken, PhonemeList& list);
}

} // namespace Plovis
