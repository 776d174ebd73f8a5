#pragma once

#include "engine/OutputStage.h"
#include "engine/Reverb.h"

namespace Plovis
{

/** The sound engine's effect stages, run once the sounds, the pad and the speech are mixed:
    drive, the reverb with shimmer, and the soft clip with bit reduction.

    Audio thread only; prepare sizes every line, process allocates nothing.
*/
class SoundEffects
{
public:
    struct Parameters
    {
        int bits = 16;              // 16 = no bit reduction
        double drive = 0.0;         // 0..1
        double reverbAmount = 0.0;  // 0..1
        double reverbSize = 0.6;    // 0..1
        double shimmer = 0.0;       // 0..1
    };

    void prepare (double sampleRate);
    void reset() noexcept;

    /** In place. */
    void process (float* left, float* right, int n, const Parameters& p) noexcept;

    const Reverb& getReverb() const noexcept { return reverb; }
    const OutputStage& getOutputStage() const noexcept { return output; }

private:
    Reverb reverb;
    OutputStage output;
    bool reverbRunning = false;
};

} // namespace Plovis
