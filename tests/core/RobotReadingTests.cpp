// The robot in its reading modes ("On the beat", "Natural"), through the real processor: which
// reads speak, what the editor is shown for them, when the words land and at which pitch.

#include "RobotRig.h"

#include "engine/SoundChoice.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
    constexpr double stepSeconds = 0.125;

    /** From a grid point, holds a key while a ripple reads the whole of "hi, yo" once (the
        look-ahead may already have begun the first word again when the key goes up). */
    int64_t readTextOnce (RobotRig& rig, int key = 60)
    {
        const auto step = RobotRig::samples (stepSeconds);
        rig.set ("stopOnRelease", 0.0f);
        rig.choose ("order", 1);   // as typed (words and letters read so anyway)
        rig.play (step);   // a grid point, so the first read comes at once

        const auto note = rig.now;
        rig.noteOn (note, key);
        rig.noteOff (note + 11 * step / 2, key);
        rig.play (note + 24 * step);
        return note;
    }

    struct ReadingCase
    {
        RobotRig::Timing timing;
        RobotRig::Says says;
        std::vector<int> speakingPositions;   // of "hi, yo"
        std::vector<int> contourEnds;         // of each utterance: the punctuation after it
    };

    const std::vector<ReadingCase> readingCases {
        { RobotRig::onTheBeat, RobotRig::words,   { 0, 4 },       { 3, 0 } },
        { RobotRig::onTheBeat, RobotRig::letters, { 0, 1, 4, 5 }, { 0, 3, 0, 0 } },
        { RobotRig::onTheBeat, RobotRig::babble,  { 0, 1, 4, 5 }, { 0, 3, 0, 0 } },
        { RobotRig::natural,   RobotRig::words,   { 0, 4 },       { 3, 0 } },
        { RobotRig::natural,   RobotRig::letters, { 0, 1, 4, 5 }, { 0, 3, 0, 0 } },
        { RobotRig::natural,   RobotRig::babble,  { 0, 1, 4, 5 }, { 0, 3, 0, 0 } },
    };
} // namespace

class RobotReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P (RobotReading, LettersAndWordsSpeakAsTheyAreReadWithThePunctuationThatFollows)
{
    const auto& c = GetParam();
    RobotRig rig ("hi, yo");
    rig.robot (1, c.says, c.timing);

    const auto note = readTextOnce (rig);
    const auto step = RobotRig::samples (stepSeconds);
    const auto typed = rig.typedOrderOf (rig.begins().at (0).startColumn);

    auto heard = rig.heardFrom (0);
    ASSERT_GE (heard.size(), c.speakingPositions.size());
    heard.resize (c.speakingPositions.size());

    const double lilt = 0.25 * 0.25;   // the default intonation, squared

    for (size_t i = 0; i < heard.size(); ++i)
    {
        EXPECT_EQ (heard[i].profile.contourEnd, c.contourEnds[i]) << i;
        EXPECT_DOUBLE_EQ (heard[i].profile.lilt, lilt) << i;
        EXPECT_DOUBLE_EQ (heard[i].profile.speed, c.timing == RobotRig::natural ? 0.85 : 1.0) << i;
    }

    // What the editor is shown: every read but the later letters of a spoken word; a spoken word's
    // read carries its number and brings its other letters with it.
    std::vector<Plovis::ReadEvent> reads;
    for (const auto& e : rig.readsOf (60))
        if (e.charIndex >= 0)
            reads.push_back (e);

    const int p = c.speakingPositions.front();
    const auto firstRead = std::find_if (reads.begin(), reads.end(), [&] (const auto& e) { return e.charIndex == typed[(size_t) p]; });
    ASSERT_NE (firstRead, reads.end());

    if (c.says == RobotRig::words)
    {
        EXPECT_EQ (firstRead->wordIndex, 0);
        ASSERT_NE (firstRead + 1, reads.end());
        EXPECT_EQ ((firstRead + 1)->charIndex, firstRead->charIndex + 1);   // the sibling "i", next in its row
        EXPECT_EQ ((firstRead + 1)->character, (uint32_t) 'i');
        EXPECT_EQ ((firstRead + 1)->wordIndex, 0);
        EXPECT_EQ ((firstRead + 1)->samplePosition, firstRead->samplePosition);

        EXPECT_EQ (std::count_if (reads.begin(), reads.end(), [] (const auto& e) { return e.character == 'i'; }), 1)
            << "the read of a later letter of a spoken word is swallowed; its sibling event stands for it";
    }
    else
    {
        EXPECT_EQ (firstRead->wordIndex, -1);
    }

    // When: on the beat, every word after the first has its vowel on its read's grid point (the
    // look-ahead began it early); in natural timing each waits for the one before and a pause
    // that the punctuation between them sets.
    for (size_t i = 1; i < heard.size(); ++i)
    {
        const auto readTime = note + c.speakingPositions[i] * step;

        if (c.timing == RobotRig::onTheBeat)
        {
            EXPECT_NEAR ((double) heard[i].vowel, (double) readTime, 1.0) << i;
        }
        else
        {
            const double pause = c.contourEnds[i - 1] == 3 ? 0.16 : c.contourEnds[i - 1] != 0 ? 0.28 : 0.08;
            EXPECT_GE (heard[i].start, heard[i - 1].end + (int64_t) (pause * RobotRig::sampleRate)) << i;
        }
    }

    // The shown read of a spoken unit comes when its vowel is heard.
    const auto spoken = std::find_if (reads.begin(), reads.end(), [&] (const auto& e) { return e.charIndex == typed[(size_t) c.speakingPositions.back()]; });
    ASSERT_NE (spoken, reads.end());
    EXPECT_EQ (spoken->samplePosition, heard.back().vowel);
    EXPECT_EQ (spoken->samplePosition, std::max (heard.back().vowel, note + c.speakingPositions.back() * step));
}

std::string readingCaseName (const ::testing::TestParamInfo<ReadingCase>& info)
{
    const char* says[] = { "Words", "Letters", "Babble" };
    return std::string (info.param.timing == RobotRig::natural ? "Natural" : "OnTheBeat") + says[info.param.says];
}

INSTANTIATE_TEST_SUITE_P (TimingsAndUnits, RobotReading, ::testing::ValuesIn (readingCases), readingCaseName);

//==============================================================================
TEST (RobotReadingPitch, TheRobotFollowsTheCharactersOwnSoundMovedIntoItsRange)
{
    for (const int key : { 40, 60, 90 })
    {
        RobotRig rig ("hi, yo");
        rig.robot (1, RobotRig::letters, RobotRig::onTheBeat);
        readTextOnce (rig, key);

        auto heard = rig.heardFrom (0);
        ASSERT_GE (heard.size(), 4u);
        heard.resize (4);

        const char letters[] = { 'h', 'i', 'y', 'o' };

        for (size_t i = 0; i < heard.size(); ++i)
        {
            const auto spec = Plovis::soundForCode (letters[i], key, 0, 0, 1, 1.0, false, 0, 0);
            double expected = hzToNote (spec.frequency);
            while (expected > 62.0) expected -= 12.0;
            while (expected < 36.0) expected += 12.0;

            EXPECT_NEAR (hzToNote (heard[i].pitch), expected, 1e-6) << "key " << key << " letter " << letters[i];
        }
    }
}

TEST (RobotReadingLevels, WordsAndLettersSilenceTheCharacterSoundsAndBabbleKeepsThem)
{
    for (const auto says : { RobotRig::words, RobotRig::letters, RobotRig::babble })
    {
        RobotRig rig ("hi, yo");
        rig.robot (1, says, RobotRig::onTheBeat);
        rig.set ("robotLevel", 0.0f);   // only the character sounds are left to hear
        readTextOnce (rig);

        const double level = rmsOf (rig.output, 0, (int64_t) rig.output.size());

        if (says == RobotRig::babble)
            EXPECT_GT (level, 1e-3);
        else
            EXPECT_LT (level, 1e-6);
    }
}

TEST (RobotReadingScramble, TheModWheelTurnsAWordIntoBabbleOneSyllablePerLetter)
{
    for (const bool scrambled : { false, true })
    {
        RobotRig rig ("hi, yo");
        rig.robot (1, RobotRig::words, RobotRig::onTheBeat);
        rig.controller (0, 1, scrambled ? 127 : 0);   // the wheel scrambles by default
        readTextOnce (rig);

        auto heard = rig.heardFrom (0);
        ASSERT_GE (heard.size(), 2u);

        // "hi" has one vowel; babbled, each of its two letters is a syllable of its own.
        EXPECT_EQ (heard[0].vowels, scrambled ? 2 : 1);
        EXPECT_EQ (heard[1].vowels, scrambled ? 2 : 1);
    }
}
