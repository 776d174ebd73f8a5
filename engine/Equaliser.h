#pragma once

#include "engine/Biquad.h"

#include <array>

namespace Plovis
{

/** The last stage of the engine: a low shelf at 120 Hz, a mud cut at 400 Hz and an air shelf at 3500 Hz.

    Runs on the audio thread, once per chunk on the whole mix. The trigonometry runs only when a gain
    changes (or after prepare); with every gain at zero the signal passes untouched.
*/
class Equaliser
{
public:
    static constexpr double lowHz = 120.0;
    static constexpr double mudHz = 400.0;
    static constexpr double airHz = 3500.0;

    /** A new rate moves every band, so the coefficients are designed afresh at the next chunk. */
    void prepare (double newSampleRate) noexcept;

    /** In place, in double precision. lowDb and airDb boost or cut, mudDb (0..12) is always a cut. */
    void process (float* left, float* right, int n, double lowDb, double mudDb, double airDb) noexcept;

    bool isActive() const noexcept { return eqValid; }

private:
    void design (double lowDb, double mudDb, double airDb) noexcept;

    // Low shelf, mud, air for the left channel, then the same three for the right.
    std::array<Biquad, 6> eqFilters;
    double eqLastLowDb = 0.0, eqLastMudDb = 0.0, eqLastAirDb = 0.0;
    bool eqValid = false;
    double sampleRate = 48000.0;
};

} // namespace Plovis
