// What a ripple's notes do to the robot voice that speaks for it: a read-on voice follows a new
// note, a released key ends its sung word, and a stopped ripple's speech is dropped or cut.
// Audio thread only.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

namespace
{
    constexpr double releaseGlideSeconds = 0.06;
}

bool Engine::robotVoiceHasFramesLeft (int slot) const
{
    const auto& voice = voices[(size_t) slot];
    return voice.queued > 0 || voice.frameIndex < (int64_t) voice.frames.size();
}

bool Engine::robotVoiceHasBegunVowel (int slot) const
{
    const auto& voice = voices[(size_t) slot];
    // Nothing left in the queue: the utterance has started; one without a vowel counts from then.
    return voice.queued == 0 && ! voice.frames.empty() && voice.frameIndex >= std::max (voice.anchorFrame, 0);
}

void Engine::retuneReadOnVoice (int slot, int note)
{
    auto& voice = voices[(size_t) slot];

    const double base = voice.pendingPitch > 0.0 ? voice.pendingPitch : voice.basePitch;
    double s = 12.0 * std::log2 (std::max (base, 20.0) / 440.0) + 69.0 + (note - robot.readOnRobotNote);

    if (s > 62.0)
        s -= 12.0 * std::ceil ((s - 62.0) / 12.0);
    else if (s < 36.0)
        s += 12.0 * std::ceil ((36.0 - s) / 12.0);

    const double pitch = 440.0 * std::pow (2.0, (s - 69.0) / 12.0);
    voice.pendingPitch = 0.0;

    // Only a vowel still to come can be heard at the new pitch.
    if (! voice.anchorAhead())
        return;

    const bool onVowel = voice.frameIndex < (int64_t) voice.frames.size() && voice.frames[(size_t) voice.frameIndex].anchor;

    if (onVowel)
    {
        voice.pendingPitch = pitch;   // glides over when this vowel ends
        voice.glideSeconds = releaseGlideSeconds;
    }
    else
    {
        voice.glideRatio *= voice.basePitch / std::max (pitch, 1.0);
        voice.basePitch = pitch;
        voice.glideCoefficient = std::exp (-1.0 / std::max (sampleRate * releaseGlideSeconds / 3.0, 1.0));
    }
}

void Engine::endRobotWordOnRelease (int slot)
{
    // Sung early, the word ends as late as it was started.
    endRobotWordAt (slot, speechLeadSamples(), WordEnding::release);
}

void Engine::endRobotWordAt (int slot, int delay, WordEnding ending)
{
    if (slot < 0 || slot >= RobotConductorState::numVoices)
        return;

    auto& voice = voices[(size_t) slot];

    if (delay <= 0)
    {
        if (ending == WordEnding::finish)
            voice.finishWord();
        else
            voice.endWord (ending == WordEnding::quick);
        return;
    }

    // An utterance that has not started yet would wipe a pending control as it starts, and then
    // hold its vowel for good: it is told now that it will not be held.
    for (int s = 0; s < voice.queued; ++s)
        voice.queue[(size_t) s].hold = 0;

    if (ending == WordEnding::finish)
    {
        voice.pendingFinish = delay;
    }
    else
    {
        voice.pendingEnd = delay;
        voice.pendingEndQuick = ending == WordEnding::quick ? 1 : 0;
    }
}

void Engine::dropRobotVoiceQueue (int slot)
{
    voices[(size_t) slot].queued = 0;
}

void Engine::cutRobotVoiceNow (int slot)
{
    voices[(size_t) slot].cutNow();
}

} // namespace Plovis
