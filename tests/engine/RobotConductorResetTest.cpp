/*
 * Checks which conductor fields an engine reset clears, which a song restart clears, and which
 * outlive them. Each test moves the robot state to telltale values with disturb, makes one call on
 * the engine, and compares fields. In the fields checked, reset clears what the restart clears and
 * also empties the arpeggio steps and the ripple ids, so a new conductor field needs a value in
 * disturb and an expectation here.
 */
#include "EngineTestSupport.h"

#include "speech/SpokenNames.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    /** Every conductor value moved away from where prepare, reset and a restart put it. */
    void disturb (Plovis::RobotConductorState& r)
    {
        const auto& name = Plovis::spokenNames()['a'];
        // The pointer and the count describe one unit, so both are set from the same name; the
        // reset test then checks for null and for 0 separately.
        r.robotLastUnit = name.data();
        r.robotLastUnitCount = (int32_t) name.size();
        r.robotPrefixCount = 3;
        r.releasedSlot = 4;
        r.releasedAt = 1234;
        // The arrays are filled whole, so a later look at one element, such as index 3, can stand
        // for the rest.
        r.robotVoiceStart.fill (77);
        r.slotRippleIds.fill (9);
        r.slotPans.fill (0.5);
        r.robotNextVoice = 5;
        r.robotUnitCounter = 6;
        r.robotLastTalk = 999;
        r.robotArpTime = 2.5;
        r.lastNoteOnTime = 4321;
        r.readOnCounter = 7;
        r.readOnPosition = 8;
        r.robotSlot = 2;
        r.robotRippleId = 60;
        r.robotArpSnap = 1;
        r.robotLastArpNote = 64;
        r.robotArpCurrent.time = 100;
        r.robotArpCurrent.voice = 1;
        r.robotArpPending.time = 200;
        r.robotArpPending.voice = 2;
        r.robotArpRestart = 1;
        r.robotArpPendingTime = 3.0;
    }
} // namespace

TEST (RobotConductorReset, AllNotesOffEmptiesTheStepsAndRestartsTheSongButKeepsVoicesAndPans)
{
    PreparedEngine prepared;
    auto& r = prepared.engine->robot;
    disturb (r);

    prepared.engine->reset();

    // The prepare values...
    for (auto id : r.slotRippleIds)
        EXPECT_EQ (id, -1);
    EXPECT_EQ (r.robotArpTime, Plovis::RobotConductorState::noTime);
    EXPECT_EQ (r.robotArpPendingTime, Plovis::RobotConductorState::noTime);
    EXPECT_EQ (r.robotArpRestart, 0);
    EXPECT_EQ (r.robotArpCurrent.time, -1);
    EXPECT_EQ (r.robotArpCurrent.voice, -1);

    // ...both steps emptied, and everything a song restart clears.
    EXPECT_EQ (r.robotArpPending.time, -1);
    EXPECT_EQ (r.robotArpPending.voice, -1);
    EXPECT_EQ (r.robotUnitCounter, -1);
    EXPECT_EQ (r.robotLastTalk, -1);
    EXPECT_EQ (r.robotLastArpNote, -1);
    EXPECT_EQ (r.robotLastUnit, nullptr);
    EXPECT_EQ (r.robotLastUnitCount, 0);
    EXPECT_EQ (r.robotPrefixCount, 0);
    EXPECT_EQ (r.releasedAt, -1);
    EXPECT_EQ (r.readOnCounter, 0);
    EXPECT_EQ (r.readOnPosition, 0);
    EXPECT_EQ (r.robotSlot, -1);
    EXPECT_EQ (r.robotRippleId, -1);

    // Left as they were.
    EXPECT_EQ (r.robotNextVoice, 5);
    EXPECT_EQ (r.robotArpSnap, 1);
    EXPECT_EQ (r.robotVoiceStart[3], 77);
    EXPECT_EQ (r.slotPans[3], 0.5);
    EXPECT_EQ (r.releasedSlot, 4);
    EXPECT_EQ (r.lastNoteOnTime, 4321);
}

TEST (RobotConductorReset, ARestartStartsTheSongAgainAndLeavesTheArpeggioStepsAlone)
{
    PreparedEngine prepared;
    auto& r = prepared.engine->robot;
    disturb (r);

    prepared.engine->restartSong();

    EXPECT_EQ (r.robotUnitCounter, -1);
    EXPECT_EQ (r.robotLastTalk, -1);
    EXPECT_EQ (r.robotLastArpNote, -1);
    EXPECT_EQ (r.robotLastUnit, nullptr);
    EXPECT_EQ (r.robotPrefixCount, 0);
    EXPECT_EQ (r.releasedAt, -1);
    EXPECT_EQ (r.readOnCounter, 0);
    EXPECT_EQ (r.robotSlot, -1);

    // Again the values from disturb. After reset the same three fields hold noTime, -1 and -1
    // instead.
    EXPECT_EQ (r.robotArpTime, 2.5);
    EXPECT_EQ (r.robotArpPending.time, 200);
    EXPECT_EQ (r.slotRippleIds[0], 9);
}
