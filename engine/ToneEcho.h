#pragma once

#include "engine/Biquad.h"
#include "engine/DelayLine.h"

#include <array>

namespace Plovis
{

/** The tone low-pass and the tempo-synced ping-pong echo that follow the sound engine.

    The mono sum enters the left line, crosses to the right one delay later and returns, darkened
    and scaled by the echo amount, to the left: repeats every three steps, alternating sides.
    Audio thread only; the lines are sized by prepare for 2 s and rendering allocates nothing.
*/
class ToneEcho
{
public:
    static constexpr double maxDelaySeconds = 0.95;

    void prepare (double newSampleRate);

    /** Silences the lines and forgets the delay, so the next chunk starts on its target at once. */
    void reset() noexcept;

    /** In place. echo is 0..0.85; the output is scaled by 0.9 even when the echo is 0. */
    void process (float* left, float* right, int n, double toneHz, double echo, double bpm, double stepBeats) noexcept;

    /** The delay in seconds for this tempo and step: three steps, capped at maxDelaySeconds. */
    static double delaySeconds (double bpm, double stepBeats) noexcept;

    /** The delay in samples the echo is gliding toward for this tempo and step. */
    double targetDelay (double bpm, double stepBeats) const noexcept;

    /** The smoothed delay in samples, -1 before the first chunk. */
    double currentDelay() const noexcept { return echoDelay; }

private:
    // Tone left, tone right, then the low-pass in the echo's feedback.
    std::array<Biquad, 3> echoFilters;
    static constexpr size_t toneLeft = 0, toneRight = 1, feedback = 2;
    DelayLine echoLineLeft, echoLineRight;
    double echoDelay = -1.0;
    double sampleRate = 48000.0;
};

} // namespace Plovis
