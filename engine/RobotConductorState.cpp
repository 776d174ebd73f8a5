/*
 * Puts the conductor's memory back to its start at different depths; a full reset runs the prepare
 * clearing first and the song restart after it, so the fields they share are simply set twice.
 */
#include "engine/RobotConductorState.h"

namespace Plovis
{

void RobotConductorState::reserveLists()
{
    for (auto& list : joinLists)
        list.reserve (joinListCapacity);
}

void RobotConductorState::clearForPrepare() noexcept
{
    slotRippleIds.fill (-1);
    robotArpCurrent = {};
    robotArpTime = noTime;
    robotArpPendingTime = noTime;
    robotArpRestart = 0;
    robotUnitCounter = -1;
    robotLastTalk = -1;
    robotLastArpNote = -1;
    releasedAt = -1;

    // The sample clock restarts at 0; a note-on time from the old axis would look like the future.
    lastNoteOnTime = longAgo;
}

void RobotConductorState::clearForReset() noexcept
{
    // clearForPrepare overwrites this time with longAgo, so it is saved first and put back.
    const auto keptNoteOnTime = lastNoteOnTime;
    clearForPrepare();
    lastNoteOnTime = keptNoteOnTime;

    robotArpPending = {};
    restartSong();
}

void RobotConductorState::restartSong() noexcept
{
    robotUnitCounter = -1;
    robotLastTalk = -1;
    robotLastArpNote = -1;
    // Cleared together with its count, which would otherwise promise phonemes behind a null
    // pointer.
    robotLastUnit = nullptr;
    robotLastUnitCount = 0;
    robotPrefixCount = 0;
    releasedAt = -1;
    readOnCounter = 0;
    readOnPosition = 0;
    robotSlot = -1;
    robotRippleId = -1;
}

} // namespace Plovis
