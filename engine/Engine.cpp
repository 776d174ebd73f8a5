/*
 * Turns the settings, the field text and the list of ripples into stereo audio, one chunk at a
 * time, and sends held-back events and ripple ends to the listener. The stages of a chunk all work
 * from the same sampleClock, which moves on only when the chunk is done. Song time is that clock
 * in seconds plus timeOffset, so following the host shifts the offset and the scheduled times, not
 * the clock. Speech is mixed to stereo first and handed to the sound engine by pointer; echo,
 * clean bus and equaliser then work on the engine's output. Until prepare has run, render gives
 * silence.
 */
#include "engine/Engine.h"

#include "engine/CleanBusJoin.h"
#include "speech/SpokenNames.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

Engine::Engine()
{
    soundEngine.random = &mutationRandom;
}

//==============================================================================
void Engine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    robot.reserveLists();

    soundEngine.random = &mutationRandom;
    soundEngine.prepare (sampleRate);

    // Built once per process, here off the audio thread, so the conductor only ever reads it.
    spokenNames();

    for (auto& voice : voices)
        voice.prepare (sampleRate);

    // Sized for the largest chunk, which is why render splits longer blocks: renderSpeechVoices
    // fills these up to numSamples with no bounds check of its own.
    speechScratch.assign ((size_t) maxChunk, 0.0f);
    speechLeft.assign ((size_t) maxChunk, 0.0f);
    speechRight.assign ((size_t) maxChunk, 0.0f);

    toneEcho.prepare (sampleRate);

    rippleList.reserve ((size_t) maxRipples);
    mutation.prepare();
    scrambleList.reserve (scrambleListCapacity);

    // No ripple outlives the old clock, but the editor still hears of each one's end, placed on
    // the new axis (its playhead restarts at 0 as well).
    const auto lead = speechLeadSamples();

    for (const auto& ripple : rippleList)
        sendRippleEnd (ripple, lead);

    // The list is emptied before the clock restarts, because restartClock leaves ripples alone and
    // their due times belong to the old song time.
    rippleList.clear();
    restartClock();

    // The equaliser's coefficients were designed for the old rate; its histories may stay.
    equaliser.prepare (sampleRate);

    prepared = true;
}

// Unlike restartClock, this leaves the sample clock, timeOffset and lastTempo as they are. An
// event that a ripple still holds back is dropped with it; only the end is sent, never placed
// before the ripple's latest event.
void Engine::reset()
{
    const auto lead = speechLeadSamples();

    for (const auto& ripple : rippleList)
        sendRippleEnd (ripple, std::max (sampleClock + lead, ripple.latestEventPosition));

    soundEngine.resetKeepingTime();

    rippleList.clear();
    resetVoices();
    robot.clearForReset();
    toneEcho.reset();
}

bool Engine::isIdle() const noexcept
{
    // A finished ripple that is still held stays in the list, so it keeps the engine from counting
    // as idle.
    if (! rippleList.empty() || soundEngine.numSounds() > 0 || soundEngine.numPadNotes() > 0)
        return false;

    for (const auto& voice : voices)
        if (! voice.isIdle())
            return false;

    return true;
}

void Engine::restartClock (double songSeconds) noexcept
{
    mutationRandom = 1;
    timingRandom = 2;
    soundEngine.reset();
    toneEcho.reset();
    resetVoices();
    robot.clearForPrepare();
    sampleClock = 0;
    timeOffset = songSeconds;
    // With 0 here, the next followHostTempo only notes the tempo and rescales nothing.
    lastTempo = 0.0;
}

//==============================================================================
void Engine::render (float* left, float* right, int numSamples)
{
    if (! prepared)
    {
        // No work buffers yet: silence rather than writing through empty ones.
        std::fill (left, left + std::max (0, numSamples), 0.0f);
        std::fill (right, right + std::max (0, numSamples), 0.0f);
        return;
    }

    // A block of 5000 samples becomes chunks of 2048, 2048 and 904; one of exactly 2048 skips the
    // loop and goes to the call after it.
    while (numSamples > maxChunk)
    {
        renderChunk (left, right, maxChunk);
        left += maxChunk;
        right += maxChunk;
        numSamples -= maxChunk;
    }

    renderChunk (left, right, std::max (0, numSamples));
}

void Engine::renderChunk (float* left, float* right, int numSamples)
{
    const double t0 = getSongTime();
    const double t1 = t0 + numSamples / sampleRate;
    // Seconds per grid step: 120 bpm with stepBeats 0.25 gives 60 / 120 * 0.25 = 0.125 s. The
    // tempo must not be 0.
    const double step = 60.0 / settings.bpm * settings.stepBeats;
    const int lead = speechLeadSamples();

    configureSoundEngine (lead);
    mutateField (numSamples);

    if (settings.robot > 0 && settings.robotArp)
        robotStep (numSamples);

    readRipples (t0, t1, step, numSamples);

    if (robotReads() && settings.robotLead >= 1)
        robotLookAhead (t0, t1, numSamples);

    sendHeldAndEndEvents (numSamples, lead);
    renderSpeechVoices (numSamples);
    // Speech has to be mixed by now, since the engine gets it through the pointers set one stage
    // earlier. The clean bus joins after tone and echo, so it bypasses both but still passes
    // through the equaliser.
    soundEngine.render (left, right, numSamples);
    applyToneAndEcho (left, right, numSamples);
    joinCleanBus (left, right, numSamples);
    applyEqualiser (left, right, numSamples);

    sampleClock += numSamples;
}

int Engine::speechLeadSamples() const noexcept
{
    // At 48000 Hz this is 0.12 * 48000 = 5760 samples. A robotLead of 1 also lets robotLookAhead
    // run, but with a lead of 0.
    return settings.robotLead == 2 ? (int) std::llrint (speechLeadSeconds * sampleRate) : 0;
}

bool Engine::robotReads() const noexcept
{
    // Excluding the arpeggio here means robotStep and robotLookAhead never both run in one chunk.
    return settings.robot > 0 && ! settings.robotSing && ! settings.robotArp;
}

void Engine::configureSoundEngine (int lead) noexcept
{
    soundEngine.latency = lead;
    soundEngine.bits = settings.bits;
    soundEngine.drive = settings.drive;
    soundEngine.padLevel = settings.pad;
    soundEngine.reverbAmount = settings.space * 0.85;
    soundEngine.reverbSize = settings.size;
    soundEngine.shimmer = settings.shimmer;
    soundEngine.padWarm = settings.padWarm;
}

//==============================================================================
void Engine::mutateField (int numSamples)
{
    if (field.text == nullptr)
        return;

    FieldMutation::Chunk chunk;
    chunk.numSamples = numSamples;
    chunk.sampleRate = sampleRate;
    chunk.sampleClock = sampleClock;
    chunk.drift = settings.drift;
    chunk.wheelMutate = settings.wheelMutate;
    mutation.process (*field.text, field.cellCount, mutationRandom, chunk, listener);
}

void Engine::sendHeldAndEndEvents (int numSamples, int lead)
{
    if (listener != nullptr)
    {
        for (auto& ripple : rippleList)
        {
            // With the clock at 4096 and 512 samples, an event due at 4607 goes out now and one
            // due at 4608 waits. A ripple about to be erased sends its event early, or it would be
            // lost.
            if (ripple.heldEventDue >= 0
                && (ripple.heldEventDue < sampleClock + numSamples || (ripple.finished && ! ripple.held)))
            {
                send (ripple.heldEvent);
                ripple.heldEventDue = -1;
            }
        }

        // A second pass, so that a ripple's end follows its own held-back event.
        for (const auto& ripple : rippleList)
            if (ripple.finished && ! ripple.held)
                sendRippleEnd (ripple, std::max (sampleClock + numSamples + lead, ripple.latestEventPosition));
    }

    rippleList.erase (std::remove_if (rippleList.begin(), rippleList.end(),
                                      [] (const Ripple& r) { return r.finished && ! r.held; }),
                      rippleList.end());
}

void Engine::renderSpeechVoices (int numSamples)
{
    const bool allSilent = std::all_of (voices.begin(), voices.end(), [] (const RobotVoice& v) { return v.isSilent(); });

    setRobotVibrato();

    // Null stands for a chunk without speech; otherwise the pointers would still lead to the
    // previous chunk's samples.
    soundEngine.speechLeftIn = nullptr;
    soundEngine.speechRightIn = nullptr;

    if (allSilent)
        return;

    std::fill (speechLeft.begin(), speechLeft.begin() + numSamples, 0.0f);
    std::fill (speechRight.begin(), speechRight.begin() + numSamples, 0.0f);

    for (size_t k = 0; k < voices.size(); ++k)
    {
        if (voices[k].isSilent())
            continue;

        // A voice adds into its buffer, so each starts from silence, or it would repeat the last.
        std::fill (speechScratch.begin(), speechScratch.begin() + numSamples, 0.0f);
        voices[k].renderBlock (speechScratch.data(), numSamples);

        // Equal-power panning: the squares of the two gains add up to 1. A pan of 0.5 gives 0.5
        // left and about 0.866 right. The clamp keeps both square roots off negative numbers.
        const double pan = std::clamp (robot.slotPans[k], -1.0, 1.0);
        const auto gainLeft = (float) std::sqrt ((1.0 - pan) / 2.0);
        const auto gainRight = (float) std::sqrt ((1.0 + pan) / 2.0);

        for (int i = 0; i < numSamples; ++i)
        {
            speechLeft[(size_t) i] += speechScratch[(size_t) i] * gainLeft;
            speechRight[(size_t) i] += speechScratch[(size_t) i] * gainRight;
        }
    }

    soundEngine.speechLeftIn = speechLeft.data();
    soundEngine.speechRightIn = speechRight.data();
}

void Engine::resetVoices() noexcept
{
    for (auto& voice : voices)
        voice.reset();
}

void Engine::applyToneAndEcho (float* left, float* right, int numSamples)
{
    toneEcho.process (left, right, numSamples, settings.toneHz, settings.echo, settings.bpm, settings.stepBeats);
}

void Engine::joinCleanBus (float* left, float* right, int numSamples)
{
    // The namespace must be spelled out, because the member of the same name hides the free
    // function.
    Plovis::joinCleanBus (left, right, soundEngine.getCleanBus(), numSamples);
}

void Engine::applyEqualiser (float* left, float* right, int numSamples)
{
    equaliser.process (left, right, numSamples, settings.eqLowDb, settings.eqMudDb, settings.eqAirDb);
}

//==============================================================================
void Engine::restartSong() noexcept
{
    robot.restartSong();
}

void Engine::clearRobotWords() noexcept
{
    // Only the arpeggio's look-ahead word is cut; words already said or sung sound out.
    const auto pendingVoice = robot.robotArpPending.voice;

    if (robot.robotArpPendingTime > RobotConductorState::noTime && pendingVoice >= 0 && pendingVoice < (int) voices.size())
        voices[(size_t) pendingVoice].cutNow();

    robot.robotArpPendingTime = RobotConductorState::noTime;
    robot.robotArpCurrent = {};
    robot.robotArpPending = {};
    robot.robotArpRestart = 0;
}

//==============================================================================
void Engine::followHostTempo (double hostBpm)
{
    // Going from 120 to 60 bpm gives a ratio of 2: a read due at 3 s with the song at 2 s moves to
    // 6 s and 4 s, still two beats ahead.
    if (lastTempo > 0.0 && std::abs (lastTempo - hostBpm) > 1e-9)
    {
        const double ratio = lastTempo / hostBpm;
        const double now = getSongTime();

        forEachScheduledTime ([ratio] (double& time) { time *= ratio; });
        timeOffset += now * ratio - now;
    }

    lastTempo = hostBpm;
}

void Engine::followHostPosition (double hostSeconds)
{
    const double diff = hostSeconds - getSongTime();

    if (std::abs (diff) < 0.001)
        return;

    timeOffset += diff;

    const bool locked = settings.timing == 1;
    const double step = 60.0 / settings.bpm * settings.stepBeats;

    forEachScheduledTime ([=] (double& time)
    {
        time += diff;

        // Rounds up to the grid, but forgives 2 ms of lateness. With a step of 0.125 s, 0.501
        // falls back to 0.5, while 0.51 goes on to 0.625.
        if (locked)
            time = std::ceil ((time - 0.002) / step - 1e-9) * step;
    });
}

//==============================================================================
void Engine::sendRippleEnd (const Ripple& ripple, int64_t position)
{
    ReadEvent end;
    end.samplePosition = position;
    end.startColumn = ripple.startColumn;
    end.isRippleEnd = true;
    end.playedNote = ripple.note;
    end.rippleNote = ripple.note;
    end.rippleId = ripple.rippleId;
    send (end);
}

void Engine::send (const ReadEvent& event)
{
    if (listener != nullptr)
        listener->handleReadEvent (event);
}

} // namespace Plovis
