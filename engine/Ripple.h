#pragma once

#include "engine/ReadEvent.h"

#include <array>
#include <cstdint>

namespace Plovis
{

/** One live reading of the field, started by a note: where it reads, when it reads next, and
    what it has read. Owned by the engine's ripple list; audio thread only.
*/
struct Ripple
{
    static constexpr double unscheduled = -1e30;

    int32_t rippleId = 0;          // MIDI key + 128 x chord index
    int32_t note = 60;
    int32_t startColumn = 0;       // column whose reading order is walked
    int32_t orderPosition = 0;     // next entry to read
    int32_t readCount = 0;
    int32_t soundGroup = 0;        // groups every sound this ripple starts
    int32_t voiceSlot = -1;        // robot voice speaking for it
    int32_t preSpokenPosition = -1;
    int64_t speechEnd = -1;        // sample time at which its robot speech ends
    int64_t speechStart = -1;      // sample time at which that speech is heard
    int32_t lastPunctuation = 0;
    bool robotDriven = false;      // the robot, not the reads, sets its timing
    int32_t robotOctave = 0;
    double velocity = 0.0;
    double nextDue = unscheduled;  // song time of the next read
    bool active = true;            // the key is down: loops wrap instead of ending
    bool finished = false;         // no more reads; removed once not held
    bool held = true;              // the key is down (releases look for it)
    bool typedOrder = false;
    bool readOn = false;
    int32_t startPosition = 0;     // loops return here
    bool stopAfterFirstRead = false;
    bool lateStart = false;
    int64_t lastReadTime = -1;
    int64_t releaseTime = -1;
    int64_t cutDoneFor = -1;
    ReadEvent heldEvent;           // a read held back for a few milliseconds
    int64_t heldEventDue = -1;     // -1: none
    std::array<int32_t, 32> recentCodes {};
    int32_t recentCount = 0;
    int64_t latestEventPosition = -1; // of the reads sent or held back: the end never comes before them

    bool hasDueTime() const noexcept { return nextDue > unscheduled; }
};

} // namespace Plovis
