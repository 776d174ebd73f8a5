/*
 * Checks how the robot voices reach the sound engine: each voice is panned into two speech buses,
 * which are handed over by pointer, or as null when nobody speaks. The expected signal comes from
 * the same word rendered by a voice of its own, scaled by the pan gains. That comparison holds
 * only for the first block after a word is queued, since the lone voice renders a single block
 * from its beginning. The later tests cover the delay setting, reset and the clearing of pending
 * words.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace EngineTest;

namespace
{
    constexpr int chunk = 1024;

    // Parsed once and kept for the whole run, so the pointer that say passes on stays valid
    // however long a voice holds it.
    const Plovis::PhonemeList& hello()
    {
        static const auto phonemes = Plovis::parsePhonemes ("HH AH0 L OW1");
        return phonemes;
    }

    void say (Plovis::RobotVoice& voice, double pitch)
    {
        voice.queueUtterance (hello().data(), (int64_t) hello().size(), pitch, Plovis::RobotProfile {}, 0.0, 0, false, false, -1);
    }

    /** What a voice renders on its own, prepared and fed like the engine's. */
    std::vector<float> soloRender (double pitch)
    {
        auto voice = std::make_unique<Plovis::RobotVoice>();
        voice->prepare (48000.0);
        say (*voice, pitch);

        std::vector<float> out ((size_t) chunk, 0.0f);
        voice->renderBlock (out.data(), chunk);
        return out;
    }

    // Takes just the first chunk samples, the part that one render fills and that has the same
    // length as the lone voice's output.
    std::vector<float> bus (const std::vector<float>& b) { return { b.begin(), b.begin() + chunk }; }

    // Each sample must equal the sum of the parts, each multiplied by its gain. Comparing silence
    // with silence would pass as well, so the energy of the expected signal is added up to prove
    // that the voice spoke.
    void expectScaled (const std::vector<float>& actual, const std::vector<std::pair<const std::vector<float>*, double>>& parts)
    {
        double energy = 0.0;

        for (size_t i = 0; i < actual.size(); ++i)
        {
            double expected = 0.0;

            for (const auto& [render, gain] : parts)
                expected += (*render)[i] * gain;

            ASSERT_NEAR (actual[i], expected, 1e-6) << i;
            energy += expected * expected;
        }

        // A side whose gains are all zero is rightly silent, such as the left at pan 1, so it is
        // spared the energy check.
        const bool anyGain = std::any_of (parts.begin(), parts.end(), [] (const auto& p) { return p.second > 0.0; });

        if (anyGain)
            EXPECT_GT (energy, 0.0) << "the voice should have spoken";
    }
} // namespace

TEST (SpeechBuses, EachVoiceIsPannedByItsSlotsPan)
{
    struct Case { double pan, leftGain, rightGain; };

    // The gains are sqrt((1 - pan) / 2) on the left and sqrt((1 + pan) / 2) on the right, so their
    // squares add up to 1. Pan 0.5 gives sqrt(0.25) and sqrt(0.75).
    for (const auto& c : { Case { -1.0, 1.0, 0.0 }, Case { 0.0, std::sqrt (0.5), std::sqrt (0.5) }, Case { 1.0, 0.0, 1.0 },
                           Case { 0.5, std::sqrt (0.25), std::sqrt (0.75) } })
    {
        PreparedEngine e;
        e.engine->robot.slotPans[3] = c.pan;
        say (e.engine->voices[3], 140.0);
        e.render (chunk);

        const auto solo = soloRender (140.0);
        expectScaled (bus (e.engine->speechLeft), { { &solo, c.leftGain } });
        expectScaled (bus (e.engine->speechRight), { { &solo, c.rightGain } });
        // The sound engine reads the bus in place, so the pointer must be the bus's own data.
        EXPECT_EQ (e.engine->soundEngine.speechLeftIn, e.engine->speechLeft.data());
    }
}

TEST (SpeechBuses, TwoVoicesAddUpEachWithItsOwnPan)
{
    PreparedEngine e;
    e.engine->robot.slotPans[1] = -1.0;
    e.engine->robot.slotPans[6] = 0.6;
    say (e.engine->voices[1], 120.0);
    say (e.engine->voices[6], 200.0);
    e.render (chunk);

    const auto low = soloRender (120.0);
    const auto high = soloRender (200.0);
    // Voice 1 is fully left and voice 6 at 0.6, which gives sqrt(0.4 / 2) on the left and sqrt(1.6
    // / 2) on the right.
    expectScaled (bus (e.engine->speechLeft), { { &low, 1.0 }, { &high, std::sqrt (0.2) } });
    expectScaled (bus (e.engine->speechRight), { { &low, 0.0 }, { &high, std::sqrt (0.8) } });
}

TEST (SpeechBuses, WithEveryVoiceSilentNoSpeechReachesTheSoundEngine)
{
    PreparedEngine e;
    e.render (chunk);

    EXPECT_EQ (e.engine->soundEngine.speechLeftIn, nullptr);
    EXPECT_EQ (e.engine->soundEngine.speechRightIn, nullptr);
    EXPECT_EQ (e.left, std::vector<float> ((size_t) chunk, 0.0f));
}

TEST (SpeechBuses, SpeechIsHeardWithoutTheSingEarlyDelay)
{
    PreparedEngine e;
    // With a lead set and the echo off, energy in the very first block can only be speech that was
    // not held back.
    e.engine->settings.robotLead = 2;
    e.engine->settings.echo = 0.0;
    say (e.engine->voices[0], 140.0);
    e.render (chunk);

    double energy = 0.0;

    for (const auto x : e.left)
        energy += (double) x * x;

    EXPECT_GT (energy, 0.0);
}

TEST (SpeechBuses, ResetSilencesEveryVoice)
{
    PreparedEngine e;
    say (e.engine->voices[2], 140.0);
    e.render (chunk);

    // The word is still sounding at this point, so the null pointer afterwards comes from the
    // reset and not from the word's end.
    e.engine->reset();
    e.render (chunk);

    EXPECT_EQ (e.engine->soundEngine.speechLeftIn, nullptr);
}

TEST (SpeechBuses, ANewTextCutsOnlyTheArpeggiosPendingWord)
{
    for (const bool pending : { true, false })
    {
        PreparedEngine e;
        auto& robot = e.engine->robot;
        say (e.engine->voices[4], 140.0);
        say (e.engine->voices[5], 160.0);
        e.render (256);

        // Voice 4 is named as the pending voice in both rounds and only the time differs. With
        // noTime, nothing is pending and its word must go on.
        robot.robotArpPending.voice = 4;
        robot.robotArpPendingTime = pending ? 2.0 : Plovis::RobotConductorState::noTime;
        e.engine->clearRobotWords();
        e.render (4800);   // a cut fades within 15 ms; the word itself lasts longer than this

        EXPECT_EQ (e.engine->voices[4].isSilent(), pending) << pending;
        EXPECT_FALSE (e.engine->voices[5].isSilent()) << "a word that is not the pending step sounds on";
    }
}
