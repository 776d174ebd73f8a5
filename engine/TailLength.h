#pragma once

#include "engine/Settings.h"

namespace Plovis
{

/** Seconds the engine may go on sounding after the last key-up, down to -60 dB, for these
    settings: the reads a released ripple still makes, its longest sound, the pad's and the robot's
    releases, then the reverb's decay and the echo's repeats. Never less than minimumTailSeconds.

    Pure and allocation-free, so any thread may call it with a snapshot of the settings.
*/
double tailSeconds (const Settings& settings) noexcept;

constexpr double minimumTailSeconds = 10.0;

} // namespace Plovis
