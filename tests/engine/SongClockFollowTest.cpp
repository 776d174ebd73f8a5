/*
 * Checks how the song clock and the times scheduled on it follow the host. A tempo change scales
 * the song time and the due times so that they keep their places in beats, while a jump in the
 * host position shifts them by one amount in seconds. Finished ripples and unscheduled times stay
 * out of both. Most tests start from an engine that already follows a tempo, because the first
 * tempo it hears has nothing to be scaled from.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    /** An engine at 48 kHz that has followed 120 bpm once and rendered half a second. */
    struct FollowingEngine : PreparedEngine
    {
        FollowingEngine()
        {
            // The tempo comes before the audio, so the next followHostTempo counts as a change.
            // 24000 samples at 48 kHz then put the song time at 0.5 s.
            engine->followHostTempo (120.0);
            render (24000);
        }

        Plovis::Ripple& addRipple (int id, double nextDue)
        {
            engine->rippleList.push_back (makeRipple (id, 60, nextDue));
            return engine->rippleList.back();
        }
    };
} // namespace

TEST (SongClockFollow, ATempoChangeKeepsEveryScheduledTimeInItsPlaceInBeats)
{
    FollowingEngine e;
    e.addRipple (1, 0.75);
    auto& released = e.addRipple (2, 1.0);
    released.active = released.held = false;   // still reading to the end of its loop
    e.addRipple (3, Plovis::Ripple::unscheduled);
    e.engine->robot.robotArpTime = 0.625;
    e.engine->robot.robotArpPendingTime = 0.875;

    ASSERT_DOUBLE_EQ (e.engine->getSongTime(), 0.5);
    // Half the tempo doubles each time: 0.75 s is 1.5 beats at 120 bpm, and 1.5 beats at 60 bpm
    // last 1.5 s. The unscheduled ripple must keep its marker exactly, not a scaled one.
    e.engine->followHostTempo (60.0);

    EXPECT_DOUBLE_EQ (e.engine->getSongTime(), 1.0);
    EXPECT_DOUBLE_EQ (e.engine->rippleList[0].nextDue, 1.5);
    EXPECT_DOUBLE_EQ (e.engine->rippleList[1].nextDue, 2.0);
    EXPECT_EQ (e.engine->rippleList[2].nextDue, Plovis::Ripple::unscheduled);
    EXPECT_DOUBLE_EQ (e.engine->robot.robotArpTime, 1.25);
    EXPECT_DOUBLE_EQ (e.engine->robot.robotArpPendingTime, 1.75);
    EXPECT_EQ (e.engine->lastTempo, 60.0);
}

TEST (SongClockFollow, TheFirstTempoOnlyBecomesTheTempoFollowed)
{
    PreparedEngine e;
    // A bare PreparedEngine has followed no tempo yet. 4800 samples make 0.1 s, and neither that
    // nor the due time may be scaled by the 90 bpm that arrives next.
    e.render (4800);
    e.engine->rippleList.push_back (makeRipple (1, 60, 0.5));

    e.engine->followHostTempo (90.0);

    EXPECT_DOUBLE_EQ (e.engine->getSongTime(), 0.1);
    EXPECT_DOUBLE_EQ (e.engine->rippleList[0].nextDue, 0.5);
    EXPECT_EQ (e.engine->lastTempo, 90.0);
}

TEST (SongClockFollow, FinishedRipplesAreLeftWhereTheyAre)
{
    FollowingEngine e;
    auto& finished = e.addRipple (1, 0.75);
    finished.finished = true;

    // One ripple goes through both paths, the tempo scaling and then the jump, and its 0.75 has to
    // survive the two.
    e.engine->followHostTempo (60.0);
    e.engine->followHostPosition (10.0);

    EXPECT_DOUBLE_EQ (e.engine->rippleList[0].nextDue, 0.75);
}

TEST (SongClockFollow, AJumpMovesTheClockAndEveryScheduledTimeByTheSameAmount)
{
    struct Case
    {
        double hostSeconds;
        int timing;
        double expectedDue;   // the ripple was due at 0.8 s, 0.3 s ahead of the song time 0.5
    };

    // Locked timing at 120 bpm, 1/16: the step is 0.125 s, so a moved time lands on that grid.
    const Case cases[] {
        { 10.0, 0, 10.3 },
        { 10.0, 1, 10.375 },
        { 0.1, 0, 0.4 },
        { 0.1, 1, 0.5 },
        { 0.5005, 0, 0.8 },   // under a millisecond: no move at all
    };

    for (const auto& c : cases)
    {
        FollowingEngine e;
        e.engine->settings.timing = c.timing;
        e.addRipple (1, 0.8);

        // From 0.5 to 10.0 the shift is 9.5, so 0.8 becomes 10.3. With timing 1 it goes up to the
        // next step, 83 * 0.125 = 10.375, although 10.25 is nearer; in the same way 0.4 goes up to
        // 0.5.
        e.engine->followHostPosition (c.hostSeconds);

        const double expectedSongTime = std::abs (c.hostSeconds - 0.5) >= 0.001 ? c.hostSeconds : 0.5;
        EXPECT_NEAR (e.engine->getSongTime(), expectedSongTime, 1e-12) << c.hostSeconds << " " << c.timing;
        EXPECT_NEAR (e.engine->rippleList[0].nextDue, c.expectedDue, 1e-12) << c.hostSeconds << " " << c.timing;
    }
}

TEST (SongClockFollow, TheRobotsNextStepMovesWithAJump)
{
    FollowingEngine e;
    e.engine->robot.robotArpTime = 0.625;

    // The jump from 0.5 to 4.5 adds 4 seconds, hence 4.625 below.
    e.engine->followHostPosition (4.5);

    EXPECT_DOUBLE_EQ (e.engine->robot.robotArpTime, 4.625);
    EXPECT_EQ (e.engine->robot.robotArpPendingTime, -1e30);
}
