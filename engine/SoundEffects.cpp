/*
 * Drives the stereo mix, adds reverb and ends in the output stage, all in place on the same two
 * buffers. reverbRunning carries from one call to the next whether the reverb ran, which decides
 * if its lines are emptied first.
 */
#include "engine/SoundEffects.h"

#include "engine/DriveCurve.h"

namespace Plovis
{

void SoundEffects::prepare (double sampleRate)
{
    reverb.prepare (sampleRate);
    output.prepare (sampleRate);
    reverbRunning = false;
}

void SoundEffects::reset() noexcept
{
    reverb.reset();
    output.reset();
    reverbRunning = false;
}

void SoundEffects::process (float* left, float* right, int n, const Parameters& p) noexcept
{
    if (p.drive > 0.0)
    {
        const DriveCurve curve (p.drive);

        for (int i = 0; i < n; ++i)
        {
            left[i] = (float) curve (left[i]);
            right[i] = (float) curve (right[i]);
        }
    }

    if (p.reverbAmount > 0.0)
    {
        // A reverb switched off froze its tail; switched back on it starts empty rather than replay it.
        if (! reverbRunning)
            reverb.reset();

        reverbRunning = true;
        reverb.process (left, right, n, p.reverbSize, p.reverbAmount, p.shimmer);
    }
    else
    {
        reverbRunning = false;
    }

    // Called even when drive and reverb are both off, and given drive a second time.
    output.process (left, right, n, p.bits, p.drive);
}

} // namespace Plovis
