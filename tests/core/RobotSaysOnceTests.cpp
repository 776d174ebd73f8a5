// The robot says each unit once, whenever the key goes up: a word the reading robot began ahead of
// its read is not said again by that read, and an arpeggio that stops on a unit already heard goes
// on from it. Through the real processor, counting the utterances heard against the units shown.

#include "RobotRig.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
    constexpr double keyDownSeconds = 0.045;
    constexpr double keyUpStepSeconds = 0.01;
    constexpr double readStepSeconds = 60.0 / 180.0 / 8.0;   // 1/32 at 180 bpm
    constexpr double quietSeconds = 8.0;

    /** Renders until the ripples have ended and every voice is silent, or for the given time. */
    void playUntilQuiet (RobotRig& rig, double maxSeconds)
    {
        const auto limit = rig.now + RobotRig::samples (maxSeconds);
        const auto& voices = rig.engine().voices;

        while (rig.now < limit)
        {
            rig.playSeconds (0.1);

            const bool ended = rig.ends().size() == rig.begins().size();
            const bool silent = std::all_of (voices.begin(), voices.end(), [] (const auto& v) { return v.isSilent(); });

            if (ended && silent)
                return;
        }
    }

    /** The utterances whose vowel was heard before the given sample. */
    std::vector<HeardUtterance> saidBefore (const RobotRig& rig, int64_t horizon)
    {
        std::vector<HeardUtterance> said;
        for (const auto& h : rig.heard)
            if (h.reachedVowel && h.vowel < horizon)
                said.push_back (h);
        return said;
    }

    struct TapCase
    {
        const char* text;
        RobotRig::Says says;
    };

    /** Every key-up time from just after the key-down to the end of the text's first reading. */
    std::vector<int64_t> keyUpTimes (const char* text)
    {
        const double end = keyDownSeconds + (double) juce::String (text).length() * readStepSeconds;
        std::vector<int64_t> times;

        for (double t = keyDownSeconds + keyUpStepSeconds; t <= end + 1e-9; t += keyUpStepSeconds)
            times.push_back (RobotRig::samples (t));

        return times;
    }

    /** For every key-up time: a reading robot as a new user sets it up, one tap on a key, played
        until all is quiet, then checked. */
    template <typename Check>
    void tapAtEveryMoment (const TapCase& c, bool keyUpStops, Check&& check)
    {
        for (const auto keyUp : keyUpTimes (c.text))
        {
            RobotRig rig (c.text);
            rig.robot (1, c.says, RobotRig::natural);
            rig.set ("followTempo", 0.0f);
            rig.set ("tempo", 180.0f);
            rig.choose ("step", 4);     // 1/32
            rig.choose ("length", 6);   // 64
            rig.set ("stopOnRelease", keyUpStops ? 1.0f : 0.0f);

            rig.noteOn (RobotRig::samples (keyDownSeconds), 60);
            rig.noteOff (keyUp, 60);
            playUntilQuiet (rig, quietSeconds);
            check (rig, keyUp);
        }
    }
} // namespace

//==============================================================================
class RobotTap : public ::testing::TestWithParam<TapCase> {};

TEST_P (RobotTap, EachUnitReadIsSaidOnceWhateverTheMomentOfTheKeyUp)
{
    tapAtEveryMoment (GetParam(), false, [] (const RobotRig& rig, int64_t keyUp)
    {
        // Each unit shown is said once, its vowel landing where the unit is shown; nothing else is
        // said. Speech still queued at the end of the render is left out on both sides.
        const auto horizon = rig.now - RobotRig::samples (0.5);
        const auto said = saidBefore (rig, horizon);
        size_t shown = 0;

        for (const auto& unit : rig.shownUnits())
        {
            if (unit.samplePosition >= horizon)
                continue;

            ++shown;
            const auto times = std::count_if (said.begin(), said.end(), [&] (const HeardUtterance& h)
                                              { return std::abs (h.vowel - unit.samplePosition) <= 1; });
            EXPECT_EQ (times, 1) << "key up at " << keyUp << ": unit at text position " << unit.positions.front();
        }

        EXPECT_GT (shown, 0u) << keyUp;
        EXPECT_EQ (said.size(), shown) << "key up at " << keyUp;
    });
}

TEST_P (RobotTap, WithKeyUpStopsTheReleaseDropsWhatTheRobotHadStillToSay)
{
    tapAtEveryMoment (GetParam(), true, [] (const RobotRig& rig, int64_t keyUp)
    {
        // Nothing starts after the key-up (a word begun ahead of its read is cut with the rest).
        for (const auto& h : rig.heard)
            EXPECT_LE (h.start, keyUp + RobotRig::watchBlock) << "key up at " << keyUp;
    });
}

std::string tapCaseName (const ::testing::TestParamInfo<TapCase>& info)
{
    const char* says[] = { "Words", "Letters", "Babble" };
    return juce::String (info.param.text).removeCharacters (" ").toStdString() + says[info.param.says];
}

INSTANTIATE_TEST_SUITE_P (TextsAndUnits, RobotTap,
                          ::testing::Values (TapCase { "one two three", RobotRig::words },
                                             TapCase { "one two three", RobotRig::letters },
                                             TapCase { "one two three", RobotRig::babble },
                                             TapCase { "the birch canoe", RobotRig::words }),
                          tapCaseName);

//==============================================================================
struct ArpStopCase
{
    double tempoAfter;   // the song's tempo from 50 ms after the second step
};

class RobotArpStop : public ::testing::TestWithParam<ArpStopCase> {};

TEST_P (RobotArpStop, AllKeysUpWithAStepPendingNeverMakeTheNextNoteSayAUnitTwice)
{
    // "abcdefgh" in letters on the arpeggio, the host playing at 120 bpm (steps of 0.125 s): a key
    // held from a grid point says "a", then "b", and the look-ahead begins "c" before its step. A
    // slower song moves that step later while "c" keeps its place in the voice. The key goes up at
    // every moment around it, and a later note goes on.
    const auto step = RobotRig::samples (0.125);

    for (double upAfterSecondStep = 0.06; upAfterSecondStep <= 0.3 + 1e-9; upAfterSecondStep += keyUpStepSeconds)
    {
        RobotRig rig ("abcdefgh");
        rig.robot (1, RobotRig::letters, RobotRig::arp);
        rig.startHost();
        rig.play (step);

        const auto at = rig.now;
        rig.noteOn (at, 60);
        rig.play (at + step + RobotRig::samples (0.05));
        rig.changeHostTempo (GetParam().tempoAfter);
        rig.noteOff (at + step + RobotRig::samples (upAfterSecondStep), 60);
        rig.playSeconds (1.0);

        rig.noteOn (rig.now, 60);
        rig.noteOff (rig.now + RobotRig::samples (0.3), 60);
        rig.playSeconds (1.0);

        // The units shown follow the text with none said twice, and every unit heard is shown.
        const auto units = rig.shownUnits();
        ASSERT_GE (units.size(), 3u) << upAfterSecondStep;

        for (size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ (units[i].characters, std::u32string (1, (char32_t) (U'a' + i))) << "key up " << upAfterSecondStep << " s after the second step";

        EXPECT_EQ (saidBefore (rig, rig.now).size(), units.size()) << "key up " << upAfterSecondStep << " s after the second step";
    }
}

INSTANTIATE_TEST_SUITE_P (SongTempos, RobotArpStop, ::testing::Values (ArpStopCase { 120.0 }, ArpStopCase { 60.0 }),
                          [] (const auto& info) { return "Tempo" + std::to_string ((int) info.param.tempoAfter); });
