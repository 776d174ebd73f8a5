// Where a ripple's reads meet the robot conductor and its voices. Until the conductor is built
// the robot never speaks: every read sounds as a character, and there is no voice to end or cut.

#include "engine/Engine.h"

namespace Plovis
{

int Engine::robotReadCharacter (Ripple&, int, uint32_t, int, double, double, int, int& wordNumber, bool)
{
    wordNumber = -1;
    return 0;
}

void Engine::robotTalkOnNote (Ripple&) {}
void Engine::robotPickRipple (Ripple&) {}
bool Engine::robotVoiceHasFramesLeft (int) const { return false; }
void Engine::retuneReadOnVoice (int, int) {}
void Engine::endRobotWordOnRelease (int) {}
void Engine::dropRobotVoiceQueue (int) {}
void Engine::cutRobotVoiceNow (int) {}

} // namespace Plovis
