#pragma once

#include <cstdint>

namespace Plovis
{

/** The sound of one robot: its source, speed, intonation and the effects that colour it.

    Plain data, built by the robot conductor and copied into every queued utterance; the voice
    reads it on the audio thread.
*/
struct RobotProfile
{
    int32_t sourceShape = 0;      // 0 soft glottal pulse, any other value a band-limited sawtooth
    double speed = 1.0;           // planned lengths are divided by it (at least 0.25)
    double lilt = 0.0;            // depth of the intonation contour
    int32_t contourEnd = 0;       // last vowel: 0 plain, 1 falling, 2 rising, 3 raised end
    double formantScale = 1.0;
    double ring = 0.0;            // ring modulation and short echo, 0 off
    uint8_t pitchSyncEcho = 0;    // the echo delay follows the pitch period
    double ringHz = 0.0;          // 0 rings at the glottal phase
    double lowpassHz = 20000.0;   // upper limit for the noise bands
    uint8_t crush = 0;            // 8 kHz sample-and-hold on the output
    double level = 1.0;
    double jitter = 0.0;
    double shimmer = 0.0;
    double breath = 0.0;
};

} // namespace Plovis
