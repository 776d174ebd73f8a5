// The six robots' sounds and the notes they sing, as the processor's engine gives them.

#include "RobotRig.h"

#include "engine/SoundChoice.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

TEST (RobotProfiles, EachRobotHasItsOwnSourceFormantsEffectsAndLevel)
{
    struct Row
    {
        const char* name;
        int sourceShape;
        double formantScale, ring;
        int pitchSyncEcho;
        double ringHz, lowpassHz;
        int crush;
        double level, jitter, shimmer, breath;
    };

    const Row rows[] {
        { "Doris",        0, 1.0,  0.0, 0, 0.0,  20000.0, 0, 0.6,  0.7,  0.6,  0.35 },
        { "Bazza",        1, 1.0,  1.0, 1, 0.0,  20000.0, 0, 0.88, 0.3,  0.3,  0.0 },
        { "Clive",        1, 1.0,  1.0, 1, 55.0, 20000.0, 0, 1.8,  0.25, 0.25, 0.0 },
        { "Reginald",     1, 1.0,  1.0, 0, 30.0, 20000.0, 0, 1.62, 0.25, 0.25, 0.0 },
        { "Little Kevin", 0, 1.0,  0.0, 0, 0.0,  3400.0,  1, 0.6,  0.0,  0.0,  0.0 },
        { "Big Norman",   1, 0.78, 0.6, 0, 0.0,  20000.0, 0, 1.24, 0.5,  0.4,  0.2 },
    };

    RobotRig rig;
    // Full level leaves the table's levels unscaled by the fader, which is checked separately at
    // the end.
    rig.set ("robotLevel", 100.0f);

    for (int robot = 1; robot <= 6; ++robot)
    {
        // The parameter counts the robots from 1, the table from 0.
        const auto& row = rows[robot - 1];
        rig.choose ("robot", robot);
        // Some audio is rendered after each choice, before the engine is asked for the profile, so
        // that the engine has processed a block with the new setting.
        rig.play (rig.now + 512);

        EXPECT_EQ (rig.processor.apvts.getParameter ("robot")->getCurrentValueAsText(), row.name);

        // Of all the values checked, only the level may change with velocity; running both
        // velocities against the same row shows that the others do not.
        for (const double velocity : { 1.0, 0.5 })
        {
            const auto p = rig.engine().robotProfile (velocity);
            EXPECT_EQ (p.sourceShape, row.sourceShape) << row.name;
            EXPECT_EQ (p.formantScale, row.formantScale) << row.name;
            EXPECT_EQ (p.ring, row.ring) << row.name;
            EXPECT_EQ (p.pitchSyncEcho, row.pitchSyncEcho) << row.name;
            EXPECT_EQ (p.ringHz, row.ringHz) << row.name;
            EXPECT_EQ (p.lowpassHz, row.lowpassHz) << row.name;
            EXPECT_EQ (p.crush, row.crush) << row.name;
            // Compared with a tolerance of a few units in the last place because it is a product,
            // while the values taken straight from the table must match exactly.
            EXPECT_DOUBLE_EQ (p.level, row.level * Plovis::faderGain (velocity) * 0.1592428) << row.name;
            EXPECT_EQ (p.jitter, row.jitter) << row.name;
            EXPECT_EQ (p.shimmer, row.shimmer) << row.name;
            EXPECT_EQ (p.breath, row.breath) << row.name;
            EXPECT_EQ (p.speed, 1.0);
            EXPECT_EQ (p.lilt, 0.0);
            EXPECT_EQ (p.contourEnd, 0);
        }
    }

    // "Little Kevin" at full velocity and full robot level.
    rig.choose ("robot", 5);
    rig.play (rig.now + 512);
    // The same level as a plain number, without calling faderGain: 0.6 x 0.1592428 = 0.0955457 to
    // seven places.
    EXPECT_NEAR (rig.engine().robotProfile (1.0).level, 0.0955457, 1e-7);

    // The robot level fader scales every robot.
    rig.set ("robotLevel", 40.0f);
    rig.play (rig.now + 512);
    // The fader is linear in its percentage: 40 gives 0.4 of the full level, about 0.0382.
    EXPECT_NEAR (rig.engine().robotProfile (1.0).level, 0.0955457 * 0.4, 1e-7);
}

TEST (RobotProfiles, TheRobotNoteFoldsByOctavesIntoItsRange)
{
    RobotRig rig;
    rig.play (512);

    // The range runs from 21 to 74, both included, and a note moves by as few octaves as bring it
    // inside. 74 stays while 75 drops to 63; 127 needs five octaves down to reach 67; 0 needs two
    // up, as 12 is still too low.
    const std::pair<int, int> folds[] { { 80, 68 }, { 75, 63 }, { 74, 74 }, { 87, 63 }, { 10, 22 }, { 20, 32 }, { 9, 21 },
                                        { 21, 21 }, { 60, 60 }, { 127, 67 }, { 0, 24 } };

    for (const auto& [note, expected] : folds)
    {
        Plovis::Ripple ripple;
        ripple.note = note;
        EXPECT_EQ (rig.engine().robotNote (ripple), expected) << note;
    }

    // The ripple's octave lift comes before the fold.
    Plovis::Ripple lifted;
    lifted.note = 40;
    lifted.robotOctave = 12;
    EXPECT_EQ (rig.engine().robotNote (lifted), 52);
}

TEST (RobotProfiles, NoRobotsSpeechCarriesAnOffset)
{
    // Words on the beat start no character sounds, so with the pad, reverb and echo off the output
    // is the speech alone. Its mean over the phrase stays under 0.001 of full scale for every robot
    // (the ring modulators at the voice's own pitch would leave one), spoken and sung, low and high.
    const char* const names[] = { "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" };

    // Six robots, two timings and two keys make 24 performances. Each has a rig of its own, so no
    // sound or setting carries over from the one before.
    for (int robot = 1; robot <= 6; ++robot)
        for (const auto timing : { RobotRig::onTheBeat, RobotRig::sing })
            for (int key : { 36, 64 })
            {
                SCOPED_TRACE (std::string (names[robot - 1]) + (timing == RobotRig::sing ? " singing" : " speaking")
                              + " at note " + std::to_string (key));
                RobotRig rig ("the river remembers every stone it has passed over");
                rig.robot (robot, RobotRig::words, timing);
                rig.set ("pad", 0.0f);
                rig.set ("space", 0.0f);
                rig.set ("robotLevel", 100.0f);
                rig.play (1000);
                rig.noteOn (rig.now, key);
                // The key goes up after 3 of the 3.5 seconds rendered, so the release and what
                // follows it are part of the measured phrase too.
                rig.noteOff (rig.now + RobotRig::samples (3.0), key);
                rig.playSeconds (3.5);

                // Leaves out the 1000 samples played before the note, whose silence would pull
                // both the mean and the level towards zero.
                const auto from = (int64_t) 1000, to = (int64_t) rig.output.size();
                double sum = 0.0;
                for (auto i = from; i < to; ++i)
                    sum += 0.5 * (rig.output[(size_t) i] + rig.outputRight[(size_t) i]);
                const double mean = sum / (double) (to - from);

                // Silence has a mean of zero and would pass the offset check below, so the output
                // must first be shown to carry sound.
                EXPECT_GT (rmsOf (rig.output, from, to), 0.005) << "the robot speaks";
                EXPECT_LT (std::abs (mean), 0.001);
            }
}
