/*
 * Shapes a stereo signal in place with three biquads in series per channel, two shelves around a
 * cut. A chunk whose gains are all near zero is left untouched and drops the valid flag, so the
 * next active chunk clears the histories and designs the coefficients afresh. While the flag stays
 * up, only a changed gain leads to a new design. The sample rate must be set by prepare before the
 * first active chunk.
 */
#include "engine/Equaliser.h"
#include "engine/Pi.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    // The shelves use a fixed slope term of 1.4 where the textbook form has the square root of 2.
    void setLowShelf (Biquad& f, double gainDb, double frequency, double sampleRate) noexcept
    {
        // A is the square root of the linear gain, since the shelf reaches A * A at 0 Hz: 6 dB
        // gives A = 1.41 and a gain of 2.0.
        const double A = std::pow (10.0, gainDb / 40.0);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosW = std::cos (w);
        const double s = 2.0 * std::sqrt (A) * std::sin (w) / 1.4;
        const double a0 = (A + 1.0) + (A - 1.0) * cosW + s;

        f.b0 = A * ((A + 1.0) - (A - 1.0) * cosW + s) / a0;
        f.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cosW) / a0;
        f.b2 = A * ((A + 1.0) - (A - 1.0) * cosW - s) / a0;
        f.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cosW) / a0;
        f.a2 = ((A + 1.0) + (A - 1.0) * cosW - s) / a0;
    }

    // Mirrors the low shelf by flipping the sign of the cosine terms, so 0 Hz passes at unity and
    // the full gain is reached at Nyquist.
    void setHighShelf (Biquad& f, double gainDb, double frequency, double sampleRate) noexcept
    {
        const double A = std::pow (10.0, gainDb / 40.0);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosW = std::cos (w);
        const double s = 2.0 * std::sqrt (A) * std::sin (w) / 1.4;
        const double a0 = (A + 1.0) - (A - 1.0) * cosW + s;

        f.b0 = A * ((A + 1.0) + (A - 1.0) * cosW + s) / a0;
        f.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cosW) / a0;
        f.b2 = A * ((A + 1.0) + (A - 1.0) * cosW - s) / a0;
        f.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cosW) / a0;
        f.a2 = ((A + 1.0) - (A - 1.0) * cosW - s) / a0;
    }

    void setPeakCut (Biquad& f, double cutDb, double frequency, double sampleRate) noexcept
    {
        // The sign turns a positive cut into A below 1; the centre gain is A * A, so 12 dB gives A
        // = 0.50 and a gain of 0.25.
        const double A = std::pow (10.0, -cutDb / 40.0);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double alpha = std::sin (w) / 1.1;
        const double a0 = 1.0 + alpha / A;

        f.b0 = (1.0 + alpha * A) / a0;
        f.b1 = -2.0 * std::cos (w) / a0;
        f.b2 = (1.0 - alpha * A) / a0;
        f.a1 = f.b1;
        f.a2 = (1.0 - alpha / A) / a0;
    }

    bool isBypassed (double lowDb, double mudDb, double airDb) noexcept
    {
        // The mud gain needs no absolute value because it runs from 0 upwards.
        return std::abs (lowDb) <= 0.01 && mudDb <= 0.01 && std::abs (airDb) <= 0.01;
    }
}

void Equaliser::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    eqValid = false;
}

void Equaliser::design (double lowDb, double mudDb, double airDb) noexcept
{
    // Keeps w below pi, where the sine would turn negative; at 6000 Hz the air shelf moves from
    // 3500 down to 2940.
    const double nyquistGuard = 0.49 * sampleRate;

    for (int side = 0; side < 2; ++side)
    {
        setLowShelf (eqFilters[(size_t) side * 3], lowDb, std::min (nyquistGuard, lowHz), sampleRate);
        setPeakCut (eqFilters[(size_t) side * 3 + 1], mudDb, std::min (nyquistGuard, mudHz), sampleRate);
        setHighShelf (eqFilters[(size_t) side * 3 + 2], airDb, std::min (nyquistGuard, airHz), sampleRate);
    }

    eqLastLowDb = lowDb;
    eqLastMudDb = mudDb;
    eqLastAirDb = airDb;
}

void Equaliser::process (float* left, float* right, int n, double lowDb, double mudDb, double airDb) noexcept
{
    if (isBypassed (lowDb, mudDb, airDb))
    {
        eqValid = false;
        return;
    }

    if (! eqValid)
    {
        // Histories from before a bypass (or from another rate) would meet the new signal as a click.
        for (auto& f : eqFilters)
            f.clearHistory();

        design (lowDb, mudDb, airDb);
        eqValid = true;
    }
    else if (lowDb != eqLastLowDb || mudDb != eqLastMudDb || airDb != eqLastAirDb)
    {
        // Histories stay, as the signal runs on through the filters.
        design (lowDb, mudDb, airDb);
    }

    for (int i = 0; i < n; ++i)
    {
        double l = left[i], r = right[i];

        for (int band = 0; band < 3; ++band)
        {
            l = eqFilters[(size_t) band].process (l);
            r = eqFilters[(size_t) band + 3].process (r);
        }

        left[i] = (float) l;
        right[i] = (float) r;
    }
}

} // namespace Plovis
