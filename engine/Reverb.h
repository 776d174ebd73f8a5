#pragma once

#include "engine/DelayLine.h"

#include <array>
#include <cstddef>

namespace Plovis
{

/** A feedback-delay-network reverb of eight lines with an octave-up shimmer fed back into its input.

    Two chains of four allpasses diffuse the pre-delayed mono input into the lines; an 8-point
    Hadamard mixes them, a one-pole per line darkens them, and each line's gain makes every path
    decay by 60 dB in 0.6 x 50^size seconds. Audio thread only; prepare sizes every line for the
    rate (with room for a 1.6 times longer delay) and process allocates nothing.
*/
class Reverb
{
public:
    static constexpr int numLines = 8;

    void prepare (double newSampleRate);
    void reset() noexcept;

    /** In place. size 0..1 sets the decay time, amount 0..1 the wet level, shimmer 0..1 the octave feedback. */
    void process (float* left, float* right, int n, double size, double amount, double shimmer) noexcept;

    /** The time for the network to decay by 60 dB at this size, in seconds. */
    static double decaySeconds (double size) noexcept;

    /** The wet signal enters the network this long after the dry one. */
    static constexpr double preDelaySeconds = 0.02;

    const std::array<int, numLines>& getDiffuserLengths() const noexcept { return diffuserLengths; }
    int getLineStorage (int j) const noexcept { return lines[(std::size_t) j].length(); }
    int getPreDelayStorage() const noexcept { return preDelayLine.length(); }
    int getShimmerStorage() const noexcept { return shimmerLine.length(); }

private:
    float diffuse (int chainStart, float x) noexcept;

    double sampleRate = 48000.0;
    std::array<DelayLine, numLines> lines;
    std::array<DelayLine, numLines> diffusers;
    DelayLine preDelayLine, shimmerLine;
    std::array<int, numLines> diffuserLengths {};
    std::array<double, numLines> lineLengths {};

    std::array<float, numLines> lineDelays {};
    std::array<float, numLines> lineGains {};

    std::array<float, numLines> damping {};
    double shimmerPhase = 0.0, shimmerHighPass = 0.0, modPhase = 0.0, shimmerFeedback = 0.0;
};

} // namespace Plovis
