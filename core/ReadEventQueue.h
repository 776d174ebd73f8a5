#pragma once

#include "engine/ReadEvent.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>

namespace Plovis
{

/** The ring that carries read events from the engine to the editor: 2048 fixed slots, one
    writer (whoever holds the engine lock) and one reader (the message thread). At most 2047
    events wait; a push into a full ring drops the event. Neither side locks or allocates.
*/
class ReadEventQueue
{
public:
    static constexpr int numSlots = 2048;

    /** Copies the event into the ring; false when the ring is full and the event was dropped.
        Writer side.
    */
    bool push (const ReadEvent& event) noexcept
    {
        const auto scope = readEventFifo.write (1);

        if (scope.blockSize1 > 0)
            readEventSlots[(size_t) scope.startIndex1] = event;
        else if (scope.blockSize2 > 0)
            readEventSlots[(size_t) scope.startIndex2] = event;

        return scope.blockSize1 + scope.blockSize2 > 0;
    }

    /** Copies up to maximum of the oldest waiting events into destination, oldest first, and
        returns how many it copied. Reader side.
    */
    int pop (ReadEvent* destination, int maximum) noexcept
    {
        const int count = std::min (readEventFifo.getNumReady(), std::max (0, maximum));
        const auto scope = readEventFifo.read (count);

        const auto* slots = readEventSlots.data();
        std::copy (slots + scope.startIndex1, slots + scope.startIndex1 + scope.blockSize1, destination);
        std::copy (slots + scope.startIndex2, slots + scope.startIndex2 + scope.blockSize2, destination + scope.blockSize1);

        return scope.blockSize1 + scope.blockSize2;
    }

    int getNumWaiting() const noexcept { return readEventFifo.getNumReady(); }

private:
    juce::AbstractFifo readEventFifo { numSlots };
    std::array<ReadEvent, numSlots> readEventSlots {};
};

} // namespace Plovis
