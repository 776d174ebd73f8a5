/*
 * Tests the text layout behind the fit without an editor: words are placed on steps, one character
 * a step, and rests are spaces. makeFitGrid turns a meter and step setting into steps per bar and
 * per beat, and layoutFitText uses these to pad or spread the text over whole bars. Fixed cases
 * pin exact results. A slower reference version in this file then checks the real one on random
 * texts, so a change to the layout rules has to be made in both.
 */
#include "editor/TextFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using PlovisUI::CodePoints;
using PlovisUI::layoutFitText;

CodePoints cp (const char* text) { return PlovisUI::toCodePoints (juce::String::fromUTF8 (text)); }
CodePoints spaces (size_t n) { return CodePoints (n, U' '); }

/** Where each word starts. */
std::vector<size_t> wordStarts (const CodePoints& r)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < r.size(); ++i)
        if (! PlovisUI::isFitWhiteSpace (r[i]) && (i == 0 || PlovisUI::isFitWhiteSpace (r[i - 1])))
            starts.push_back (i);
    return starts;
}

/** The runs of spaces before each word after the first, then the trailing run. */
std::vector<size_t> restRuns (const CodePoints& r)
{
    // Spaces before the first word are counted but dropped when that word begins. The last run is
    // added even when it is 0, so "ab  c " gives 2, 1.
    std::vector<size_t> runs;
    size_t run = 0;
    bool seenWord = false;
    for (auto c : r)
    {
        if (c == U' ')
        {
            ++run;
            continue;
        }
        if (seenWord && run > 0)
            runs.push_back (run);
        run = 0;
        seenWord = true;
    }
    runs.push_back (run);
    return runs;
}

const char* const defaultText = "the river remembers every stone it has passed over";

TEST (FitLayout, TheDefaultTextToTheBarIsFollowedBy14Rests)
{
    // The text has 50 characters, so four bars of 16 are the least that hold it. The 14 spare
    // steps are less than a bar and all go to the end.
    EXPECT_EQ (layoutFitText (cp (defaultText), 16, 4.0, false), cp (defaultText) + spaces (14));
}

TEST (FitLayout, TheDefaultTextOnTheBeatStartsEveryWordOnABeat)
{
    const auto r = layoutFitText (cp (defaultText), 16, 4.0, true);
    EXPECT_EQ (r.size(), 64u);
    // "river" ends at step 9; one rest gives 10, and the next beat is 12, where "remembers"
    // starts.
    EXPECT_EQ (wordStarts (r), (std::vector<size_t> { 0, 4, 12, 24, 32, 40, 44, 48, 56 }));
    EXPECT_EQ (r, cp ("the river   remembers   every   stone   it  has passed  over    "));
}

TEST (FitLayout, ACommaAsksForTwoRestsOnTheBeat)
{
    // The comma ends at step 10, and two rests lead to 12, which is a beat already, so none are
    // added for rounding.
    EXPECT_EQ (layoutFitText (cp ("goodnight, operator"), 16, 4.0, true), cp ("goodnight,  operator") + spaces (12));
}

TEST (FitLayout, SpareRestsAreSpreadByWeightWithTheLeftoversToTheLargestRemainders)
{
    const auto r = layoutFitText (cp ("dear diary, today the robot smiled"), 16, 4.0, false);
    EXPECT_EQ (r.size(), 64u);
    // The 34 characters need three bars, rounded up to four, or 64 steps. Keeping 4 for the end
    // leaves 26 rests for weights 1, 2, 1, 1, 1. The comma's share is 8.67 and the others are
    // 4.33, so whole parts use 24. One leftover goes to the comma and one to the first of the
    // equal gaps. With the space already there, the runs are 6, 10, 5, 5, 5.
    EXPECT_EQ (restRuns (r), (std::vector<size_t> { 6, 10, 5, 5, 5, 4 }));
    EXPECT_EQ (r, cp ("dear      diary,          today     the     robot     smiled    "));
}

TEST (FitLayout, SmallCases)
{
    struct Case { const char* text; int bar; double beat; bool onTheBeat; CodePoints expected; };
    // Text without words comes back untouched, even its tabs and line breaks. A bar and beat of 0
    // count as 1 step, so "hi" needs three bars, rounded up to four. In the last case the literals
    // are split because b and c are hex digits and would be read as part of the escape before
    // them.
    const Case cases[] {
        // A bar's worth of text takes two bars: there is always a rest.
        { "abcdefghijklmnop", 16, 4.0, false, cp ("abcdefghijklmnop") + spaces (16) },
        { "   ", 16, 4.0, false, cp ("   ") },
        { "", 16, 4.0, true, cp ("") },
        { "\n\t ", 16, 4.0, true, cp ("\n\t ") },
        { "a\nb", 16, 4.0, false, cp ("a b") + spaces (13) },
        { "  a\tb\r\n", 16, 4.0, false, cp ("  a b") + spaces (11) },
        { "a\n\nb", 16, 4.0, true, cp ("a   b") + spaces (11) },
        { "hi", 0, 0.0, false, cp ("hi ") + spaces (1) },
        // U+3000 and U+00A0 separate words like spaces.
        { "a\xe3\x80\x80" "b\xc2\xa0" "c", 8, 2.0, true, cp ("a b c") + spaces (3) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (layoutFitText (cp (c.text), c.bar, c.beat, c.onTheBeat), c.expected) << c.text;
}

TEST (FitLayout, SevenWordsOnTheBeatShareTheirSpareBeats)
{
    const auto r = layoutFitText (cp ("one two three four five six seven"), 16, 4.0, true);
    EXPECT_EQ (r.size(), 64u);
    // Packed onto the nearest beats, the words start at 0, 4, 8, 16, 24, 32 and 36 and end at 41.
    // Of 64 steps, 19 can be spread, which is four whole beats. The six gaps have equal shares, so
    // the first four get one beat each.
    EXPECT_EQ (wordStarts (r), (std::vector<size_t> { 0, 8, 16, 28, 40, 48, 52 }));
    for (auto start : wordStarts (r))
        EXPECT_EQ (start % 4, 0u);
}

TEST (FitLayout, WhenTheBeatIsLongerThanTheBarTheTextIsOnlyPadded)
{
    // 1/8 at "1/16": two steps a bar, four a beat; 8 bars leave 3 rests, less than a beat.
    const auto grid = PlovisUI::makeFitGrid (1, 8, 2.0f);
    // The 3 rests are more than a bar of 2, so spreading is considered, but keeping a beat of 4
    // for the end leaves nothing to spread.
    const auto r = layoutFitText (cp ("ab cd ef gh i"), grid.stepsPerBar, grid.stepsPerBeat, false);
    EXPECT_EQ (r, cp ("ab cd ef gh i") + spaces (3));
}

TEST (FitGrid, MetersAndStepsGiveStepsABarAndABeat)
{
    // The step setting is rounded to a whole number and held to its range: 2.4 acts as 2, 2.5 as
    // 3, -3 as 0 and 40 as 8. A bar shorter than one step still counts as 1, as in 3/4 at step 8.
    struct Case { int numerator, denominator; float step; int bar; double beat; };
    for (auto c : { Case { 4, 4, 2.0f, 16, 4.0 }, Case { 6, 8, 1.0f, 9, 3.0 }, Case { 1, 8, 2.0f, 2, 4.0 },
                    Case { 3, 4, 8.0f, 1, 0.25 }, Case { 12, 8, 0.0f, 12, 3.0 }, Case { 7, 8, 2.0f, 14, 4.0 },
                    Case { 4, 4, 2.4f, 16, 4.0 }, Case { 4, 4, 2.5f, 24, 6.0 }, Case { 4, 4, -3.0f, 8, 2.0 },
                    Case { 4, 4, 40.0f, 1, 0.25 } })
    {
        const auto grid = PlovisUI::makeFitGrid (c.numerator, c.denominator, c.step);
        EXPECT_EQ (grid.stepsPerBar, c.bar) << c.numerator << "/" << c.denominator << " step " << c.step;
        EXPECT_DOUBLE_EQ (grid.stepsPerBeat, c.beat) << c.numerator << "/" << c.denominator << " step " << c.step;
    }
}

TEST (FitGrid, AHostsOutlandishMeterIsHeldToABarOfAtMost4096Steps)
{
    // The expected bars fit a meter whose two numbers are held between 1 and 64. At this step
    // setting a whole note is 64 steps, so 100000/1 gives 64 times 64, or 4096, and -5/4 counts as
    // 1/4 with 16.
    struct Case { int numerator, denominator, bar; };
    for (auto c : { Case { 100000, 1, 4096 }, Case { std::numeric_limits<int>::max(), 1, 4096 }, Case { 0, 0, 64 },
                    Case { -5, 4, 16 }, Case { 4, 100000, 4 }, Case { 64, 64, 64 } })
        EXPECT_EQ (PlovisUI::makeFitGrid (c.numerator, c.denominator, 5.0f).stepsPerBar, c.bar) << c.numerator << "/" << c.denominator;

    // Even the longest bar leaves a short text a few thousand rests, not millions.
    const auto grid = PlovisUI::makeFitGrid (100000, 1, 5.0f);
    EXPECT_EQ (layoutFitText (cp ("hello there"), grid.stepsPerBar, grid.stepsPerBeat, true).size(), 4096u);
}

TEST (FitLayout, AFitLongerThanTheLimitLeavesTheTextAsItIs)
{
    // A fit adds at least one rest to a text with words, so a text already at the limit would pass
    // it and is returned unchanged.
    const CodePoints huge (PlovisUI::maxFitLength, U'a');
    EXPECT_EQ (layoutFitText (huge, 16, 4.0, false), huge);
}

//==============================================================================
/** The spreading of rests exactly as first written: each leftover unit found by a scan
    over every gap. */
CodePoints referenceLayout (const CodePoints& text, int B, double x, bool onTheBeat)
{
    using PlovisUI::isFitWhiteSpace;
    // This also returns an empty text, so the code below can rely on at least one word.
    if (std::all_of (text.begin(), text.end(), isFitWhiteSpace))
        return text;

    // At least 1, because the positions below are taken modulo this value.
    const int f = std::max ((int) std::round (x), 1);
    CodePoints r;
    if (onTheBeat)
    {
        size_t i = 0;
        while (i < text.size())
        {
            while (i < text.size() && isFitWhiteSpace (text[i])) ++i;
            if (i == text.size()) break;
            if (! r.empty())
            {
                auto b = r.back();
                size_t p = r.size() + ((b == '!' || b == ',' || b == '.' || b == '?') ? 2 : 1);
                // The outer modulo adds nothing when p is on a beat already. With a beat of 4, p =
                // 10 gets 2 more and becomes 12, while p = 12 stays.
                p += (f - p % f) % f;
                r.append (p - r.size(), U' ');
            }
            while (i < text.size() && ! isFitWhiteSpace (text[i])) r.push_back (text[i++]);
        }
    }
    else
    {
        // Off the beat the spacing inside the text is kept. Tabs and line breaks become spaces one
        // for one, so the length does not change, and other blanks such as U+3000 stay as they
        // are.
        r = text;
        while (! r.empty() && isFitWhiteSpace (r.back())) r.pop_back();
        for (auto& c : r) if (c >= 9 && c <= 13) c = U' ';
    }

    // The division gives one bar more than the text fills completely, so 16 characters in bars of
    // 16 take two bars and there is a rest at the end.
    const long L = (long) r.size(), b = std::max (B, 1), bars = (L + b) / b;
    long n = 1;
    while (n < bars && n < 8) n *= 2;
    // Up to eight the number of bars is a power of two, so 3 becomes 4. Beyond that it is a
    // multiple of eight, so 9 becomes 16.
    if (n < bars) n = (bars + 7) / 8 * 8;
    const long total = n * b;

    // Rests are spread only if more than a whole bar would be left empty at the end.
    if (total - L > b)
    {
        // On the beat, rests are added in whole beats, so words that start on a beat stay on one.
        const int u = onTheBeat ? f : 1;
        struct G { long pos; int w; long extra; double frac; };
        std::vector<G> gaps;
        long wsum = 0;
        for (long i = 1; i < L; ++i)
        {
            if (isFitWhiteSpace (r[(size_t) i]) || ! isFitWhiteSpace (r[(size_t) i - 1])) continue;
            // The weight comes from the last character of the word before the gap. If there is
            // none, these are leading blanks and not a gap between words.
            long k = i - 1;
            while (k >= 0 && isFitWhiteSpace (r[(size_t) k])) --k;
            if (k < 0) continue;
            auto c = r[(size_t) k];
            int w = (c == '!' || c == '.' || c == '?') ? 3 : (c == ',' || c == ':' || c == ';') ? 2 : 1;
            gaps.push_back ({ i, w, 0, 0.0 });
            wsum += w;
        }
        if (wsum > 0)
        {
            // One beat is kept back for the end. What does not make a whole unit is not spread and
            // joins the final padding.
            const long units = total - f - L > 0 ? (total - f - L) / u : 0;
            long sum = 0;
            for (auto& g : gaps)
            {
                double share = (double) g.w * (double) units / (double) wsum;
                g.extra = (long) std::floor (share);
                g.frac = share - (double) g.extra;
                sum += g.extra;
            }
            // Rounding down leaves fewer units than there are gaps. Each goes to the largest
            // fraction, and setting that to -1 keeps a gap from getting a second one. The small
            // tolerance lets the earlier gap win when fractions are equal but for rounding.
            while (sum < units)
            {
                size_t best = 0;
                for (size_t g = 1; g < gaps.size(); ++g)
                    if (gaps[g].frac > gaps[best].frac + 1e-9) best = g;
                ++gaps[best].extra;
                gaps[best].frac = -1.0;
                ++sum;
            }
            // Built in a second string, because the stored positions refer to the text before any
            // rests were inserted.
            CodePoints s;
            long from = 0;
            for (auto& g : gaps)
            {
                s.append (r, (size_t) from, (size_t) (g.pos - from));
                s.append ((size_t) (g.extra * u), U' ');
                from = g.pos;
            }
            s.append (r, (size_t) from, CodePoints::npos);
            r = s;
        }
    }
    r.append ((size_t) (total - (long) r.size()), U' ');
    return r;
}

TEST (FitLayout, TheLinearSpreadingMatchesTheScanOverEveryGap)
{
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced. The
    // space is listed three times in the alphabet to make gaps and long runs common.
    std::mt19937 random (7);
    const char32_t alphabet[] = { 'a', 'b', 'c', ' ', ' ', ' ', '.', ',', '!', '?', ':', ';', '\n', '\t', 0x3000 };

    for (int round = 0; round < 3000; ++round)
    {
        CodePoints text;
        const int length = std::uniform_int_distribution<int> (0, round % 10 == 0 ? 400 : 60) (random);
        for (int i = 0; i < length; ++i)
            text.push_back (alphabet[std::uniform_int_distribution<size_t> (0, std::size (alphabet) - 1) (random)]);

        // Both ranges start at 0, so the lower limits of 1 for the bar and the rounded beat are
        // exercised as well.
        const int bar = std::uniform_int_distribution<int> (0, 40) (random);
        const double beat = std::uniform_real_distribution<double> (0.0, 9.0) (random);
        const bool onTheBeat = (round & 1) != 0;

        ASSERT_EQ (layoutFitText (text, bar, beat, onTheBeat), referenceLayout (text, bar, beat, onTheBeat))
            << "round " << round << " bar " << bar << " beat " << beat << " text \"" << PlovisUI::fromCodePoints (text) << "\"";
    }
}

TEST (FitLayout, AHundredThousandCharacterPasteFitsIntoWholeBars)
{
    CodePoints text;
    std::mt19937 random (3);
    const char* words[] = { "robot", "river", "stone,", "over.", "a", "remembers", "it?", "has" };
    while (text.size() < 100000)
    {
        text += cp (words[random() % std::size (words)]);
        text += U' ';
    }

    for (bool onTheBeat : { false, true })
    {
        const auto r = layoutFitText (text, 16, 4.0, onTheBeat);
        // The text is far longer than eight bars, so the number of bars must be a multiple of
        // eight.
        EXPECT_EQ (r.size() % (16 * 8), 0u);
        // An equal count shows that no words were joined or split.
        EXPECT_EQ (wordStarts (r).size(), wordStarts (text).size());
        if (onTheBeat)
            for (auto start : wordStarts (r))
                ASSERT_EQ (start % 4, 0u);
    }
}
} // namespace
