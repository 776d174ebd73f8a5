// Where a ripple's reads meet the robot conductor and its voices. Until the conductor is built
// the robot never starts a word: every read sounds as a character, unless a robot was chosen to
// say the text, and the voices only hear of key-ups and of read-on notes taking them over.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Plovis
{

int Engine::robotReadCharacter (Ripple&, int, uint32_t, int, double, double, int, int& wordNumber, bool)
{
    wordNumber = -1;
    return 0;
}

void Engine::robotTalkOnNote (Ripple&) {}
void Engine::robotPickRipple (Ripple&) {}

//==============================================================================
bool Engine::robotVoiceHasFramesLeft (int slot) const
{
    const auto& voice = voices[(size_t) slot];
    return voice.queued > 0 || voice.frameIndex < (int64_t) voice.frames.size();
}

void Engine::retuneReadOnVoice (int slot, int note)
{
    auto& voice = voices[(size_t) slot];
    const double base = voice.pendingPitch > 0.0 ? voice.pendingPitch : voice.basePitch;
    double semitones = 12.0 * std::log2 (std::max (base, 20.0) / 440.0) + 69.0 + (note - robot.readOnRobotNote);

    while (semitones > 62.0)
        semitones -= 12.0;

    while (semitones < 36.0)
        semitones += 12.0;

    const double pitch = 440.0 * std::pow (2.0, (semitones - 69.0) / 12.0);
    voice.pendingPitch = 0.0;

    // Only a vowel still to come can carry the new pitch.
    if (! voice.anchorAhead())
        return;

    const bool onAVowel = voice.frameIndex >= 0 && voice.frameIndex < (int64_t) voice.frames.size()
                          && voice.frames[(size_t) voice.frameIndex].anchor != 0;

    if (onAVowel)
    {
        // The glide starts when this vowel ends.
        voice.pendingPitch = pitch;
        voice.glideSeconds = 0.06;
    }
    else
    {
        voice.glideRatio *= voice.basePitch / std::max (pitch, 1.0);
        voice.basePitch = pitch;
        voice.glideCoefficient = std::exp (-1.0 / std::max (sampleRate * 0.06 / 3.0, 1.0));
    }
}

void Engine::endRobotWordOnRelease (int slot)
{
    auto& voice = voices[(size_t) slot];

    // Singing early, the word ends a lead later, when the key-up is heard.
    if (speechLeadSamples() > 0)
    {
        voice.pendingEnd = (int32_t) std::llrint (speechLeadSeconds * sampleRate);
        voice.pendingEndQuick = 0;
    }
    else
    {
        voice.endWord (false);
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
