#pragma once

#include "engine/LatencyAlign.h"
#include "engine/OutputStage.h"
#include "engine/Reverb.h"

namespace Plovis
{

/** The sound engine's own stages after the sounds and the pad have rendered: the "Sing early"
    alignment, the join of the robot's speech, drive, the reverb with shimmer, and the soft clip
    with bit reduction. The clean bus is only aligned; it skips every other stage.

    Audio thread only; prepare sizes every line, process allocates nothing.
*/
class SoundEffects
{
public:
    struct Parameters
    {
        int latency = 0;            // samples the sounds come late by, so that early speech lines up
        int bits = 16;              // 16 = no bit reduction
        double drive = 0.0;         // 0..1
        double reverbAmount = 0.0;  // 0..1
        double reverbSize = 0.6;    // 0..1
        double shimmer = 0.0;       // 0..1
    };

    void prepare (double sampleRate);
    void reset() noexcept;

    /** In place on left, right and clean. The speech buses are added undelayed when both are given. */
    void process (float* left, float* right, float* clean, int n,
                  const float* speechLeft, const float* speechRight, const Parameters& p) noexcept;

    const Reverb& getReverb() const noexcept { return reverb; }
    const LatencyAlign& getAlign() const noexcept { return align; }
    const OutputStage& getOutputStage() const noexcept { return output; }

private:
    LatencyAlign align;
    Reverb reverb;
    OutputStage output;
    bool reverbRunning = false;
};

} // namespace Plovis
