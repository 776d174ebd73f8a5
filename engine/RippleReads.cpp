// The ripples: the note operations that start and release them, the schedule that steps them
// through the field's reading orders, the reading of one character, and the undo of a read that
// a quick key-up cancels. Audio thread only, under the processor's engine lock.

#include "engine/Engine.h"
#include "engine/KeyScale.h"
#include "engine/LoopLength.h"
#include "engine/SoundChoice.h"
#include "engine/XorShift.h"
#include "speech/Transliteration.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    constexpr int maxUnfinishedRipples = 10;
    constexpr int maxReadsPerChunk = 96;         // an extreme tempo cannot stall a chunk
    constexpr double chordSeconds = 0.03;        // note-ons this close share one read-on position
    // Also decides how long readCharacter keeps back an event, so widening this window delays
    // those events by the same amount.
    constexpr double legatoSeconds = 0.025;
    // Keep this no longer than legatoSeconds: a held-back event waits for the legato window, and a
    // longer cut window would let it go out before its sound could still be cut.
    constexpr double quickReleaseSeconds = 0.012;
    constexpr double soundHoldSeconds = 0.005;   // a held-back read's sound waits this long
    constexpr int robotWordsMode = 0;
    constexpr int robotBabbleMode = 2;
    constexpr uint32_t blank = 32;

    int robotMinimumNote (int robot) noexcept
    {
        // Indexed by settings.robot; values above 6 take the last entry.
        constexpr int minimumNotes[] = { 0, 48, 36, 36, 36, 48, 21 };
        return minimumNotes[std::clamp (robot, 0, 6)];
    }

    int64_t samplesIn (double seconds, double sampleRate) noexcept
    {
        return (int64_t) (seconds * sampleRate);
    }

    /** The first step boundary at or after t, allowing 2 ms of lateness. */
    double nextGridTime (double t, double step) noexcept
    {
        // With step 0.125, t = 0.126 gives 0.125, slightly in the past, while t = 0.13 gives 0.25.
        // The 1e-9 keeps a quotient that rounding left just above a whole number from jumping a
        // step. The step must be above zero.
        return std::ceil ((t - 0.002) / step - 1e-9) * step;
    }

    bool isAsciiDigit (uint32_t c) noexcept { return c >= '0' && c <= '9'; }

    /** The mix faders' gain for a read character's sound; 0 starts no sound. */
    double mixGain (const Settings& settings, uint32_t c, const SoundSpec& spec) noexcept
    {
        // Decibels to take off, indexed by settings.voice; voice 0 loses 10 dB, a factor of about
        // 0.316.
        constexpr double symbolAttenuationDb[] = { 10, 8, 9.5, 10, 7, 6.5, 8.5, 0, 5.5, 5, 5 };

        const bool digital = settings.voice == 0;
        const bool letter = hasLetters (c);
        const bool digit = isAsciiDigit (c);

        double g = letter ? settings.letterGain : (digit ? settings.numberGain : settings.symbolGain);

        if (spec.kind == 1)
            g *= digital ? 0.7 : 0.4;

        if (! letter && ! digit)
            g *= std::pow (10.0, -symbolAttenuationDb[std::clamp (settings.voice, 0, 10)] / 20.0);

        if (spec.kind == 2 && digital)
            g *= 0.562;

        return g;
    }
    /** Left edge -1 to right edge +1, narrowed by the width; the basses stay near the centre. */
    double panFor (const Settings& settings, int cell, int columns, int kind) noexcept
    {
        // Uses the middle of the cell: cell 45 in 40 columns is column 5, so (5.5 / 40) x 2 - 1 =
        // -0.725 before the width is applied.
        const double pan = ((cell % columns + 0.5) / columns * 2.0 - 1.0) * settings.width;
        return kind == 16 || kind == 17 ? pan * 0.15 : pan;
    }

    SoundSpec soundFor (const Settings& settings, int code, int note) noexcept
    {
        return soundForCode (code, note, settings.voice, settings.scale, settings.range, settings.decayFactor,
                             settings.keyLock, settings.keyRoot, settings.keyMode);
    }
} // namespace

//==============================================================================
void Engine::noteOn (int rippleId, int note, double velocity)
{
    // A repeated key first lets go of its old ripple, so the later key-up, which looks for a held
    // ripple with this id, finds the new one.
    releaseRipple (rippleId);

    // A full list drops the note before any pad note or event exists. The limit also protects the
    // reference taken after push_back.
    if ((int) rippleList.size() >= maxRipples)
        return;

    const int columns = std::max (1, field.columns);
    // The clamp catches a field position of 1.0, which would otherwise give a column one past the
    // last.
    const int startColumn = std::clamp ((int) std::floor (columns * noteToFieldX (note)), 0, columns - 1);

    // Saved before it is overwritten: startReadOn needs the time of the note before this one,
    // while cutLastSound and stopRobotOnRelease need the time of this one.
    const auto previousNoteOnTime = robot.lastNoteOnTime;
    robot.lastNoteOnTime = sampleClock;

    // A key that went up just before this note (legato) may still unsay its last read.
    for (auto& other : rippleList)
        if (! other.held)
            cutLastSound (other);

    Ripple ripple;
    ripple.rippleId = rippleId;
    ripple.note = note;
    ripple.startColumn = startColumn;
    ripple.velocity = velocity;
    ripple.typedOrder = settings.typedOrder;

    const bool robotSingsOrArps = settings.robot > 0 && (settings.robotSing || settings.robotArp);

    if (settings.readOn && ! robotSingsOrArps)
        startReadOn (ripple, previousNoteOnTime);

    // A fresh number per note, so that cutting this ripple's sounds leaves those of an older
    // ripple with the same id alone.
    ripple.soundGroup = ++soundGroupCounter;
    rippleList.push_back (ripple);
    auto& added = rippleList.back();   // the list never reallocates: capacity is reserved

    // Needs the lastNoteOnTime set above: a key-up just before this note could not yet be
    // recognised as legato when it was handled.
    stopRobotOnRelease();

    // The pad sounds an octave below the key and is snapped to the key only after that shift.
    // Without key lock, note 69 becomes 57, which is 220 Hz.
    int padNote = note - 12;

    if (settings.keyLock)
        padNote = snapToKey (padNote, settings.keyRoot, settings.keyMode);

    soundEngine.startPadNote (rippleId, 440.0 * std::pow (2.0, (padNote - 69) / 12.0),
                              0.35 * faderGain (std::clamp (velocity, 0.0, 1.0)));

    ReadEvent begin;
    begin.samplePosition = sampleClock + speechLeadSamples();
    begin.startColumn = startColumn;
    begin.isRippleBegin = true;
    begin.playedNote = note;
    begin.rippleId = rippleId;
    begin.rippleNote = note;
    begin.velocity = velocity;
    send (begin);

    if (robotSingsOrArps)
    {
        const int minimumNote = robotMinimumNote (settings.robot);

        // Raises by whole octaves so the pitch class stays: with robot 1 (minimum 48), note 30
        // goes to 42 and then 54, leaving robotOctave at 24.
        while (note + added.robotOctave < minimumNote)
            added.robotOctave += 12;

        // From here on readRipples and robotLookAhead pass this ripple by, so it gets no reads
        // from the schedule.
        added.robotDriven = true;

        if (settings.robotSing)
            robotTalkOnNote (added);
        else
            robotPickRipple (added);
    }

    // At most ten ripples read at once: the oldest gives way, silently.
    const auto unfinished = std::count_if (rippleList.begin(), rippleList.end(),
                                           [] (const Ripple& r) { return ! r.finished; });

    // The new ripple is already counted, so the limit is passed by the eleventh. New ripples go to
    // the back, which makes the first unfinished one the oldest.
    if (unfinished > maxUnfinishedRipples)
        finishSilently (*std::find_if (rippleList.begin(), rippleList.end(),
                                       [] (const Ripple& r) { return ! r.finished; }));
}

void Engine::startReadOn (Ripple& ripple, int64_t previousNoteOnTime)
{
    // The ripple must not be in the list yet, because the loop below finishes every unfinished
    // read-on ripple it finds there.
    ripple.typedOrder = true;
    ripple.readOn = true;

    // The notes of one chord share one position.
    if (sampleClock - previousNoteOnTime >= samplesIn (chordSeconds, sampleRate))
    {
        // The gap is measured from the preceding note, not from the chord's first one: three notes
        // 25 ms apart still share one position although the last comes 50 ms after the first.
        const auto& laidOut = *field.text;
        const int textLength = laidOut.length();
        // readCharacter leaves the counter one past the last cell position read, so it can equal
        // the text length; the remainder brings it back to the start.
        int position = textLength > 0 ? robot.readOnCounter % textLength : 0;

        const int slot = robot.robotSlot;
        // The slot's owner is compared as well, since the voice may have been given to another
        // ripple since the slot was noted.
        const bool voiceFollows = settings.robot > 0 && slot >= 0 && slot < RobotConductorState::numVoices
                                  && robot.slotRippleIds[(size_t) slot] == robot.robotRippleId
                                  && robotVoiceHasFramesLeft (slot);

        if (voiceFollows)
        {
            // The new note takes over the voice that is still saying the previous one's words.
            retuneReadOnVoice (slot, ripple.note);
            // Ownership moves to the new ripple, so the old key's release no longer touches this
            // voice and the new key's release does.
            robot.slotRippleIds[(size_t) slot] = ripple.rippleId;
            ripple.voiceSlot = slot;

            // The previous ripple may be gone already while its voice still speaks.
            const auto previous = std::find_if (rippleList.begin(), rippleList.end(),
                                                [id = robot.robotRippleId] (const Ripple& r) { return r.rippleId == id; });

            if (previous != rippleList.end())
            {
                // Carried over so that in natural timing the new ripple's reads wait for the words
                // still being said.
                ripple.speechEnd = previous->speechEnd;
                ripple.lastPunctuation = previous->lastPunctuation;
            }

            robot.robotRippleId = ripple.rippleId;
            robot.readOnRobotNote = ripple.note;
        }
        else if (settings.robot > 0 && settings.robotSays == robotWordsMode
                 && (int) laidOut.wordIndex.size() >= textLength && (int) laidOut.wordStart.size() >= textLength)
        {
            // Start at a word, not in the middle of one.
            for (int steps = 0; steps < textLength; ++steps)
            {
                // Stops at a word's first character or at a position outside any word. A text with
                // neither goes round once and ends where it began.
                if (laidOut.wordIndex[(size_t) position] < 0 || laidOut.wordStart[(size_t) position] != 0)
                    break;

                position = (position + 1) % textLength;
            }
        }

        // Kept for the chord's later notes, which skip this block and take the position as it
        // stands.
        robot.readOnPosition = position;

        // Only the first note of a chord gets here, so the notes of one chord do not finish one
        // another.
        for (auto& other : rippleList)
            if (other.readOn && ! other.finished)
                finishSilently (other);
    }

    ripple.orderPosition = robot.readOnPosition;
    ripple.startPosition = robot.readOnPosition;
}

void Engine::finishSilently (Ripple& ripple)
{
    // Sends no event and leaves robot voices alone. Clearing held, even with the key still down,
    // makes the later key-up find no ripple to release.
    ripple.finished = true;
    ripple.active = ripple.held = false;
    soundEngine.releasePadNotes (ripple.rippleId);
}

//==============================================================================
void Engine::releaseRipple (int rippleId)
{
    // Released ripples may still be reading under the same id, so only a held one counts. None is
    // found for a note that was dropped or silently finished.
    const auto found = std::find_if (rippleList.begin(), rippleList.end(),
                                     [rippleId] (const Ripple& r) { return r.held && r.rippleId == rippleId; });

    if (found == rippleList.end())
        return;

    auto& ripple = *found;
    ripple.active = ripple.held = false;
    soundEngine.releasePadNotes (rippleId);

    if (ripple.robotDriven)
    {
        const int slot = ripple.voiceSlot;

        // The voice may have passed to another ripple meanwhile; its word is ended only while this
        // ripple still owns it.
        if (slot >= 0 && slot < RobotConductorState::numVoices && robot.slotRippleIds[(size_t) slot] == rippleId)
        {
            endRobotWordOnRelease (slot);
            robot.releasedAt = sampleClock;
            robot.releasedSlot = slot;
        }

        ripple.finished = true;

        if (robot.robotArpCurrent.rippleId == rippleId)
        {
            // Set before the call, which compares this time with the step's own.
            robot.robotArpCurrent.releaseTime = sampleClock;
            stopRobotOnRelease();
        }

        return;
    }

    if (settings.stopOnRelease)
    {
        // The robot stops saying what this ripple asked for.
        const int slot = ripple.voiceSlot;

        // A mark at or above 0 means speech was begun ahead of a read that has not come yet; that
        // voice is cut at once, while the loop below drops what is queued on each voice this
        // ripple owns.
        if (ripple.preSpokenPosition >= 0 && slot >= 0 && slot < RobotConductorState::numVoices
            && robot.slotRippleIds[(size_t) slot] == rippleId)
            cutRobotVoiceNow (slot);

        for (int k = 0; k < RobotConductorState::numVoices; ++k)
            if (robot.slotRippleIds[(size_t) k] == rippleId)
                dropRobotVoiceQueue (k);

        // With its voice cut, the mark would be false: a ripple that still owes its one read would
        // take the word as already being said.
        ripple.preSpokenPosition = -1;
    }

    // Otherwise the word begun ahead of the read is still being said, so the mark stays and the
    // read that reaches it does not say it again.
    ripple.releaseTime = sampleClock;
    // Relies on releaseTime having just been set, as it measures from the last read to the key-up.
    cutLastSound (ripple);

    // Without this setting the ripple reads on, inactive, until advanceRipple ends it at the
    // loop's end or at the limit for endless reading.
    if (settings.stopOnRelease)
    {
        // A ripple released before its first read still reads once.
        if (ripple.readCount > 0)
            ripple.finished = true;
        else
            ripple.stopAfterFirstRead = true;
    }
}

void Engine::releaseAll()
{
    for (size_t i = 0; i < rippleList.size(); ++i)
        if (rippleList[i].held)
            releaseRipple (rippleList[i].rippleId);
}

void Engine::cutLastSound (Ripple& ripple)
{
    // Runs at key-up and again at the next note-on, because only that note can show the release
    // was legato. At 48 kHz, a key-up 960 samples after the read is beyond the quick window of
    // 576, but a new note at 1000 widens the window to 1200 and the read is cut.
    const bool locked = settings.timing != 0;

    // A ripple's first read is never taken back, and cutDoneFor stops the second call from cutting
    // the same read twice.
    if (! settings.stopOnRelease || ! locked || ripple.readCount < 2 || ripple.lastReadTime < 0
        || ripple.lastReadTime == ripple.cutDoneFor || (ripple.readOn && settings.readOn))
        return;

    const bool legato = std::abs (robot.lastNoteOnTime - ripple.lastReadTime) <= samplesIn (legatoSeconds, sampleRate);
    const auto window = samplesIn (legato ? legatoSeconds : quickReleaseSeconds, sampleRate);
    // Negative when the ripple read again after its key-up, or when it was finished silently and
    // has no release time (-1); neither is cut.
    const auto sinceRead = ripple.releaseTime - ripple.lastReadTime;

    if (sinceRead >= 0 && sinceRead <= window)
    {
        soundEngine.cutSounds (ripple.soundGroup, ripple.lastReadTime);
        ripple.cutDoneFor = ripple.lastReadTime;
        // Drops the event still held back, so the editor does not show a character whose sound was
        // cut.
        ripple.heldEventDue = -1;
    }
}

void Engine::stopRobotOnRelease()
{
    // Takes back the arpeggio's latest step when its key went up and another note came, both
    // within 25 ms. Either can happen last, so both noteOn and releaseRipple call this.
    auto& step = robot.robotArpCurrent;
    const auto window = samplesIn (legatoSeconds, sampleRate);

    if (! settings.robotArp || settings.timing == 0 || step.time < 0 || step.taken != 0)
        return;

    // The key-up must follow the step by at most the window, whereas the new note may lie on
    // either side of it.
    if (step.releaseTime < step.time || step.releaseTime > step.time + window
        || std::abs (robot.lastNoteOnTime - step.time) > window)
        return;

    // Puts the counters back to the values saved with the step, so the arpeggio goes on as if it
    // had not been taken.
    robot.robotUnitCounter = step.previousUnit;
    robot.robotLastArpNote = step.previousArpNote;
    step.taken = 1;
    robot.robotArpRestart = 1;

    // A step already prepared but not yet due is dropped too, together with its voice if it has
    // one.
    if (robot.robotArpPendingTime > RobotConductorState::noTime)
    {
        if (robot.robotArpPending.voice >= 0)
            cutRobotVoiceNow (robot.robotArpPending.voice);

        robot.robotArpPendingTime = RobotConductorState::noTime;
    }
}

//==============================================================================
const ReadingOrder& Engine::orderOf (const Ripple& ripple) const noexcept
{
    // Relies on noteOn having clamped startColumn to the field's columns; it indexes either list
    // unchecked.
    const auto column = (size_t) ripple.startColumn;
    return ripple.typedOrder ? field.text->typedOrders[column] : field.nearestOrders[column];
}

bool Engine::isReleasedAtLoopStart (const Ripple& ripple) const noexcept
{
    // Catches a key-up that comes after advanceRipple has wrapped to the start but before that
    // read is due. The readCount test lets a ripple that has read nothing make its first read.
    return ! ripple.active && ripple.orderPosition == ripple.startPosition && ripple.readCount > 0
           && loopLengthFor (settings.length) > 0;
}

int Engine::soundCodeOf (int cell) const noexcept
{
    const int byte = (field.text->cellCodeBytes[(size_t) cell] ^ settings.xorMask) & 0xFF;
    const int shift = settings.rotate & 7;
    // Rotates the eight bits to the left: 0x81 by 1 becomes 0x03. A shift of 0 leaves the byte as
    // it is, since byte >> 8 is 0.
    const int rotated = ((byte << shift) | (byte >> (8 - shift))) & 0xFF;
    return (rotated ^ flipByte (cell, settings.wheelScramble)) & 0xFF;
}

void Engine::scheduleFirstRead (Ripple& ripple, double t0, double step) noexcept
{
    const bool locked = settings.timing != 0;
    // Tells advanceRipple to bring the second read back onto the grid; free timing has no grid to
    // return to.
    ripple.lateStart = locked && settings.playAtOnce;

    if (! locked || settings.playAtOnce)
    {
        ripple.nextDue = t0;
        return;
    }

    ripple.nextDue = nextGridTime (t0, step);

    // A note only a little after a boundary plays at once rather than waiting a whole step.
    if (ripple.nextDue - t0 > 1e-9)
    {
        // With step 0.125, a note at 0.27 is 0.02 past the boundary at 0.25 and plays at once,
        // while one at 0.29 is 0.04 past and waits for 0.375.
        const double gap = t0 - (ripple.nextDue - step);

        if (gap >= 0.0 && gap <= std::min (step * 0.25, 0.03))
        {
            ripple.nextDue = t0;
            ripple.lateStart = true;
        }
    }
}

void Engine::readRipples (double t0, double t1, double step, int numSamples)
{
    const bool locked = settings.timing != 0;

    for (auto& ripple : rippleList)
    {
        if (ripple.finished || ripple.robotDriven)
            continue;

        // A ripple less than one step behind keeps its due time and reads at the chunk's start.
        if (! ripple.hasDueTime())
            scheduleFirstRead (ripple, t0, step);
        else if (ripple.nextDue < t0 - step)
            ripple.nextDue = locked ? nextGridTime (t0, step) : t0;  // overdue: pick up the beat, no burst

        // Reads beyond the limit stay due and are taken up by the next chunk.
        for (int reads = 0; ! ripple.finished && ripple.nextDue < t1 && reads < maxReadsPerChunk; ++reads)
        {
            const auto offset = (int64_t) std::floor ((ripple.nextDue - t0) * sampleRate + 0.5);

            // A due time just before t1 can round to the sample after the chunk; it is left for
            // the next one.
            if (offset >= numSamples)
                break;

            if (isReleasedAtLoopStart (ripple))
            {
                ripple.finished = true;
                break;
            }

            readCharacter (ripple, (int) std::max<int64_t> (0, offset));

            if (ripple.stopAfterFirstRead)
            {
                ripple.finished = true;
                break;
            }

            if (! advanceRipple (ripple, step))
                break;
        }
    }
}

bool Engine::advanceRipple (Ripple& ripple, double step)
{
    const auto& order = orderOf (ripple);
    const int length = order.size();
    int next = ripple.orderPosition + 1;

    if (next >= length)
        next = 0;

    // The added length corrects C++'s negative remainder: length 10, start 8, next 1 gives -7 and
    // then 3.
    const int fromStart = length > 0 ? ((next - ripple.startPosition) % length + length) % length : 0;
    const int loopLength = loopLengthFor (settings.length);
    double level = 1.0;

    if (loopLength > 0)
    {
        // A loop of 4 from position 0 reads 0, 1, 2, 3; next = 4 fails this test and wraps or
        // ends. The test for 0 catches a loop as long as the whole order or longer.
        if (fromStart != 0 && fromStart < std::min (loopLength, length))
        {
            level = order.levels[(size_t) next];
        }
        else if (ripple.active)
        {
            next = ripple.startPosition;
        }
        else
        {
            ripple.finished = true;
            return false;
        }
    }
    else
    {
        // readCount includes the reads made while the key was down, so a ripple already past the
        // limit ends at its next step.
        if (! ripple.active && ripple.readCount >= endlessReadsAfterRelease)
        {
            ripple.finished = true;
            return false;
        }

        level = fromStart == 0 ? 1.0 : order.levels[(size_t) next];
    }

    ripple.orderPosition = next;

    const double spread = settings.spread;
    // Blends an even beat with the order's own gaps: spread 0 gives 1, spread 1 the level itself,
    // and spread 0.5 with level 3 gives 2.
    const double f = spread * level + (1.0 - spread);

    if (settings.timing == 0)
    {
        // The floor of 4 ms keeps time moving even for a level of 0; the ceiling is four steps.
        ripple.nextDue += std::max (std::min (f * step, 4.0 * step), 0.004);
        return true;
    }

    double multiple = std::clamp (std::floor (f + 0.5), 1.0, 4.0);
    const double scatter = std::clamp ((spread - 0.25) / 0.75, 0.0, 1.0);
    // No scatter up to spread 0.25; at 0.625 scatter is 0.5 and the chance about 0.35.
    const double chance = std::pow (scatter, 1.5);

    // Testing for zero first leaves the random sequence untouched when there is no scatter.
    if (chance > 0.0 && chance > xorshiftUniform (timingRandom))
    {
        const double u = xorshiftUniform (timingRandom);
        // Shares of the draw: 25% half a step, 30% two steps, 15% three, 8% four, and the
        // remaining 22% one.
        multiple = u < 0.25 ? 0.5 : u < 0.55 ? 2.0 : u < 0.7 ? 3.0 : u < 0.78 ? 4.0 : 1.0;
    }

    ripple.nextDue += multiple * step;

    // For a first read at 0.27 with step 0.125, one step leads to 0.395; half a step back is
    // 0.3325, and the next boundary from there is 0.375.
    if (ripple.lateStart)
    {
        // The first read came off the grid; the second goes back onto it.
        ripple.nextDue = nextGridTime (ripple.nextDue - step / 2.0, step);
        ripple.lateStart = false;
    }

    return true;
}

//==============================================================================
void Engine::readCharacter (Ripple& ripple, int offset)
{
    const auto& order = orderOf (ripple);

    if (ripple.orderPosition >= order.size())
        ripple.orderPosition = 0;   // the order shrank with a new text

    // Leaves before the read is counted. advanceRipple copes with length 0 as well, moving the due
    // time on without looking up a level.
    if (order.size() == 0)
        return;

    const auto& laidOut = *field.text;
    const auto entry = (size_t) ripple.orderPosition;
    const int cell = order.cells[entry];
    const auto c = (uint32_t) laidOut.cellCodePoints[(size_t) cell];
    const int lead = speechLeadSamples();

    ReadEvent read;
    read.samplePosition = sampleClock + lead + offset;
    read.startColumn = ripple.startColumn;
    read.rippleId = ripple.rippleId;
    read.playedNote = ripple.note;
    read.rippleNote = ripple.note;
    read.velocity = ripple.velocity;
    read.distance = order.distances[entry];

    const bool readOnBoth = ripple.readOn && settings.readOn;
    // Mirrors the conditions in cutLastSound, so keep the two in step: readCount above 0 here,
    // before the increment, is its test for at least 2 afterwards.
    const bool heldBack = settings.timing != 0 && settings.stopOnRelease && ! readOnBoth && ripple.readCount > 0;
    const int holdDelay = heldBack ? (int) std::llrint (soundHoldSeconds * sampleRate) : 0;

    // As used below, 0 leaves the read to the ordinary sound, 1 means robot speech belongs to it,
    // and 2 suppresses its event.
    int state = 0;
    int wordNumber = -1;

    if (c != blank)
    {
        const int code = soundCodeOf (cell);
        const auto spec = soundFor (settings, code, ripple.note);
        const double pan = panFor (settings, cell, std::max (1, field.columns), spec.kind);

        if (robotReads())
        {
            state = robotReadCharacter (ripple, cell, c, code, spec.frequency, pan, offset, wordNumber,
                                        ripple.preSpokenPosition == ripple.orderPosition);

            // Shown when the speech is heard, but never before this chunk.
            if (state == 1 && ripple.speechStart >= 0)
                read.samplePosition = std::max (ripple.speechStart, sampleClock + lead);
        }

        ripple.preSpokenPosition = -1;

        // In natural timing the read waits until the robot has finished its word.
        if (state == 0 && settings.robot > 0 && settings.robotNatural && ! settings.robotSing && ! settings.robotArp
            && ripple.speechEnd > sampleClock + offset)
        {
            // The wait may reach far beyond this chunk; the cap keeps it within an int, with room
            // for the hold delay added later.
            offset = (int) std::min<int64_t> (ripple.speechEnd - sampleClock, (int64_t) 1 << 30);
            read.samplePosition = sampleClock + lead + offset;
        }

        const double gain = mixGain (settings, c, spec);
        const bool robotSaysTheText = settings.robot > 0 && settings.robotSays != robotBabbleMode && robotReads();

        if (state == 0 && gain > 0.0 && ! robotSaysTheText)
            soundEngine.startSound (spec.kind, spec.frequency, spec.length, faderGain (ripple.velocity) * 0.32 * gain,
                                    pan, holdDelay + offset, ripple.velocity, spec.level, settings.decayFactor,
                                    ripple.soundGroup);

        // The pad's wave follows the last 32 codes read.
        if (ripple.recentCount == (int) ripple.recentCodes.size())
        {
            // Drops the oldest code to make room, so the array stays in reading order with the
            // newest last.
            std::copy (ripple.recentCodes.begin() + 1, ripple.recentCodes.end(), ripple.recentCodes.begin());
            --ripple.recentCount;
        }

        ripple.recentCodes[(size_t) ripple.recentCount++] = code;
        soundEngine.updatePadWave (ripple.rippleId, ripple.recentCodes.data(), ripple.recentCount);

        // A blank skips all this: its event still goes out, with the defaults of no cell and no
        // sound.
        read.charIndex = cell;
        read.character = c;
        read.playedNote = ripple.note + spec.semitoneOffset;
        read.soundLength = spec.length;
        read.soundCode = code;
        read.soundKind = spec.kind;
    }

    if (listener != nullptr && state != 2)
    {
        if (heldBack && wordNumber < 0)
        {
            // There is room for one held event, so the earlier one goes out before it is replaced;
            // none is lost and the order stays.
            if (ripple.heldEventDue >= 0)
                sendFromRipple (ripple, ripple.heldEvent);

            // Held until no key-up could still unsay it: the widest undo window, not less.
            const auto holdSamples = std::max<int64_t> (holdDelay, samplesIn (legatoSeconds, sampleRate));
            ripple.heldEvent = read;
            ripple.heldEventDue = sampleClock + offset + holdSamples;
            // Counted already while the event waits, so that the ripple's end cannot be placed
            // before it.
            ripple.latestEventPosition = std::max (ripple.latestEventPosition, read.samplePosition);
        }
        else
        {
            if (wordNumber >= 0)
            {
                read.wordIndex = wordNumber;
                // speechEnd lacks the speech lead that samplePosition includes, so the lead is
                // added before taking the difference.
                read.holdSeconds = std::max (0.0, (double) (ripple.speechEnd + lead - read.samplePosition) / sampleRate);
            }

            sendFromRipple (ripple, read);

            if (wordNumber >= 0)
                emitWordEvents (ripple, read, wordNumber);
        }
    }

    // Blanks count as reads too, for the loop-start test and the limit on endless reads.
    ++ripple.readCount;
    ripple.lastReadTime = sampleClock + offset;

    if (ripple.readOn)
    {
        robot.readOnCounter = ripple.orderPosition + 1;
        const int slot = ripple.voiceSlot;

        if (slot >= 0 && slot < RobotConductorState::numVoices && robot.slotRippleIds[(size_t) slot] == ripple.rippleId)
        {
            // Noted at each read so that startReadOn can find the voice still speaking when the
            // next key arrives.
            robot.robotSlot = slot;
            robot.robotRippleId = ripple.rippleId;
            robot.readOnRobotNote = ripple.note;
        }
    }
}

void Engine::emitWordEvents (Ripple& ripple, const ReadEvent& read, int wordNumber)
{
    const auto& laidOut = *field.text;
    const int textLength = laidOut.length();

    if (textLength <= 0 || read.charIndex < 0 || (int) laidOut.wordIndex.size() < textLength)
        return;

    // The text repeats across the field, so the cell is first reduced to its place in the text:
    // cell 85 of a 40-character text is character 5.
    const int first = read.charIndex % textLength;
    int wordLength = 0;

    while (first + wordLength < textLength && laidOut.wordIndex[(size_t) (first + wordLength)] == wordNumber)
        ++wordLength;

    const int columns = std::max (1, field.columns);
    // With 40 columns, a word of 5 starting at column 38 would need 43, so its letters do not lie
    // side by side on one row.
    const bool fitsRow = read.charIndex % columns + wordLength <= columns && read.charIndex + wordLength <= field.cellCount;
    const auto& typed = laidOut.typedOrders[(size_t) ripple.startColumn];

    // Begins at the second character, as the caller has already sent the first.
    for (int q = first + 1; q < textLength && laidOut.wordIndex[(size_t) q] == wordNumber; ++q)
    {
        auto sibling = read;
        sibling.character = laidOut.text[(size_t) q];
        sibling.soundCode = (int) (sibling.character & 0xFF);

        if (fitsRow)
            sibling.charIndex = read.charIndex - first + q;
        else
            sibling.charIndex = q < typed.size() ? typed.cells[(size_t) q] : read.charIndex;

        sendFromRipple (ripple, sibling);
    }
}

void Engine::sendFromRipple (Ripple& ripple, const ReadEvent& event)
{
    ripple.latestEventPosition = std::max (ripple.latestEventPosition, event.samplePosition);
    send (event);
}

//==============================================================================
void Engine::robotLookAhead (double t0, double t1, int numSamples)
{
    for (auto& ripple : rippleList)
    {
        if (ripple.finished || ripple.robotDriven || ! ripple.hasDueTime())
            continue;

        const auto offset = (int64_t) std::floor ((ripple.nextDue - t0) * sampleRate + 0.5);

        // Leaves a read due later in this chunk to readRipples and looks at most 0.25 s past the
        // chunk's end: with t1 = 10.0, a read due at 10.2 is spoken now and one at 10.3 is not.
        if ((ripple.nextDue > t0 && offset < numSamples) || ripple.nextDue - 0.25 >= t1
            || ripple.preSpokenPosition == ripple.orderPosition || isReleasedAtLoopStart (ripple))
            continue;

        const auto& order = orderOf (ripple);

        if (ripple.orderPosition < 0 || ripple.orderPosition >= order.size())
            continue;

        const int cell = order.cells[(size_t) ripple.orderPosition];
        const auto c = (uint32_t) field.text->cellCodePoints[(size_t) cell];

        if (c == blank)
            continue;

        const int code = soundCodeOf (cell);
        const auto spec = soundFor (settings, code, ripple.note);
        const double pan = panFor (settings, cell, std::max (1, field.columns), spec.kind);

        int wordNumber = -1;

        // Only a result of 1 sets the mark; otherwise the same position is tried again on the next
        // call. The word number is dropped here, since the event belongs to the read itself.
        if (robotReadCharacter (ripple, cell, c, code, spec.frequency, pan, (int) std::max<int64_t> (0, offset),
                                wordNumber, false) == 1)
            ripple.preSpokenPosition = ripple.orderPosition;
    }
}

//==============================================================================
int Engine::countSpeakable() const noexcept
{
    const auto& laidOut = *field.text;

    // What counts as one unit depends on the mode: syllables for words, non-blank characters for
    // babble, and letters for the rest. An empty text gives 0 where its lists are empty.
    if (settings.robotSays == robotWordsMode)
        return (int) laidOut.syllables.size();

    if (settings.robotSays == robotBabbleMode)
        return (int) laidOut.nonBlankPositions.size();

    return (int) laidOut.letterPositions.size();
}

} // namespace Plovis
