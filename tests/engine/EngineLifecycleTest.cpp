/*
 * Checks what the engine forgets and what it keeps when it is prepared again, reset, or has its
 * robot's words cleared. Preparing starts a new sample clock at zero, so times from the old clock
 * must not survive it, while a reset stops what is sounding and lets the clock run on. Both must
 * report an end for the ripples they remove, which the tests read from the listener. Most tests
 * first render or write state directly, then make one call and look at the fields.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

TEST (EngineLifecycle, PrepareRestartsTheClocksAndTheRandomStates)
{
    PreparedEngine e;
    // Tempo, host position, rendered samples and both random states are moved first, so the values
    // checked below can only come from preparing again.
    e.engine->settings.bpm = 90.0;
    e.engine->followHostTempo (90.0);
    e.engine->followHostPosition (3.0);
    e.render (3000);
    e.engine->mutationRandom = 12345;
    e.engine->timingRandom = 678;

    e.engine->prepare (44100.0);

    EXPECT_EQ (e.engine->getSampleClock(), 0);
    EXPECT_EQ (e.engine->timeOffset, 0.0);
    EXPECT_EQ (e.engine->lastTempo, 0.0);
    EXPECT_EQ (e.engine->getSampleRate(), 44100.0);
    EXPECT_EQ (e.engine->mutationRandom, 1u);
    EXPECT_EQ (e.engine->timingRandom, 2u);
    // The sound engine draws from the engine's own random state through a pointer, which must
    // still lead there afterwards.
    EXPECT_EQ (e.engine->soundEngine.random, &e.engine->mutationRandom);
    EXPECT_EQ (e.engine->toneEcho.currentDelay(), -1.0);
    EXPECT_EQ (e.engine->speechLeft.size(), (size_t) Plovis::Engine::maxChunk);
}

TEST (EngineLifecycle, PrepareEndsEveryRippleItRemovesOnTheNewClock)
{
    PreparedEngine e;
    // This lead amounts to 5760 samples at 48 kHz, or 0.12 seconds, and is added to the position
    // of the ripple ends.
    e.engine->settings.robotLead = 2;
    e.render (10000);

    for (const int id : { 60, 64, 67 })
        e.engine->rippleList.push_back (makeRipple (id, id, 0.5));

    e.engine->prepare (48000.0);

    ASSERT_EQ (e.listener.received.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
    {
        const auto& end = e.listener.received[i].event;
        EXPECT_TRUE (end.isRippleEnd);
        EXPECT_EQ (end.rippleId, (int) (i == 0 ? 60 : i == 1 ? 64 : 67));
        // The clock had reached 10000, so an end placed on the old axis would read 15760.
        EXPECT_EQ (end.samplePosition, 5760) << "the lead, on the restarted axis";
    }

    EXPECT_TRUE (e.engine->rippleList.empty());
}

TEST (EngineLifecycle, PrepareAsksTheEqualiserForNewCoefficients)
{
    PreparedEngine e (44100.0);
    e.engine->settings.eqLowDb = 12.0;
    e.render (512);
    ASSERT_TRUE (e.engine->equaliser.isActive());

    e.engine->prepare (96000.0);

    // Designed again for 96 kHz at the next chunk, though the gains did not change.
    EXPECT_FALSE (e.engine->equaliser.isActive());
}

TEST (EngineLifecycle, PrepareForgetsTheLastNoteOnTimeOfTheOldClock)
{
    PreparedEngine e;
    e.render (48000 * 4);
    e.engine->noteOn (60, 60, 0.8);
    // The note falls at sample 192000. If that time survived, it would lie far in the future once
    // the clock is back at zero.
    ASSERT_EQ (e.engine->robot.lastNoteOnTime, 48000 * 4);

    e.engine->prepare (48000.0);

    // Long ago on the new axis too, so the next note counts as a new one at once.
    EXPECT_LT (e.engine->robot.lastNoteOnTime, -(int64_t) (0.03 * 48000));
}

TEST (EngineLifecycle, ResetEndsEveryRippleInListOrderAndKeepsTheClock)
{
    PreparedEngine e;
    e.engine->settings.robotLead = 2;
    e.render (1000);
    e.engine->timeOffset = 2.5;

    // The ids are not sorted, so the check below can tell list order from id order.
    for (const int id : { 5, 3, 9 })
        e.engine->rippleList.push_back (makeRipple (id, 50 + id, 1.0));

    // Drops anything reported while rendering, so only the ends sent by the reset are counted.
    e.listener.received.clear();
    e.engine->reset();

    ASSERT_EQ (e.listener.received.size(), 3u);
    const int expectedIds[] = { 5, 3, 9 };

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (e.listener.received[i].event.isRippleEnd);
        EXPECT_EQ (e.listener.received[i].event.rippleId, expectedIds[i]);
        // Unlike after preparing, the clock still stands at 1000, so the lead is added to that.
        EXPECT_EQ (e.listener.received[i].event.samplePosition, 1000 + 5760);
    }

    EXPECT_TRUE (e.engine->rippleList.empty());
    EXPECT_EQ (e.engine->getSampleClock(), 1000);
    EXPECT_EQ (e.engine->timeOffset, 2.5);
}

TEST (EngineLifecycle, ResetKeepsTheSoundEnginesSampleTime)
{
    PreparedEngine e;
    e.render (3000);
    ASSERT_EQ (e.engine->soundEngine.getNow(), 3000);

    e.engine->reset();

    EXPECT_EQ (e.engine->soundEngine.getNow(), 3000);
}

TEST (EngineLifecycle, ResetPutsTheConductorBackAndRestartsTheSong)
{
    PreparedEngine e;
    auto& robot = e.engine->robot;

    // These fields are set to values other than the ones expected after the reset, so none of
    // those checks can pass through a field left untouched.
    robot.robotArpCurrent.time = 100;
    robot.robotArpPending.time = 200;
    robot.robotArpTime = 1.5;
    robot.robotArpPendingTime = 1.75;
    robot.robotArpRestart = 1;
    robot.readOnCounter = 7;
    robot.readOnPosition = 6;
    robot.robotSlot = 2;
    robot.robotRippleId = 64;
    robot.robotUnitCounter = 4;
    robot.robotLastTalk = 900;
    robot.robotLastArpNote = 67;
    robot.robotPrefixCount = 3;
    robot.releasedAt = 800;
    robot.slotRippleIds.fill (60);
    robot.lastNoteOnTime = 950;
    robot.readOnRobotNote = 72;

    e.engine->reset();

    // A time of -1 marks an arpeggio step as empty, while the beat times go back to -1e30, far
    // before any real beat.
    EXPECT_EQ (robot.robotArpCurrent.time, -1);
    EXPECT_EQ (robot.robotArpPending.time, -1);
    EXPECT_EQ (robot.robotArpPending.velocity, 0.85);
    EXPECT_EQ (robot.robotArpTime, -1e30);
    EXPECT_EQ (robot.robotArpPendingTime, -1e30);
    EXPECT_EQ (robot.robotArpRestart, 0);
    EXPECT_EQ (robot.readOnCounter, 0);
    EXPECT_EQ (robot.readOnPosition, 0);
    EXPECT_EQ (robot.robotSlot, -1);
    EXPECT_EQ (robot.robotRippleId, -1);
    EXPECT_EQ (robot.robotUnitCounter, -1);
    EXPECT_EQ (robot.robotLastTalk, -1);
    EXPECT_EQ (robot.robotLastArpNote, -1);
    EXPECT_EQ (robot.robotPrefixCount, 0);
    EXPECT_EQ (robot.releasedAt, -1);

    for (const auto id : robot.slotRippleIds)
        EXPECT_EQ (id, -1);

    // These two survive the reset. The note-on time stays meaningful because the clock it was
    // measured on keeps running.
    EXPECT_EQ (robot.lastNoteOnTime, 950);
    EXPECT_EQ (robot.readOnRobotNote, 72);
}

TEST (EngineLifecycle, ClearingTheRobotsWordsEmptiesBothArpeggioStepsButKeepsItsBeat)
{
    PreparedEngine e;
    auto& robot = e.engine->robot;
    robot.robotArpCurrent.time = 100;
    robot.robotArpPending.time = 200;
    robot.robotArpTime = 1.5;
    robot.robotArpPendingTime = 1.75;
    robot.robotArpRestart = 1;

    e.engine->clearRobotWords();

    EXPECT_EQ (robot.robotArpCurrent.time, -1);
    EXPECT_EQ (robot.robotArpPending.time, -1);
    EXPECT_EQ (robot.robotArpPendingTime, -1e30);
    EXPECT_EQ (robot.robotArpRestart, 0);
    // The beat of the current step stays, where a full reset would set it to -1e30. Only the
    // pending beat is cleared.
    EXPECT_EQ (robot.robotArpTime, 1.5);
}
