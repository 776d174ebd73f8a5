/*
 * Turns short phoneme strings into frame plans and compares the frames with worked-out values. The
 * helpers make a fresh voice for each call, so no plan inherits state from another, and no audio
 * is rendered: what is checked is the sequence, length, formants, strengths and pitch of the
 * frames. The early tests cover natural plans, the later ones what speed, a lead-in target or a
 * total target does to them. Lengths are in samples at 48 kHz, so 48 samples are 1 ms, and a plan
 * ends with a release frame that the planned length leaves out.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VoiceTest;
using Plovis::FormantFrame;

namespace
{
    /** One letter per frame: V vowel, F frication, C closure, B burst, H breath, S voiced consonant, _ silent. */
    char kindOf (const FormantFrame& f)
    {
        // The order of these tests decides the letter. A burst also has frication, so fixed comes
        // before frication; the closure of a B has a voicing of 0.05, so the 25 ms mark comes
        // before voicing; a Z has both frication and voicing and must read as F, not S.
        if (f.anchor) return 'V';
        if (f.fixed) return 'B';
        // Closures are told apart by this release time alone. The exact comparison works because
        // 25 has an exact float value, but a closure planned with another time would be read as
        // some other kind.
        if (f.voicingReleaseMs == 25.0f) return 'C';
        if (f.frication > 0.0f) return 'F';
        // Breath counts as H only without voicing; a frame with both reads as S.
        if (f.aspiration > 0.0f && f.voicing == 0.0f) return 'H';
        if (f.voicing > 0.0f) return 'S';
        return '_';
    }

    std::string kinds (const std::vector<FormantFrame>& frames)
    {
        std::string s;
        for (const auto& f : frames)
            s += kindOf (f);
        return s;
    }

    std::vector<int64_t> lengths (const std::vector<FormantFrame>& frames)
    {
        std::vector<int64_t> out;
        for (const auto& f : frames)
            out.push_back (f.length);
        return out;
    }

    std::vector<FormantFrame> plan (const char* text, const RobotProfile& profile = {}, double targetSeconds = 0.0)
    {
        auto voice = makeVoice();
        const auto list = phonemes (text);
        std::vector<FormantFrame> frames;
        // A targetSeconds of 0 leaves the natural lengths, which is what the tables below rely on.
        voice->planFrames (frames, list.data(), (int64_t) list.size(), targetSeconds, profile);
        return frames;
    }

    int64_t leadIn (const char* text, int64_t leadTarget = -1, const RobotProfile& profile = {})
    {
        auto voice = makeVoice();
        const auto list = phonemes (text);
        // The 0.0 asks for no total fit, and a leadTarget of -1 for no lead-in fit, so the default
        // gives the natural number of samples before the first vowel.
        return voice->planLeadIn (list.data(), (int64_t) list.size(), profile, 0.0, leadTarget);
    }

    int64_t length (const char* text, const RobotProfile& profile = {}, double targetSeconds = 0.0)
    {
        auto voice = makeVoice();
        const auto list = phonemes (text);
        // The final -1 switches the lead-in fit off, so only speed and targetSeconds can change
        // the result.
        return voice->planLength (list.data(), (int64_t) list.size(), profile, targetSeconds, -1);
    }

    void expectFormants (const FormantFrame& f, float f1, float f2, float f3)
    {
        EXPECT_NEAR (f.f1, f1, 0.01f);
        EXPECT_NEAR (f.f2, f2, 0.01f);
        EXPECT_NEAR (f.f3, f3, 0.01f);
    }
}

//==============================================================================
struct PlannedWord
{
    const char* text;
    const char* kinds;
    // One letter per frame as kindOf gives them, so it must have as many letters as lengths has
    // entries.
    std::vector<int64_t> lengths;
    // Samples before the first vowel: the sum of the lengths ahead of the first V, and 0 when the
    // word opens with one.
    int64_t leadIn;
};

class PlannedWords : public ::testing::TestWithParam<PlannedWord> {};

TEST_P (PlannedWords, FrameSequenceAndLengthsAt48k)
{
    const auto& word = GetParam();
    const auto frames = plan (word.text);
    EXPECT_EQ (kinds (frames), word.kinds);
    EXPECT_EQ (lengths (frames), word.lengths);
    EXPECT_EQ (leadIn (word.text), word.leadIn);

    int64_t total = 0;
    // Writing the bound as i + 1 < size leaves out the last entry, the release, without the
    // unsigned wrap that size - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < word.lengths.size(); ++i)
        total += word.lengths[i];
    EXPECT_EQ (length (word.text), total) << "every frame but the 60 ms release";
}

// In the P row, 576 + 576 + 2640 = 3792 samples of closure, burst and breath make the lead-in. AA1
// gives 9900 because its table length is 165 ms: 7920 samples times 1.25. IH1 before CH does not
// end its group and so keeps its plain 4560.
INSTANTIATE_TEST_SUITE_P (Words, PlannedWords, ::testing::Values (
    // A stressed vowel ending its group lasts 1.25 times its table length.
    PlannedWord { "AA1",          "V_",    { 9900, 2880 },                         0 },
    PlannedWord { "S IY1",        "FV_",   { 4800, 8400, 2880 },                   4800 },
    // Stops: closure (12 ms at a group start), burst, and breath for the unvoiced ones.
    PlannedWord { "B IY1",        "CBV_",  { 576, 384, 8400, 2880 },               960 },
    PlannedWord { "P IY1",        "CBHV_", { 576, 576, 2640, 8400, 2880 },         3792 },
    PlannedWord { "CH IY1",       "CBHV_", { 576, 3840, 576, 8400, 2880 },         4992 },
    // An affricate inside a word: 45 ms closure; at the end its breath is 18 ms (863 samples, truncated).
    PlannedWord { "IH1 CH",       "VCBH_", { 4560, 2160, 3840, 863, 2880 },        0 },
    PlannedWord { "D UW1 HH",     "CBVH_", { 576, 384, 7200, 3120, 2880 },         960 },
    PlannedWord { "AA1 , AA1",    "V_V_",  { 9900, 12480, 9900, 2880 },            0 },
    PlannedWord { "HH EH0 L OW1", "HVSV_", { 3120, 3422, 4080, 11400, 2880 },      3120 }));

//==============================================================================
TEST (RobotVoicePlanning, StopsCarryTheirBurstStrengthAndColour)
{
    // The frames are closure 0, burst 1, breath 2, vowel 3. Factors are left unmultiplied to show
    // where a value comes from: 3.2 * 1.5 * 0.7 is 3.36 here, while the final T below swaps the
    // 1.5 for 0.4 and gets 0.896.
    const auto p = plan ("P IY1");
    EXPECT_TRUE (p[1].burst);
    EXPECT_NEAR (p[1].frication, 3.2 * 1.5 * 0.7, 1e-5);
    EXPECT_NEAR (p[1].aspiration, 0.3, 1e-6);
    EXPECT_NEAR (p[1].broadband, 0.07, 1e-6);
    EXPECT_NEAR (p[2].aspiration, 0.95, 1e-6);
    expectFormants (p[2], 260, 2350, 3050);   // the breath already shapes the vowel

    const auto b = plan ("B IY1");
    // A voiced stop keeps a faint voicing through its closure and more in its burst, and has no
    // breath frame, so the vowel follows at index 2.
    EXPECT_NEAR (b[0].voicing, 0.05, 1e-6);
    EXPECT_NEAR (b[1].frication, 1.3 * 1.8 * 0.7, 1e-5);
    EXPECT_NEAR (b[1].voicing, 0.3, 1e-6);
    EXPECT_NEAR (b[1].broadband, 0.08, 1e-6);

    const auto ch = plan ("CH IY1");
    EXPECT_TRUE (ch[1].fixed);
    EXPECT_FALSE (ch[1].burst) << "affricates have frication, not a stop burst";
    EXPECT_NEAR (ch[1].frication, 1.6 * 0.7, 1e-5);

    // A final stop is softer and breathes briefly.
    const auto t = plan ("AA1 T");
    EXPECT_EQ (kinds (t), "VCBH_");
    EXPECT_NEAR (t[2].frication, 3.2 * 0.4 * 0.7, 1e-5);
    EXPECT_NEAR (t[3].aspiration, 0.45 * 0.5, 1e-6);
}

TEST (RobotVoicePlanning, VelarBurstFollowsTheNextVowelOrKeepsItsOwnNoise)
{
    // The burst field is the index of the burst frame: 1 when the stop opens the text, 2 when a
    // vowel and the closure come before it.
    struct Case { const char* text; size_t burst; float noise1; float noise2; };
    // The first noise band is 1.15 times the second formant of the next vowel-like sound, and the
    // second band is 1.75 times the first after clamping. For K AA1, 1180 * 1.15 = 1357 is raised
    // to 1400, so the second band is 2450 and not 2375. For G L AA1 the L supplies 1300, giving
    // 1495.
    for (const auto& c : { Case { "K IY1", 1, 2350.0f * 1.15f, 1.75f * 2350.0f * 1.15f },
                           Case { "K AA1", 1, 1400.0f, 1.75f * 1400.0f },        // kept within 1400..3000
                           Case { "G L AA1", 1, 1495.0f, 1.75f * 1495.0f },      // a liquid counts as vowel-like
                           Case { "AA1 K", 2, 2400.0f, 4200.0f },                // nothing follows: the table's noise
                           Case { "K , AA1", 1, 2400.0f, 4200.0f } })            // the search stops at a pause
    {
        const auto frames = plan (c.text);
        // An assertion that stops the test, since the next lines index the burst frame.
        ASSERT_GT (frames.size(), c.burst) << c.text;
        EXPECT_TRUE (frames[c.burst].burst) << c.text;
        EXPECT_NEAR (frames[c.burst].noise1Hz, c.noise1, 0.5f) << c.text;
        EXPECT_NEAR (frames[c.burst].noise2Hz, c.noise2, 0.5f) << c.text;
    }
}

TEST (RobotVoicePlanning, BreathTakesItsShapeFromNeighboursWithinTheGroup)
{
    // Index 0 is the HH, which has the formants of the EH0 after it.
    expectFormants (plan ("HH EH0 L OW1")[0], 540, 1700, 2500);
    // At the end of a word there is nothing to shape toward: the sound before gives the shape.
    const auto final = plan ("D UW1 HH");
    expectFormants (final[3], 330, 1000, 2250);
    // The release frame repeats the shape too, so the formants do not jump while the sound dies
    // away.
    expectFormants (final[4], 330, 1000, 2250);
    // Alone before a pause: neutral formants, never 0 Hz.
    expectFormants (plan ("HH , AA1")[0], 500, 1500, 2500);
    expectFormants (plan ("HH")[0], 500, 1500, 2500);
    // A final unvoiced stop's breath keeps the stop's own formants.
    expectFormants (plan ("AA1 T")[3], 300, 1750, 2650);
}

TEST (RobotVoicePlanning, VowelBeforeNasalGlidesTowardIt)
{
    const auto frames = plan ("AA1 N");
    // The end point moves 70 percent of the way to the N in the second and third formants: 1180 +
    // 420 * 0.7 = 1474 and 2550 + 50 * 0.7 = 2585. The first formant stays where it was.
    EXPECT_NEAR (frames[0].f1End, 720.0f, 0.01f);
    EXPECT_NEAR (frames[0].f2End, 1180.0f + (1600.0f - 1180.0f) * 0.7f, 0.01f);
    EXPECT_NEAR (frames[0].f3End, 2550.0f + (2600.0f - 2550.0f) * 0.7f, 0.01f);
    // With no sound to glide to, the end value stays 0; it marks the lack of a glide and is not a
    // frequency.
    EXPECT_EQ (plan ("AA1")[0].f1End, 0.0f);

    RobotProfile big;
    // The scale has to reach both ends of a gliding vowel. If only the start were scaled, EY1
    // would glide from 1365 to 2200 Hz instead of 1716.
    big.formantScale = 0.78;
    const auto scaled = plan ("EY1", big);
    EXPECT_NEAR (scaled[0].f2, 1750.0f * 0.78f, 0.01f);
    EXPECT_NEAR (scaled[0].f2End, 2200.0f * 0.78f, 0.01f);
}

TEST (RobotVoicePlanning, VoicedFricativesSoftenAtAGroupEnd)
{
    const auto z = plan ("AA1 Z");
    EXPECT_NEAR (z[1].frication, 0.7f, 1e-6);
    EXPECT_NEAR (z[1].voicing, 0.5f, 1e-6);
    const auto zInside = plan ("Z AA1");
    EXPECT_NEAR (zInside[0].frication, 1.0f, 1e-6);
    EXPECT_NEAR (zInside[0].voicing, 0.6f, 1e-6);
    const auto s = plan ("AA1 S");
    EXPECT_NEAR (s[1].frication, 1.0f, 1e-6) << "an unvoiced one keeps its full hiss";
    EXPECT_EQ (s[1].voicing, 0.0f);
}

TEST (RobotVoicePlanning, StressDigitsOutsideZeroToTwoCountAsPrimary)
{
    auto voice = makeVoice();
    auto list = phonemes ("AA1");
    const auto primary = voice->planLength (list.data(), 1, {}, 0.0, -1);
    // Set by hand on a parsed phoneme, so that the planner itself is shown to cope with an odd
    // digit.
    list[0].stress = 5;
    EXPECT_EQ (voice->planLength (list.data(), 1, {}, 0.0, -1), primary);
}

TEST (RobotVoicePlanning, SpeedDividesEveryLengthDownToAQuarter)
{
    RobotProfile fast, slow, tooSlow;
    fast.speed = 2.0;
    slow.speed = 0.25;
    // Below the limit of 0.25: unclamped, 9900 / 0.1 would give 99000 samples, but the result has
    // to equal that of slow.
    tooSlow.speed = 0.1;
    EXPECT_EQ (length ("AA1", fast), 4950);
    EXPECT_EQ (length ("AA1", slow), 39600);
    EXPECT_EQ (length ("AA1", tooSlow), 39600);
    EXPECT_EQ (plan ("AA1", fast).back().length, 1440) << "the release frame too";
}

TEST (RobotVoicePlanning, ContourRisesToTheStressAndFalls)
{
    RobotProfile lilt;
    lilt.lilt = 0.5;   // a depth of one
    // Pitches in frames are ratios to the base pitch, so semitones become 2^(n/12): 0.8 semitones
    // is about 1.047, and 0 is exactly 1.
    const auto st = [] (double semitones) { return (float) std::exp2 (semitones / 12.0); };

    // Of the two vowels the second is stressed. EH0 rises from -0.3 to 0.8 semitones, then OW1
    // starts at 1.0 and falls to -0.3. Consonants have no contour of their own and borrow from a
    // neighbouring vowel.
    const auto frames = plan ("HH EH0 L OW1", lilt);
    EXPECT_NEAR (frames[0].pitchStart, st (-0.3), 1e-6);   // the HH starts where the first vowel does
    EXPECT_NEAR (frames[1].pitchStart, st (-0.3), 1e-6);
    EXPECT_NEAR (frames[1].pitchEnd, st (0.8), 1e-6);
    EXPECT_NEAR (frames[2].pitchStart, st (0.8), 1e-6);    // the L carries the vowel's end
    EXPECT_NEAR (frames[3].pitchStart, st (1.0), 1e-6);
    EXPECT_NEAR (frames[3].pitchEnd, st (-0.3), 1e-6);
    EXPECT_NEAR (frames[4].pitchEnd, st (-0.3), 1e-6);

    lilt.contourEnd = 2;   // a question
    const auto rising = plan ("HH EH0 L OW1", lilt);
    EXPECT_NEAR (rising[3].pitchStart, 1.0f, 1e-6);
    EXPECT_NEAR (rising[3].pitchEnd, st (1.4), 1e-6);

    // Without lilt the ratio stays 1, so the contour has no effect on the default profile.
    for (const auto& f : plan ("HH EH0 L OW1"))
        EXPECT_EQ (f.pitchStart, 1.0f);
}

TEST (RobotVoicePlanning, ContourTable)
{
    RobotProfile p;
    p.lilt = 0.5;
    struct Case { int vowel, count, stressed, contourEnd; double start, end; };
    // Vowels before the stress share one rise from -0.3 to 0.8, so with two of them they meet at
    // the midpoint, 0.25. Those after it share a fall from 0.3 to -0.8 and meet at -0.25. With
    // contourEnd at 0, 1 or 3, a lone vowel starts at 0.3 and differs only in where it ends.
    for (const auto& c : { Case { 0, 1, 0, 0, 0.3, -0.3 },
                           Case { 0, 1, 0, 1, 0.3, -0.8 },
                           Case { 0, 1, 0, 3, 0.3, 0.2 },
                           Case { 0, 3, 2, 0, -0.3, 0.25 },
                           Case { 1, 3, 2, 0, 0.25, 0.8 },
                           Case { 0, 3, 0, 0, 1.0, 0.5 },
                           Case { 1, 3, 0, 0, 0.3, -0.25 },
                           Case { 2, 3, 0, 0, -0.25, -0.8 } })
    {
        p.contourEnd = c.contourEnd;
        const auto contour = RobotVoice::vowelContour (c.vowel, c.count, c.stressed, p);
        EXPECT_NEAR (contour.start, c.start, 1e-9) << c.vowel << " of " << c.count;
        EXPECT_NEAR (contour.end, c.end, 1e-9) << c.vowel << " of " << c.count;
    }
}

//==============================================================================
TEST (RobotVoicePlanning, LeadInIsSqueezedToItsFloorsNeverStretched)
{
    // The natural S is 4800 samples. A target of 4080 lies above the 2160 floor and is met
    // exactly; 100 lies below it, so the floor wins and the lead-in is longer than asked.
    EXPECT_EQ (leadIn ("S IY1", 4080), 4080);
    EXPECT_EQ (leadIn ("S IY1", 100), 2160) << "a fricative keeps 45 ms";
    // Closure down to 4 ms, burst fixed, breath down to 20 ms.
    EXPECT_EQ (leadIn ("P IY1", 1000), 192 + 576 + 960);
    EXPECT_EQ (leadIn ("P IY1", 100000), 3792);
    EXPECT_EQ (leadIn ("S T", 10), 0) << "no vowel: nothing to fit";
}

TEST (RobotVoicePlanning, TotalFitGivesTheRestToTheVowels)
{
    // The vowel grows from 9900 to 24000 samples. A total fit may stretch, unlike a lead-in fit.
    EXPECT_EQ (length ("AA1", {}, 0.5), 24000);

    // 0.1 s is 4800 samples, too few for four consonants and a vowel even at their floors, so the
    // floors are what decides the result.
    const auto frames = plan ("S T R IY1 T", {}, 0.1);
    int64_t total = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        total += frames[i].length;
    const auto natural = plan ("S T R IY1 T");
    for (size_t i = 0; i + 1 < frames.size(); ++i)
    {
        EXPECT_LE (frames[i].length, natural[i].length) << "too short a target shrinks every frame, frame " << i;
        if (frames[i].anchor)
        {
            EXPECT_GE (frames[i].length, 1440) << "the vowel keeps 30 ms";
        }
        else if (! frames[i].fixed && frames[i].aspiration > 0.0f)
        {
            // A breath can be planned shorter than 20 ms already, so its floor is the smaller of
            // 960 and its natural length.
            EXPECT_GE (frames[i].length, std::min<int64_t> (natural[i].length, 960)) << "breath keeps 20 ms";
        }
    }
    EXPECT_GT (total, samples (0.1)) << "the consonants' floors outlast a too-short target";
}

TEST (RobotVoicePlanning, TotalFitWithoutConsonantLengthStaysFinite)
{
    // Nothing but zero-length consonant frames to share out: the squeeze must not divide 0 by 0.
    auto voice = makeVoice();
    // Built by hand, since the natural plans above have no zero-length consonants. The target of
    // 10 is far below the vowel's 1000 samples, which forces the squeeze.
    std::vector<FormantFrame> frames (3);
    frames[0].length = 0;
    frames[1].length = 1000;
    frames[1].anchor = 1;
    frames[2].length = 0;
    voice->fitTotal (frames, 0, 10.0);
    EXPECT_EQ (frames[0].length, 0);
    EXPECT_EQ (frames[1].length, 1000) << "the vowel keeps min(30 ms, its length)";
    EXPECT_EQ (frames[2].length, 0);
}

TEST (RobotVoicePlanning, OnlyWhatAQueueSlotHoldsIsPlanned)
{
    auto voice = makeVoice();
    PhonemeList list;
    for (int i = 0; i < 100; ++i)
        for (const auto& p : phonemes ("B AA1"))
            list.push_back (p);
    ASSERT_EQ (list.size(), 200u);

    const auto full = voice->planLength (list.data(), 200, {}, 0.0, -1);
    const auto kept = voice->planLength (list.data(), 160, {}, 0.0, -1);
    // The cut at 160 falls after 80 whole B AA1 pairs, so both calls end on a vowel. If all 200
    // items were planned, full would be longer by 20 pairs.
    EXPECT_EQ (full, kept) << "planning sees the 160 items a queue slot plays";
}
