// The robot in its song modes ("Sing", "Sing early", "Arp"), through the real processor: which
// unit a note sings, when, at which pitch, what the editor is shown, and what restarts the song.

#include "RobotRig.h"

#include "engine/SoundChoice.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
    constexpr double stepSeconds = 0.125;   // 1/16 at 120 bpm, the default speed

    /** Plays separate notes a step apart (each held 0.1 s) in a song mode. */
    void singNotes (RobotRig& rig, int count, int key = 60)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto at = rig.now;
            rig.noteOn (at, key);
            rig.noteOff (at + RobotRig::samples (0.1), key);
            rig.play (at + RobotRig::samples (0.3));
        }
    }

    /** From the next grid point, holds one key for the given time in "Arp". */
    void arpeggiate (RobotRig& rig, double seconds, int key = 60)
    {
        const auto step = RobotRig::samples (stepSeconds);
        const auto at = (rig.now + step - 1) / step * step;
        rig.play (at);
        rig.noteOn (at, key);
        rig.noteOff (at + RobotRig::samples (seconds), key);
        rig.play (at + RobotRig::samples (seconds + 0.3));
    }

    struct SongCase
    {
        RobotRig::Timing timing;
        RobotRig::Says says;
        std::vector<int> firstPositions;   // of the units of "go to it!", in order
    };

    // "go to it!": three words of one syllable each; letters skip the blanks; babble also says "!".
    const std::vector<SongCase> songCases {
        { RobotRig::sing,      RobotRig::words,   { 0, 3, 6, 0 } },
        { RobotRig::sing,      RobotRig::letters, { 0, 1, 3, 4, 6, 7, 0 } },
        { RobotRig::sing,      RobotRig::babble,  { 0, 1, 3, 4, 6, 7, 8, 0 } },
        { RobotRig::singEarly, RobotRig::words,   { 0, 3, 6, 0 } },
        { RobotRig::singEarly, RobotRig::letters, { 0, 1, 3, 4, 6, 7, 0 } },
        { RobotRig::singEarly, RobotRig::babble,  { 0, 1, 3, 4, 6, 7, 8, 0 } },
        { RobotRig::arp,       RobotRig::words,   { 0, 3, 6, 0 } },
        { RobotRig::arp,       RobotRig::letters, { 0, 1, 3, 4, 6, 7, 0 } },
        { RobotRig::arp,       RobotRig::babble,  { 0, 1, 3, 4, 6, 7, 8, 0 } },
    };

    /** A rig singing "go" (or another text) in a song mode, its settings in place. */
    std::unique_ptr<RobotRig> singer (RobotRig::Timing timing, const char* text = "go", RobotRig::Says says = RobotRig::words)
    {
        auto rig = std::make_unique<RobotRig> (text);
        rig->robot (1, says, timing);
        rig->play (1000);
        return rig;
    }

    /** A key pressed now and released after the given time; returns the note's sample. */
    int64_t holdKey (RobotRig& rig, double seconds, int key = 60)
    {
        const auto note = rig.now;
        rig.noteOn (note, key);
        rig.noteOff (note + RobotRig::samples (seconds), key);
        return note;
    }

    std::vector<int> firstN (std::vector<int> v, size_t n)
    {
        v.resize (std::min (v.size(), n));
        return v;
    }
} // namespace

class RobotSongUnits : public ::testing::TestWithParam<SongCase> {};

TEST_P (RobotSongUnits, EachNoteOrStepSaysTheNextUnitAndAKeyBelow21StartsAgain)
{
    const auto& c = GetParam();
    RobotRig rig ("go to it!");
    rig.robot (1, c.says, c.timing);
    rig.play (RobotRig::samples (0.05));   // the settings reach the engine

    const size_t n = c.firstPositions.size();

    if (c.timing == RobotRig::arp)
        arpeggiate (rig, stepSeconds * (double) n - 0.01);
    else
        singNotes (rig, (int) n);

    EXPECT_EQ (firstN (rig.shownFirstPositions(), n), c.firstPositions);

    // Two more units (in "Arp" the unit the look-ahead began before the key went up was never
    // said, so it comes first), then a key below 21: the song starts again from its first unit.
    const auto restartFrom = rig.now;

    if (c.timing == RobotRig::arp)
        arpeggiate (rig, stepSeconds * 2 - 0.01);
    else
        singNotes (rig, 2);

    rig.noteOn (rig.now, 20);
    rig.noteOff (rig.now + 100, 20);
    rig.playSeconds (0.1);

    const auto afterRestart = rig.now;

    if (c.timing == RobotRig::arp)
        arpeggiate (rig, stepSeconds - 0.01);
    else
        singNotes (rig, 1);

    ASSERT_FALSE (rig.shownFirstPositions (afterRestart).empty());
    EXPECT_EQ (rig.shownFirstPositions (afterRestart).front(), 0);
    EXPECT_EQ (rig.shownFirstPositions (restartFrom).front(), c.firstPositions[1 % n]);
}

std::string songCaseName (const ::testing::TestParamInfo<SongCase>& info)
{
    const char* timings[] = { "", "", "Sing", "Arp", "SingEarly" };
    const char* says[] = { "Words", "Letters", "Babble" };
    return std::string (timings[info.param.timing]) + says[info.param.says];
}

INSTANTIATE_TEST_SUITE_P (TimingsAndUnits, RobotSongUnits, ::testing::ValuesIn (songCases), songCaseName);

//==============================================================================
TEST (RobotSong, AChordSingsOneUnitOnThreeVoicesAndTheNextChordTheNext)
{
    RobotRig rig ("abc");
    rig.robot (1, RobotRig::letters, RobotRig::sing);
    rig.play (1000);

    for (int chord = 0; chord < 2; ++chord)
    {
        const auto at = rig.now;
        for (int key : { 60, 64, 67 })
            rig.noteOn (at, key);
        for (int key : { 60, 64, 67 })
            rig.noteOff (at + RobotRig::samples (0.2), key);
        rig.play (at + RobotRig::samples (0.4));
    }

    const auto units = rig.shownUnits();
    ASSERT_EQ (units.size(), 6u);

    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ (units[i].characters, std::u32string (1, i < 3 ? U'a' : U'b')) << i;

    // Three different voices for one chord, started together.
    const auto heard = rig.heardFrom (0);
    ASSERT_GE (heard.size(), 3u);
    EXPECT_NE (heard[0].voice, heard[1].voice);
    EXPECT_NE (heard[1].voice, heard[2].voice);
    EXPECT_EQ (heard[0].start, heard[2].start);
}

TEST (RobotSong, SingStartsAtTheNoteAndSingEarlyPutsTheVowelALeadLater)
{
    for (const auto timing : { RobotRig::sing, RobotRig::singEarly })
    {
        auto rigHolder = singer (timing);
        auto& rig = *rigHolder;
        rig.play (4321);
        const auto note = holdKey (rig, 0.5);
        rig.playSeconds (1.0);

        const auto heard = rig.heardFrom (0);
        ASSERT_EQ (heard.size(), 1u);
        const auto units = rig.shownUnits();
        ASSERT_EQ (units.size(), 1u);

        if (timing == RobotRig::sing)
        {
            EXPECT_EQ (heard[0].start, note);
            EXPECT_GT (heard[0].vowel, note);
            EXPECT_EQ (units[0].samplePosition, note);
        }
        else
        {
            const int64_t lead = 5760;   // 0.12 s at 48 kHz
            EXPECT_NEAR ((double) heard[0].vowel, (double) (note + lead), 1.0);
            EXPECT_GE (heard[0].start, note);
            EXPECT_LT (heard[0].start, note + lead);
            EXPECT_EQ (units[0].samplePosition, note + lead);
        }
    }
}

TEST (RobotSong, TheArpeggioSpeaksOnTheGridCyclingUpThroughTheHeldNotes)
{
    RobotRig rig ("abcdefghijklmnop");
    rig.robot (1, RobotRig::letters, RobotRig::arp);
    rig.play (RobotRig::samples (stepSeconds));   // on a grid point

    const auto at = rig.now;
    for (int key : { 60, 64, 67 })
        rig.noteOn (at, key);
    for (int key : { 60, 64, 67 })
        rig.noteOff (at + RobotRig::samples (1.0), key);
    rig.playSeconds (1.3);

    const auto units = rig.shownUnits();
    ASSERT_GE (units.size(), 7u);

    const int64_t step = RobotRig::samples (stepSeconds);
    const auto heard = rig.heardFrom (0);
    ASSERT_GE (heard.size(), units.size());

    for (size_t i = 0; i < 7; ++i)
    {
        // Every unit on a grid point, one after the other in the text.
        EXPECT_EQ (units[i].samplePosition % step, 0) << i;
        if (i > 0)
            EXPECT_EQ (units[i].samplePosition - units[i - 1].samplePosition, step) << i;
        EXPECT_EQ (units[i].characters, std::u32string (1, (char32_t) (U'a' + i))) << i;

        // Its vowel lands on that grid point (the look-ahead starts the consonants before it; the
        // first step has nothing to look ahead from), sung at the notes in turn going up.
        if (i > 0)
            EXPECT_NEAR ((double) heard[i].vowel, (double) units[i].samplePosition, 2.0) << i;
        const int expectedNote = std::array<int, 3> { 60, 64, 67 }[i % 3];
        EXPECT_NEAR (hzToNote (heard[i].pitch), expectedNote, 1e-6) << i;
    }

    // All keys up: the arpeggio stops and forgets its place on the grid.
    EXPECT_LE (rig.engine().robot.robotArpTime, Plovis::RobotConductorState::noTime);
    EXPECT_EQ (rig.engine().robot.robotLastArpNote, -1);
}

//==============================================================================
struct SungPitchCase
{
    int robot;
    int key;
    bool keyLock;
    int expectedNote;
};

TEST (RobotSong, TheSungPitchFollowsTheNoteTheKeyAndTheRobotsRange)
{
    const SungPitchCase cases[] {
        { 1, 60, false, 60 },   // Doris as played
        { 1, 40, false, 52 },   // lifted an octave to her lowest note, 48
        { 2, 40, false, 40 },   // Bazza sings down to 36
        { 2, 30, false, 42 },
        { 6, 24, false, 24 },   // Big Norman down to 21
        { 1, 80, false, 68 },   // folded into 63..74
        { 1, 100, false, 64 },
        { 1, 61, true, 60 },    // C major: C# snaps to the lower neighbour
        { 1, 66, true, 65 },
    };

    for (const auto& c : cases)
    {
        RobotRig rig ("la");
        rig.robot (c.robot, RobotRig::words, RobotRig::sing);
        rig.set ("keyLock", c.keyLock ? 1.0f : 0.0f);
        rig.play (1000);
        rig.noteOn (rig.now, c.key);
        rig.noteOff (rig.now + RobotRig::samples (0.2), c.key);
        rig.playSeconds (0.4);

        const auto heard = rig.heardFrom (0);
        ASSERT_EQ (heard.size(), 1u) << c.key;
        EXPECT_NEAR (hzToNote (heard[0].pitch), c.expectedNote, 1e-6) << "robot " << c.robot << " key " << c.key;

        // The spoken-word events carry the note sung and the note played.
        const auto reads = rig.select ([] (const Plovis::ReadEvent& e) { return e.isRead() && e.charIndex >= 0; });
        ASSERT_FALSE (reads.empty());
        EXPECT_EQ (reads[0].playedNote, c.expectedNote);
        EXPECT_EQ (reads[0].rippleNote, c.key);
    }
}

TEST (RobotSong, SpokenWordEventsShowTheBlankBeforeAWordAndEachCharacterOfTheUnit)
{
    RobotRig rig ("go to");
    rig.robot (1, RobotRig::words, RobotRig::sing);
    rig.play (1000);
    singNotes (rig, 2, 62);

    const auto reads = rig.select ([] (const Plovis::ReadEvent& e) { return e.isRead(); });
    ASSERT_EQ (reads.size(), 5u);   // g o | blank t o

    const auto typed = rig.typedOrderOf (reads[0].startColumn);
    const std::u32string characters = U"go to";
    const int positions[] = { 0, 1, -1, 3, 4 };

    for (size_t i = 0; i < reads.size(); ++i)
    {
        const auto& e = reads[i];
        const bool isBlank = positions[i] < 0;

        EXPECT_EQ (e.character, isBlank ? 32u : (uint32_t) characters[(size_t) positions[i]]) << i;
        EXPECT_EQ (e.charIndex, isBlank ? -1 : typed[(size_t) positions[i]]) << i;
        EXPECT_EQ (e.wordIndex, isBlank ? -1 : (i < 2 ? 0 : 1)) << i;   // the word's number, as reads carry it
        EXPECT_EQ (e.soundKind, isBlank ? -1 : Plovis::soundForCode ((int) e.character, 62, 0, 0, 1, 1.0, false, 0, 0).kind) << i;
        EXPECT_EQ (e.soundCode, isBlank ? 0 : (int) e.character) << i;
        EXPECT_EQ (e.playedNote, 62) << i;
        EXPECT_EQ (e.rippleNote, 62) << i;
        EXPECT_EQ (e.distance, 0.0);
        EXPECT_EQ (e.soundLength, 0.0);
    }

    EXPECT_EQ (reads[2].samplePosition, reads[3].samplePosition);
}

TEST (RobotSong, ATextWithNothingToSayKeepsEveryVoiceSilent)
{
    for (const auto timing : { RobotRig::sing, RobotRig::arp })
    {
        auto rigHolder = singer (timing, "!!! ###", RobotRig::letters);
        auto& rig = *rigHolder;
        holdKey (rig, 0.5);
        rig.playSeconds (0.8);

        EXPECT_TRUE (rig.heard.empty());
        EXPECT_LT (rmsOf (rig.output, 0, (int64_t) rig.output.size()), 1e-6);
    }
}

//==============================================================================
TEST (RobotSong, AHeldVowelLastsUntilTheKeyIsReleased)
{
    auto rigHolder = singer (RobotRig::sing);
    auto& rig = *rigHolder;
    const auto note = holdKey (rig, 1.5);

    rig.play (note + RobotRig::samples (1.4));
    EXPECT_GT (rmsOf (rig.output, rig.now - 4800, rig.now), 1e-3) << "still singing while held";

    rig.play (note + RobotRig::samples (2.2));
    EXPECT_LT (rmsOf (rig.output, rig.now - 4800, rig.now), 1e-5) << "silent once released";
}

TEST (RobotSong, AKeyReleasedBeforeItsSungEarlyWordStartsStillEndsTheWord)
{
    auto rigHolder = singer (RobotRig::singEarly);
    auto& rig = *rigHolder;
    // Up after 10 ms: long before the word, planned to reach its vowel 0.12 s after the note, starts.
    const auto note = holdKey (rig, 0.01);
    rig.play (note + RobotRig::samples (1.5));

    ASSERT_EQ (rig.heard.size(), 1u);
    EXPECT_GT (rig.heard[0].start, note + RobotRig::samples (0.01));
    EXPECT_LT (rmsOf (rig.output, rig.now - 4800, rig.now), 1e-5) << "the vowel must not be held";
    EXPECT_FALSE (rig.engine().voices[(size_t) rig.heard[0].voice].isBusy());
}

TEST (RobotSong, AutoVibratoSetsInAfterABeatOfAHeldVowelAndIsFullAfterTwo)
{
    auto rigHolder = singer (RobotRig::sing);
    auto& rig = *rigHolder;
    const auto note = holdKey (rig, 2.0);

    const auto vibratoAt = [&] (double seconds)
    {
        rig.play (note + RobotRig::samples (seconds));
        return rig.engine().voices[(size_t) rig.heard.at (0).voice].vibratoCents;
    };

    EXPECT_EQ (vibratoAt (0.4), 0.0);
    EXPECT_NEAR (vibratoAt (0.75), 17.5, 0.5);   // a beat is 0.5 s at 120 bpm
    EXPECT_NEAR (vibratoAt (1.25), 35.0, 1e-9);
}

//==============================================================================
// What restarts the song: each case plays "a" and "b", does its thing, and plays one more note.
struct RestartCase
{
    const char* name;
    std::function<void (RobotRig&)> trigger;
    char32_t expected;
};

class RobotSongRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P (RobotSongRestart, TheNextNoteSingsTheFirstUnitAgain)
{
    const auto& c = GetParam();
    RobotRig rig ("abcdefgh");
    rig.robot (1, RobotRig::letters, RobotRig::sing);

    if (std::string (c.name) != "transportStart")
        rig.startHost();

    rig.play (1000);
    singNotes (rig, 2);

    c.trigger (rig);
    rig.playSeconds (0.1);

    const auto from = rig.now;
    singNotes (rig, 1);

    const auto units = rig.shownUnits (from);
    ASSERT_EQ (units.size(), 1u);
    EXPECT_EQ (units[0].characters, std::u32string (1, c.expected));
}

INSTANTIATE_TEST_SUITE_P (
    Triggers, RobotSongRestart,
    ::testing::Values (
        RestartCase { "nothing", [] (RobotRig&) {}, U'c' },
        RestartCase { "keyBelow21", [] (RobotRig& r) { r.noteOn (r.now, 20); r.noteOff (r.now + 10, 20); }, U'a' },
        RestartCase { "restartButton", [] (RobotRig& r) { r.processor.songRestartRequested = true; }, U'a' },
        RestartCase { "textChange", [] (RobotRig& r) { r.setText ("abcdefghij"); }, U'a' },
        RestartCase { "transportStart", [] (RobotRig& r) { r.startHost (8.0); }, U'a' },
        RestartCase { "jumpBack", [] (RobotRig& r) { r.jumpHostTo (0.0); }, U'a' },
        RestartCase { "loopWrap", [] (RobotRig& r) { r.loopHost (0.0, r.hostPpqAt (r.now) + 0.1); }, U'a' },
        RestartCase { "forwardJump", [] (RobotRig& r) { r.jumpHostTo (r.hostPpqAt (r.now) + 16.0); }, U'c' }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RobotSong, ARestartLeavesTheVoicesThatSoundAlone)
{
    auto rigHolder = singer (RobotRig::sing);
    auto& rig = *rigHolder;
    const auto note = holdKey (rig, 1.0);
    rig.playSeconds (0.5);

    rig.processor.songRestartRequested = true;
    rig.setText ("go on");
    rig.playSeconds (0.3);

    EXPECT_GT (rmsOf (rig.output, rig.now - 4800, rig.now), 1e-3) << "the held word sings on";
}

//==============================================================================
TEST (RobotSongArpeggio, ANoteArrivingJustBeforeTheBeatTakesOverTheUnitAlreadyBegun)
{
    auto rigHolder = singer (RobotRig::arp, "abcdefgh", RobotRig::letters);
    auto& rig = *rigHolder;
    const auto step = RobotRig::samples (stepSeconds);
    rig.play (step);

    // C4 alone says "a"; the look-ahead begins "b" for C4 too, until E4 arrives 30 ms before the beat.
    const auto at = rig.now;
    rig.noteOn (at, 60);
    rig.noteOn (at + step - RobotRig::samples (0.03), 64);
    rig.noteOff (at + 3 * step - 200, 60);
    rig.noteOff (at + 3 * step - 200, 64);
    rig.play (at + 4 * step);

    const auto units = rig.shownUnits();
    ASSERT_GE (units.size(), 3u);
    EXPECT_EQ (units[1].characters, U"b");
    EXPECT_EQ (units[1].samplePosition, at + step);
    EXPECT_EQ (units[1].rippleId, 64) << "the unit follows the new note";

    const auto heard = rig.heardFrom (0);
    ASSERT_GE (heard.size(), 3u);
    EXPECT_NEAR (hzToNote (heard[1].pitch), 64.0, 1e-6);
    EXPECT_EQ (units[2].rippleId, 60) << "and the arpeggio goes on from there";
}

TEST (RobotSongArpeggio, ALegatoChangeRightAfterAStepSaysItsUnitAgainOnTheNewNote)
{
    auto rigHolder = singer (RobotRig::arp, "abcdefgh", RobotRig::letters);
    auto& rig = *rigHolder;
    const auto step = RobotRig::samples (stepSeconds);
    rig.play (step);

    const auto at = rig.now;
    rig.noteOn (at, 60);
    rig.noteOff (at + step + 200, 60);            // up 4 ms after the second step...
    rig.noteOn (at + step + 400, 62);             // ...and the next key down right after
    rig.noteOff (at + 3 * step - 200, 62);
    rig.play (at + 4 * step);

    const auto units = rig.shownUnits();
    ASSERT_GE (units.size(), 4u);
    EXPECT_EQ (units[1].characters, U"b");
    EXPECT_EQ (units[1].rippleId, 60);
    EXPECT_EQ (units[2].characters, U"b") << "said again";
    EXPECT_EQ (units[2].rippleId, 62);
    EXPECT_LT (units[2].samplePosition, at + step + RobotRig::samples (0.02));
    EXPECT_EQ (units[3].characters, U"c");
    EXPECT_EQ (units[3].samplePosition, at + 2 * step) << "back on the grid";
}

//==============================================================================
TEST (RobotSong, AnInterruptedWordsFinalConsonantsStartTheNextUtterance)
{
    struct Case
    {
        double firstKeyUp;     // seconds after the first note; the second comes at 0.5 s
        bool carriesOver;
    };

    // Legato (still held, so its voice is busy), a key-up 20 ms before, and one 200 ms before.
    const Case cases[] { { 1.0, true }, { 0.48, true }, { 0.3, false } };

    for (const auto& c : cases)
    {
        auto rigHolder = singer (RobotRig::sing, "stand up");
        auto& rig = *rigHolder;
        const auto first = holdKey (rig, c.firstKeyUp, 60);
        rig.play (first + RobotRig::samples (0.5));
        holdKey (rig, 0.5, 62);
        rig.playSeconds (1.0);

        const auto heard = rig.heardFrom (0);
        ASSERT_EQ (heard.size(), 2u);

        // "up" begins with its vowel; carrying "n d" over puts them before it.
        const double leadInSeconds = (double) (heard[1].vowel - heard[1].start) / RobotRig::sampleRate;

        if (c.carriesOver)
            EXPECT_GT (leadInSeconds, 0.04) << c.firstKeyUp;
        else
            EXPECT_LT (leadInSeconds, 0.01) << c.firstKeyUp;
    }
}

TEST (RobotSong, UnitsAtTheEndOfTheTextNeverReachPastIt)
{
    // A digit "0" and the letter "w" have more syllables than letters.
    for (const char* text : { "10", "a w", "w" })
    {
        auto rigHolder = singer (RobotRig::sing, text);
        auto& rig = *rigHolder;

        for (int i = 0; i < 4; ++i)
        {
            holdKey (rig, 0.1);
            rig.playSeconds (0.3);
        }

        const auto typed = rig.typedOrderOf (rig.begins().at (0).startColumn);
        const int length = (int) juce::String (text).length();

        for (const auto& e : rig.select ([] (const Plovis::ReadEvent& e) { return e.isRead(); }))
        {
            if (e.charIndex < 0)
                continue;

            const auto at = std::find (typed.begin(), typed.end(), e.charIndex);
            ASSERT_NE (at, typed.end()) << text;
            EXPECT_LT (at - typed.begin(), length) << text;
        }

        EXPECT_GE (rig.heard.size(), 4u) << text;
    }
}
