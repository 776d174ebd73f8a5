#pragma once

#include <cmath>
#include <cstdint>

namespace Plovis
{

/** Everything the engine needs of the parameters, already in the engine's own units.

    The processor fills a fresh record once per block and on every mod-wheel message (audio
    thread) and copies it whole into the engine; the preset bank builds one per settings string
    (message thread). A default-constructed record holds the defaults, here and nowhere else.
*/
struct Settings
{
    int32_t voice = 0;              // 0 "Digital", 1..10 the named voices
    bool padWarm = false;           // pad sound "Warm" instead of "From the text"
    double space = 0.0;             // reverb amount 0..1
    double size = 0.6;              // reverb size 0..1
    double shimmer = 0.0;           // reverb shimmer 0..1
    bool typedOrder = false;        // read as typed instead of nearest first
    int32_t timing = 0;             // 0 free, 1 locked to the step grid
    bool playAtOnce = false;        // locked timing, but a note's reads start at once
    bool stopOnRelease = false;     // a released key stops its ripple
    double pad = 0.0;               // pad level 0..1
    double bpm = 120.0;             // beats per minute
    double stepBeats = 0.25;        // one reading step, in beats
    int32_t length = 3;             // loop-length index 0..7 (7 = endless)
    double spread = 0.2;            // scatter 0..1
    int32_t xorMask = 0;            // flip mask on character codes 0..255
    int32_t rotate = 0;             // bit rotation of character codes 0..7
    double drift = 0.0;             // mutation amount 0..1
    double wheelScramble = 0.0;     // mod-wheel scramble amount 0..1
    double wheelMutate = 0.0;       // mod-wheel mutate amount 0..1
    int32_t bits = 16;              // bit depth 2..16 (16 = clean)
    double drive = 0.0;             // drive amount 0..1
    double decayFactor = 1.0;       // multiplier on every character sound's length
    int32_t range = 1;              // octaves: 0 none, 1 up, 2 up and down
    double width = 0.7;             // stereo width 0..1
    double toneHz = 9000.0;         // tone low-pass cut-off, Hz
    double echo = 0.3;              // echo amount 0..0.85
    int32_t scale = 0;              // scale index 0..6
    bool keyLock = false;           // snap pitches to the key
    int32_t keyRoot = 0;            // key root 0..11 (C..B)
    int32_t keyMode = 0;            // key scale 0..8
    int32_t robot = 0;              // 0 off, 1..6 the robots
    int32_t robotSays = 0;          // 0 words, 1 letters, 2 babble
    bool robotNatural = false;      // robot timing "Natural"
    bool robotSing = false;         // robot timing "Sing" or "Sing early"
    bool robotArp = false;          // robot timing "Arp"
    double wheelVibrato = 0.0;      // mod-wheel vibrato amount for the robot 0..1
    bool readOn = false;            // reading goes on after the key is released
    bool autoVibrato = true;        // robot voices add vibrato by themselves
    double robotLevel = 0.8;        // robot voice level 0..1
    int32_t robotLead = 1;          // lead-in: 0 off, 1 normal, 2 early ("Sing early")
    double robotLilt = 0.25;        // intonation 0..1
    double robotHuman = 1.0;        // robot humanising 0..1
    double letterGain = 1.0;        // linear gain of letter sounds
    double numberGain = 1.0;        // linear gain of digit sounds
    double symbolGain = 1.0;        // linear gain of symbol sounds
    double eqLowDb = 0.0;           // low shelf gain, dB
    double eqMudDb = 0.0;           // mud band cut, dB (0..12, applied as a cut)
    double eqAirDb = 0.0;           // air shelf gain, dB
};

/** The curve of an exponential control: its value at a position 0..1 is base × growth^position.
    The settings snapshot, the preset strings, the parameters' texts and readers and the reverb
    all take these three from here. */
struct ExponentialCurve
{
    double base, growth;

    double at (double position) const noexcept { return base * std::pow (growth, position); }
};

constexpr ExponentialCurve decayFactorCurve { 0.25, 16.0 };  // multiplier on every sound's length
constexpr ExponentialCurve toneCutoffCurve { 300.0, 60.0 };  // tone low-pass cut-off, Hz
constexpr ExponentialCurve reverbTimeCurve { 0.6, 50.0 };    // reverb decay time, seconds

/** A mix fader's level in dB as a linear gain; the fader's bottom (-30 dB, shown "off") is silence. */
inline double dbToGain (double db) noexcept
{
    return db <= -29.95 ? 0.0 : std::pow (10.0, db / 20.0);
}

} // namespace Plovis
