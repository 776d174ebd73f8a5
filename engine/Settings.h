#pragma once

#include <cstdint>

namespace Plovis
{

/** Snapshot of every parameter the engine reads, in the engine's own units. Taken by the
    processor once per block and on every mod-wheel message; the engine only reads it.
*/
struct Settings
{
    int32_t voice = 0;
    bool padWarm = false;
    double space = 0.0;
    double size = 0.6;
    double shimmer = 0.0;
    bool typedOrder = false;
    int32_t timing = 0;
    bool playAtOnce = false;
    bool stopOnRelease = false;
    double pad = 0.0;
    double bpm = 120.0;
    double stepBeats = 0.25;
    int32_t length = 3;
    double spread = 0.2;
    int32_t xorMask = 0;
    int32_t rotate = 0;
    double drift = 0.0;
    double wheelScramble = 0.0;
    double wheelMutate = 0.0;
    int32_t bits = 16;
    double drive = 0.0;
    double decayFactor = 1.0;
    int32_t range = 1;
    double width = 0.7;
    double toneHz = 9000.0;
    double echo = 0.3;
    int32_t scale = 0;
    bool keyLock = false;
    int32_t keyRoot = 0;
    int32_t keyMode = 0;
    int32_t robot = 0;
    int32_t robotSays = 0;
    bool robotNatural = false;
    bool robotSing = false;
    bool robotArp = false;
    double wheelVibrato = 0.0;
    bool readOn = false;
    bool autoVibrato = true;
    double robotLevel = 0.8;
    int32_t robotLead = 1;
    double robotLilt = 0.25;
    double robotHuman = 1.0;
    double letterGain = 1.0;
    double numberGain = 1.0;
    double symbolGain = 1.0;
    double eqLowDb = 0.0;
    double eqMudDb = 0.0;
    double eqAirDb = 0.0;
};

} // namespace Plovis
