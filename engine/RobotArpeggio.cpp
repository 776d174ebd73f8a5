// The robot's arpeggio: on the beat grid it steps up through the held notes, saying the next
// unit of the text on each step, and may start the next step's consonants ahead of the beat.
// A note-on may retune a step already started to the note it belongs to. Audio thread only.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    constexpr int maxStepsPerChunk = 64;
    constexpr double lookAheadSeconds = 0.25;
    constexpr double sameTime = 1e-9;

    double gridPointAtOrAfter (double t, double step) noexcept
    {
        return std::ceil ((t - 0.002) / step - 1e-9) * step;
    }
} // namespace

int Engine::collectHeldRobotRipples() noexcept
{
    heldRobotCount = 0;

    for (size_t i = 0; i < rippleList.size() && heldRobotCount < RobotConductorState::maxHeldRipples; ++i)
    {
        const auto& r = rippleList[i];

        if (! r.robotDriven || ! r.held || r.finished)
            continue;

        // Insertion by note; equal notes keep their list order. No allocation, unlike a stable sort.
        int k = heldRobotCount++;

        for (; k > 0 && rippleList[(size_t) heldRobotRipples[(size_t) k - 1]].note > r.note; --k)
            heldRobotRipples[(size_t) k] = heldRobotRipples[(size_t) k - 1];

        heldRobotRipples[(size_t) k] = (int32_t) i;
    }

    return heldRobotCount;
}

int Engine::heldRippleAbove (int note) const noexcept
{
    for (int k = 0; k < heldRobotCount; ++k)
        if (rippleList[(size_t) heldRobotRipples[(size_t) k]].note > note)
            return heldRobotRipples[(size_t) k];

    return heldRobotRipples[0];   // none above: back to the lowest
}

void Engine::robotStep (int numSamples)
{
    auto& r = robot;

    if (collectHeldRobotRipples() == 0)
    {
        const int pendingVoice = r.robotArpPending.voice;

        if (r.robotArpPendingTime > RobotConductorState::noTime)
        {
            const bool hasVoice = pendingVoice >= 0 && pendingVoice < RobotConductorState::numVoices;

            if (hasVoice && robotVoiceHasBegunVowel (pendingVoice))
            {
                // Its vowel was heard already (the step moved later, with the song's tempo or
                // position): the unit was said, so it is shown and the next note goes on from it.
                showArpStep (r.robotArpPending, sampleClock + speechLeadSamples());
            }
            else
            {
                if (hasVoice)
                    voices[(size_t) pendingVoice].cutNow();

                // Its unit was never said: the next note says it.
                r.robotUnitCounter = r.robotArpPending.previousUnit;
            }

            r.robotArpPending = {};
        }

        r.robotArpTime = RobotConductorState::noTime;
        r.robotArpPendingTime = RobotConductorState::noTime;
        r.robotLastArpNote = -1;
        r.robotArpRestart = 0;
        return;
    }

    const double now = getSongTime();
    const double chunkEnd = now + numSamples / sampleRate;
    const double step = 60.0 / settings.bpm * settings.stepBeats;
    const bool locked = settings.timing != 0;

    // A step left far behind (nothing was speakable for a while) picks the beat up again rather
    // than catching up in a burst.
    if (r.robotArpTime > RobotConductorState::noTime && r.robotArpTime < now - step)
        r.robotArpTime = RobotConductorState::noTime;

    if (r.robotArpTime <= RobotConductorState::noTime)
    {
        r.robotArpSnap = 0;

        if (! locked)
        {
            r.robotArpTime = now;
        }
        else if (settings.playAtOnce)
        {
            r.robotArpTime = now;
            r.robotArpSnap = 1;
        }
        else
        {
            r.robotArpTime = gridPointAtOrAfter (now, step);

            // A note only a little after a grid point is said at once.
            const double sincePrevious = now - (r.robotArpTime - step);

            if (r.robotArpTime - now > sameTime && sincePrevious >= 0.0 && sincePrevious <= std::min (step / 4.0, 0.03))
            {
                r.robotArpTime = now;
                r.robotArpSnap = 1;
            }
        }
    }

    robotReuseVoice = -1;

    if (r.robotArpRestart != 0)
    {
        // A withdrawn step is said again at once, on the voice it had.
        r.robotArpTime = now;
        r.robotArpSnap = 1;
        robotReuseVoice = r.robotArpCurrent.voice;
        r.robotArpRestart = 0;
    }

    const int lead = speechLeadSamples();

    for (int steps = 0; r.robotArpTime < chunkEnd && steps < maxStepsPerChunk; ++steps)
    {
        const int offset = (int) std::max<int64_t> (0, std::llround ((r.robotArpTime - now) * sampleRate));

        if (r.robotArpPendingTime > RobotConductorState::noTime && std::abs (r.robotArpPendingTime - r.robotArpTime) < sameTime)
        {
            // Its consonants were started ahead of the beat; now it is said, and shown.
            r.robotArpCurrent = r.robotArpPending;
            r.robotArpPending = {};
            r.robotArpPendingTime = RobotConductorState::noTime;

            showArpStep (r.robotArpCurrent, sampleClock + offset + lead);
        }
        else if (! robotNextUnit (offset, false))
        {
            break;
        }

        r.robotArpTime += step;

        if (r.robotArpSnap != 0)
        {
            // After a step off the grid the next one is back on it.
            r.robotArpTime = gridPointAtOrAfter (r.robotArpTime - step / 2.0, step);
            r.robotArpSnap = 0;
        }
    }

    robotReuseVoice = -1;

    if (settings.robotLead >= 1 && r.robotArpPendingTime <= RobotConductorState::noTime && r.robotArpTime >= chunkEnd
        && r.robotArpTime < chunkEnd + lookAheadSeconds)
    {
        const int offset = (int) std::llround ((r.robotArpTime - now) * sampleRate);

        if (robotNextUnit (offset, true))
            r.robotArpPendingTime = r.robotArpTime;
    }
}

void Engine::showArpStep (const RobotArpStep& step, int64_t sampleTime)
{
    emitSpokenWordEvents (robotPhonemesFor (step.unit), step.rippleId, step.startColumn, step.velocity, step.rippleNote,
                          step.robotNote, sampleTime);
}

bool Engine::robotNextUnit (int startOffset, bool lookAhead)
{
    const int n = countSpeakable();

    if (n <= 0 || heldRobotCount <= 0)
        return false;

    auto& r = robot;
    auto& ripple = rippleList[(size_t) heldRippleAbove (r.robotLastArpNote)];

    RobotArpStep taken;
    taken.previousArpNote = r.robotLastArpNote;
    taken.previousUnit = r.robotUnitCounter;

    r.robotLastArpNote = ripple.note;
    r.robotUnitCounter = r.robotUnitCounter < 0 ? 0 : (r.robotUnitCounter + 1) % n;

    const bool reused = robotReuseVoice >= 0 && robotReuseVoice < RobotConductorState::numVoices;

    if (reused)
        r.robotNextVoice = robotReuseVoice;

    robotReuseVoice = -1;

    const double step = 60.0 / settings.bpm * settings.stepBeats;
    const bool spoke = robotSpeak (ripple, r.robotUnitCounter, startOffset, step * 0.92, false, false, ! lookAhead);

    taken.time = sampleClock + startOffset;
    taken.rippleId = ripple.rippleId;
    taken.voice = spoke ? ripple.voiceSlot : -1;
    taken.unit = r.robotUnitCounter;
    taken.startColumn = ripple.startColumn;
    taken.rippleNote = ripple.note;
    taken.robotNote = robotNote (ripple);
    taken.velocity = ripple.velocity;

    if (lookAhead)
        r.robotArpPending = taken;
    else if (! reused)
        r.robotArpCurrent = taken;

    return true;
}

void Engine::robotPickRipple (Ripple&)
{
    auto& r = robot;
    auto& step = r.robotArpPendingTime > RobotConductorState::noTime ? r.robotArpPending : r.robotArpCurrent;

    if (step.voice < 0 || step.voice >= RobotConductorState::numVoices || step.time < 0 || step.taken != 0
        || voices[(size_t) step.voice].isIdle())
        return;

    if (collectHeldRobotRipples() == 0)
        return;

    auto& ripple = rippleList[(size_t) heldRippleAbove (step.previousArpNote)];

    if (ripple.rippleId == step.rippleId)
        return;

    // The word already under way moves to the pitch of the note it now belongs to.
    const int note = robotNote (ripple);
    const double pitch = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    auto& voice = voices[(size_t) step.voice];

    for (int s = 0; s < voice.queued; ++s)
        voice.queue[(size_t) s].pitch = pitch;

    voice.basePitch = pitch;

    r.robotLastArpNote = ripple.note;
    step.rippleId = ripple.rippleId;
    step.startColumn = ripple.startColumn;
    step.rippleNote = ripple.note;
    step.velocity = ripple.velocity;
    step.robotNote = note;
    step.taken = 1;

    ripple.voiceSlot = step.voice;
    r.slotRippleIds[(size_t) step.voice] = ripple.rippleId;
}

} // namespace Plovis
