#pragma once

#include "engine/DelayLine.h"

#include <array>

namespace Plovis
{

/** Delays the character sounds, the pad and the clean bus by the robot's lead, so that speech
    planned to start early lands on the beat while everything else comes late by the same amount.

    Audio thread only; the lines hold a quarter of a second and are sized by prepare. A change of
    the delay clears them: a short gap rather than a click of stale samples.
*/
class LatencyAlign
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Delays all three buffers in place by latency samples (none below 1). */
    void process (float* left, float* right, float* clean, int n, int latency) noexcept;

    int getLineLength() const noexcept { return lines[0].length(); }
    int getDelay() const noexcept { return alignDelay; }

private:
    std::array<DelayLine, 3> lines;
    int alignDelay = 0;
};

} // namespace Plovis
