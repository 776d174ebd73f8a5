// The harp's strings in tune through the real processor: from the lowest note the harp can be asked
// for (the lowest key, an octave down, snapped a semitone lower by a key lock) to the middle of the
// keyboard, at every common rate up to 192 kHz. The pitch is the period of the rendered string.
#include "RippleRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace quilloxtest;

namespace
{
constexpr int harpVoice = 7;
constexpr int freeTiming = 0, stepBar = 8, scaleOneNote = 5;
constexpr int noOctaves = 0, upAndDown = 2;
constexpr int keyAFlat = 8, keyMajor = 0;

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** One harp note: the text read (its code decides the octave move), the key played, and the note
    that should sound. */
struct HarpCase
{
    const char* name;
    const char* text;
    int range;
    bool lockedToAFlatMajor;
    int key;
    int soundingNote;
};

// "A" (0x41) moves no octave; "X" (0x58) sounds an octave down with the range "Up and down". Key 21
// is the lowest key that plays; in A flat major the A an octave below it snaps down to G sharp.
const HarpCase harpCases[] = {
    { "key 21", "A", noOctaves, false, 21, 21 },
    { "key 24", "A", noOctaves, false, 24, 24 },
    { "key 28", "A", noOctaves, false, 28, 28 },
    { "key 33", "A", noOctaves, false, 33, 33 },
    { "key 45", "A", noOctaves, false, 45, 45 },
    { "key 60", "A", noOctaves, false, 60, 60 },
    { "key 72", "A", noOctaves, false, 72, 72 },
    { "key 33 an octave down", "X", upAndDown, false, 33, 21 },
    { "key 21 an octave down", "X", upAndDown, false, 21, 9 },
    { "key 21 an octave down, snapped into A flat major", "X", upAndDown, true, 21, 8 },
};

/** Plays one harp note plainly (free timing, one read per bar, one-note scale, no effects) and
    returns the mono output with the sound's first sample. */
std::pair<std::vector<float>, size_t> renderHarp (const HarpCase& c, double rate, double seconds)
{
    RippleRig rig (c.text, rate);
    rig.choose ("timing", freeTiming);
    rig.set ("tempo", 60.0f);
    rig.choose ("step", stepBar);
    rig.choose ("scale", scaleOneNote);
    rig.choose ("range", c.range);
    rig.choose ("voice", harpVoice);
    rig.set ("decay", 50.0f);
    rig.set ("tone", 100.0f);
    rig.set ("echo", 0.0f);
    rig.set ("space", 0.0f);
    rig.set ("width", 0.0f);
    rig.set ("pad", 0.0f);
    if (c.lockedToAFlatMajor)
    {
        rig.set ("keyLock", 1.0f);
        rig.choose ("keyRoot", keyAFlat);
        rig.choose ("keyMode", keyMajor);
    }

    const auto on = rig.samplesOf (0.01);
    rig.noteOn (on, c.key);
    rig.noteOff (on + rig.samplesOf (0.05), c.key);
    rig.renderTo (rig.samplesOf (seconds));

    std::vector<float> mono (rig.output.size());
    size_t start = mono.size();
    for (size_t i = 0; i < mono.size(); ++i)
    {
        mono[i] = 0.5f * (rig.output[i] + rig.outputRight[i]);
        if (start == mono.size() && std::abs (mono[i]) > 1.0e-5f)
            start = i;
    }
    return { mono, start };
}

/** Normalised autocorrelation of x[from, from + window) with itself `lag` samples later. */
double correlation (const std::vector<float>& x, size_t from, size_t window, size_t lag)
{
    double cross = 0.0, early = 0.0, late = 0.0;
    for (size_t i = from; i < from + window; ++i)
    {
        cross += (double) x[i] * x[i + lag];
        early += (double) x[i] * x[i];
        late += (double) x[i + lag] * x[i + lag];
    }
    return cross / std::sqrt (early * late + 1.0e-300);
}

/** The correlation's peak between minLag and maxLag (the first within 10 % of the highest, or the
    highest), refined by a parabola through it. */
double bestLag (const std::vector<float>& x, size_t from, size_t window, size_t minLag, size_t maxLag,
                bool firstStrongPeak)
{
    std::vector<double> r (maxLag + 2, 0.0);
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag)
        r[lag] = correlation (x, from, window, lag);

    const double best = *std::max_element (r.begin() + (long) minLag, r.begin() + (long) maxLag + 1);

    // Taking the first peak near the best keeps two periods from being taken for one.
    size_t peak = minLag;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
    {
        const bool isPeak = r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1];
        if (isPeak && (firstStrongPeak ? r[lag] >= 0.9 * best : r[lag] == best))
        {
            peak = lag;
            break;
        }
    }

    const double below = r[peak - 1], at = r[peak], above = r[peak + 1];
    const double bend = below - 2.0 * at + above;
    return (double) peak + (bend < 0.0 ? 0.5 * (below - above) / bend : 0.0);
}

/** The string's period in samples, from x[from] on: the first strong autocorrelation peak within
    a wide span around the expected period, then, for precision, the peak as many periods on as fit
    in 40 ms. */
double periodOf (const std::vector<float>& x, size_t from, double expected, double rate)
{
    const auto window = (size_t) std::max (1.5 * expected, 0.05 * rate);
    const double coarse = bestLag (x, from, window, (size_t) (0.25 * expected), (size_t) (1.6 * expected), true);

    const double periods = std::max (1.0, std::floor (0.04 * rate / coarse));
    const double around = periods * coarse;
    const auto spread = (size_t) std::max (2.0, 0.25 * coarse);
    return bestLag (x, from, window, (size_t) around - spread, (size_t) around + spread, false) / periods;
}
} // namespace

TEST (HarpTuning, EveryNoteTheHarpCanBeAskedForIsWithin5CentsAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const auto& c : harpCases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string ((int) rate) + " Hz");
            const double expectedHz = noteHz (c.soundingNote);
            const double expectedPeriod = rate / expectedHz;

            // Past the pluck (one period of noise) and its first passes, then over a few periods.
            const double skip = std::max (0.1 * rate, 3.0 * expectedPeriod);
            const double needed = skip + 5.0 * expectedPeriod + 0.1 * rate;
            const auto [out, start] = renderHarp (c, rate, 0.02 + needed / rate);
            ASSERT_LT (start, out.size()) << "silent";
            ASSERT_LT (start + (size_t) needed, out.size());

            const double hz = rate / periodOf (out, start + (size_t) skip, expectedPeriod, rate);
            EXPECT_NEAR (1200.0 * std::log2 (hz / expectedHz), 0.0, 5.0) << hz << " Hz for " << expectedHz << " Hz";
        }
}
