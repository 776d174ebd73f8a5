#pragma once

#include "engine/ReadEvent.h"
#include "engine/Settings.h"

#include <cstdint>

namespace Plovis
{

/** The sound engine. (Placeholder: renders silence and keeps the song clock.)

    Audio thread only, under the processor's engine lock.
*/
class Engine
{
public:
    void prepare (double sampleRate);
    void reset();

    /** Renders numSamples into left and right and advances the sample clock. */
    void render (float* left, float* right, int numSamples);

    void noteOn (int rippleId, int note, double velocity);
    void releaseRipple (int rippleId);
    void releaseAll();
    void restartSong();

    double getSampleRate() const noexcept { return sampleRate; }
    double getSongTime() const noexcept;

    /** Keeps every scheduled time in place in beats when the host tempo changes. */
    void followHostTempo (double hostBpm);
    /** Moves the song clock and every scheduled time onto the host's position. */
    void followHostPosition (double hostSeconds);

    Settings settings;
    ReadListener* listener = nullptr;

private:
    double sampleRate = 0.0;
    int64_t sampleClock = 0;
    double timeOffset = 0.0;
    double lastTempo = 0.0;
};

} // namespace Plovis
