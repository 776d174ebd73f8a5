#pragma once

#include <cstdint>
#include <vector>

namespace Plovis
{

/** Delays the character sounds, the pad and the clean bus by the speech lead, so that speech
    planned ahead of the beat lines up with them ("Sing early"). Three lines of a quarter second;
    sized by prepare, audio thread afterwards.
*/
class LatencyAlign
{
public:
    /** Sizes the lines for the sample rate and clears them (allocates). */
    void prepare (double sampleRate);

    /** Zeroes the lines and forgets the delay they were cleared for. */
    void clear() noexcept;

    /** Delays the three buffers by latency samples in place (at most the line length - 2);
        below 1 nothing is delayed. A new delay clears the lines first, so no stale samples play.
    */
    void process (float* left, float* right, float* clean, int numSamples, int latency) noexcept;

    int getDelay() const noexcept { return alignDelay; }

private:
    struct Line
    {
        std::vector<float> samples;
        int32_t writePosition = 0;

        void clear() noexcept;
        void delay (float* buffer, int numSamples, int delaySamples) noexcept;
    };

    Line alignLeft, alignRight, alignClean;
    int32_t alignDelay = 0;
};

} // namespace Plovis
