#pragma once

#include <cstdint>

namespace Plovis
{

/** One thing the engine did that the editor shows: a character read, a ripple's start or end,
    a mutated cell or a character of a spoken word. A plain record, copied whole by the
    processor's queue; fields a writer does not set keep these defaults.
*/
struct ReadEvent
{
    int64_t samplePosition = 0;  // engine sample time at which to show it, speech lead included
    int32_t charIndex = -1;      // field cell, -1 for none
    int32_t startColumn = 0;     // the ripple's start column
    bool isMutation = false;     // the cell charIndex now shows character
    bool isRippleBegin = false;
    bool isRippleEnd = false;
    uint32_t character = 32;     // code point of the cell, blank when none
    int32_t soundCode = 0;       // the byte the sound was chosen from
    int32_t soundKind = -1;      // -1 when no sound
    int32_t playedNote = 0;      // ripple note plus the sound's semitone offset
    int32_t rippleId = 0;        // groups the events of one ripple
    int32_t rippleNote = 0;
    double distance = 0.0;       // reading distance from the ripple's start point
    double soundLength = 0.0;    // seconds
    double velocity = 0.0;       // 0..1
    double holdSeconds = 0.0;    // a spoken word: seconds until it has been said
    int32_t wordIndex = -1;      // a spoken word's number, else -1

    /** An event with none of the three flags is a read. */
    bool isRead() const noexcept { return ! (isMutation || isRippleBegin || isRippleEnd); }
};

/** Receives the engine's read events, synchronously, on the thread that renders the engine
    (under the processor's engine lock). The callee may copy the event but not keep the reference.
*/
class ReadListener
{
public:
    virtual ~ReadListener() = default;
    virtual void handleReadEvent (const ReadEvent& event) = 0;
};

} // namespace Plovis
