#include "engine/TailLength.h"

#include "engine/LoopLength.h"
#include "engine/Reverb.h"
#include "engine/SoundChoice.h"
#include "engine/ToneEcho.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{
namespace
{
    constexpr double sixtyDbInTimeConstants = 6.907755278982137;   // ln 1000

    double finiteOr (double value, double fallback) noexcept { return std::isfinite (value) ? value : fallback; }

    /** The longest sound any code plays under this voice and decay. */
    double longestSoundSeconds (const Settings& s) noexcept
    {
        double longest = 0.0;
        for (int32_t code = 0; code < 256; ++code)
            longest = std::max (longest, soundForCode (code, 60, s.voice, 0, 0, s.decayFactor, false, 0, 0).length);
        return longest;
    }

    /** What a released ripple still reads: the rest of its loop (a scattered step may be longer). */
    double readingSeconds (const Settings& s, double bpm) noexcept
    {
        if (s.stopOnRelease)
            return 0.0;

        const int loop = loopLengthFor (s.length);
        const double step = 60.0 / bpm * s.stepBeats * (1.0 + std::clamp (s.spread, 0.0, 1.0));
        return (loop > 0 ? loop : endlessReadsAfterRelease) * step;
    }

    double reverbSeconds (const Settings& s) noexcept
    {
        if (s.space <= 0.0)
            return 0.0;

        // The pre-delay, then every path of the network falls 60 dB in the decay time. The
        // shimmer's grains climb an octave each pass until the damping takes them: they add little.
        return Reverb::preDelaySeconds + Reverb::decaySeconds (std::clamp (s.size, 0.0, 1.0));
    }

    double echoSeconds (const Settings& s, double bpm) noexcept
    {
        const double echo = std::clamp (s.echo, 0.0, 0.85);
        if (echo <= 0.0)
            return 0.0;

        const double delay = ToneEcho::delaySeconds (bpm, s.stepBeats);

        // A repeat crosses both lines (two delays) and comes back at 0.7 × echo through the 3.5 kHz
        // low-pass; its slight resonance is outweighed by the first repeat lying below the sound.
        const double roundTripGain = 0.7 * echo;
        const double roundTrips = 3.0 / -std::log10 (roundTripGain);
        return delay * (1.0 + 2.0 * roundTrips);
    }
} // namespace

double tailSeconds (const Settings& s) noexcept
{
    const double bpm = s.bpm > 1.0 ? finiteOr (s.bpm, 120.0) : 120.0;

    const double pad = s.pad > 0.0 ? 0.3 * sixtyDbInTimeConstants : 0.0;   // 300 ms time constant
    const double robot = s.robot > 0 ? 2.0 : 0.0;   // the rest of a word and its release
    const double sounding = std::max ({ longestSoundSeconds (s), pad, robot });
    const double singEarly = s.robotLead == 2 ? 0.12 : 0.0;   // the sounds come this much later

    // The reverb and the echo both fall exponentially, one after the other: the longer fall sets the
    // pace, the shorter adds at most half its time (when both are equal, the pair falls 60 dB in 1.5
    // times one of them).
    const double reverb = reverbSeconds (s), echo = echoSeconds (s, bpm);
    const double effects = std::max (reverb, echo) + 0.5 * std::min (reverb, echo);

    const double total = readingSeconds (s, bpm) + singEarly + sounding + effects;
    return std::max (minimumTailSeconds, finiteOr (total, minimumTailSeconds));
}

} // namespace Plovis
