#include "editor/TextFit.h"

#include "core/PlovisProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace PlovisUI
{
namespace
{
    int roundHalfAway (double x) noexcept { return (int) std::round (x); }

    bool isLineControl (char32_t c) noexcept { return c >= 9 && c <= 13; }

    bool endsSentenceOrClause (char32_t c) noexcept { return c == '!' || c == ',' || c == '.' || c == '?'; }

    int restWeight (char32_t before) noexcept
    {
        if (before == '!' || before == '.' || before == '?')
            return 3;
        if (before == ',' || before == ':' || before == ';')
            return 2;
        return 1;
    }

    /** Every word on a beat, after at least one rest, two after a sentence or a comma. */
    CodePoints placeWordsOnBeats (const CodePoints& text, int stepsPerBeat)
    {
        CodePoints r;
        r.reserve (text.size() * 2);
        size_t i = 0;

        while (i < text.size())
        {
            while (i < text.size() && isFitWhiteSpace (text[i]))
                ++i;
            if (i == text.size())
                break;

            if (! r.empty())
            {
                const auto beat = (size_t) stepsPerBeat;
                size_t p = r.size() + (endsSentenceOrClause (r.back()) ? 2 : 1);
                p += (beat - p % beat) % beat;
                r.append (p - r.size(), U' ');
            }

            while (i < text.size() && ! isFitWhiteSpace (text[i]))
                r.push_back (text[i++]);
        }

        return r;
    }

    /** The text as typed, its trailing white space dropped and line breaks made spaces. */
    CodePoints keepWordsAsTyped (const CodePoints& text)
    {
        auto end = text.size();
        while (end > 0 && isFitWhiteSpace (text[end - 1]))
            --end;

        CodePoints r (text, 0, end);
        for (auto& c : r)
            if (isLineControl (c))
                c = U' ';
        return r;
    }

    struct Gap
    {
        size_t position;
        int weight;
        int64_t extra = 0;
    };

    /** Hands out the units left over after every gap took the whole part of its share:
        one at a time to the gap whose share has the largest remainder, the earliest among
        remainders within 1e-9 of each other, each gap once (then, should any be left, to
        the first gap). Every gap of one weight has the same remainder, so each round only
        needs the first unserved gap of each weight, which keeps this linear. */
    void distributeLeftovers (std::vector<Gap>& gaps, const std::array<double, 4>& remainderOfWeight, int64_t leftover)
    {
        std::array<std::vector<size_t>, 4> byWeight;
        for (size_t g = 0; g < gaps.size(); ++g)
            byWeight[(size_t) gaps[g].weight].push_back (g);

        std::array<size_t, 4> next {};
        std::vector<bool> served (gaps.size(), false);

        for (; leftover > 0; --leftover)
        {
            // The scan over all gaps in order, reduced to the first unserved gap of each
            // weight; served gaps count as remainder -1 and only matter as the first gap.
            size_t best = 0;
            double bestRemainder = served[0] ? -1.0 : remainderOfWeight[(size_t) gaps[0].weight];

            std::array<size_t, 3> candidates {};
            size_t count = 0;
            for (size_t w = 1; w <= 3; ++w)
                if (next[w] < byWeight[w].size())
                    candidates[count++] = byWeight[w][next[w]];
            std::sort (candidates.begin(), candidates.begin() + (long) count);

            for (size_t c = 0; c < count; ++c)
            {
                const auto g = candidates[c];
                const double remainder = remainderOfWeight[(size_t) gaps[g].weight];
                if (g != 0 && remainder > bestRemainder + 1.0e-9)
                {
                    best = g;
                    bestRemainder = remainder;
                }
            }

            ++gaps[best].extra;
            if (! served[best])
            {
                served[best] = true;
                ++next[(size_t) gaps[best].weight];
            }
        }
    }

    /** Spreads units of u rests between the words, in proportion to their weights. */
    CodePoints spreadRests (const CodePoints& r, int64_t units, int u)
    {
        const auto length = r.size();
        std::vector<Gap> gaps;
        int64_t weightSum = 0;
        char32_t lastWordChar = 0;

        for (size_t i = 0; i < length; ++i)
        {
            if (i >= 1 && ! isFitWhiteSpace (r[i]) && isFitWhiteSpace (r[i - 1]) && lastWordChar != 0)
            {
                gaps.push_back ({ i, restWeight (lastWordChar) });
                weightSum += gaps.back().weight;
            }

            if (! isFitWhiteSpace (r[i]))
                lastWordChar = r[i];
        }

        if (weightSum == 0 || units <= 0)
            return r;

        std::array<double, 4> remainderOfWeight {};
        int64_t handedOut = 0;

        for (auto& gap : gaps)
        {
            const double share = (double) gap.weight * (double) units / (double) weightSum;
            gap.extra = (int64_t) std::floor (share);
            remainderOfWeight[(size_t) gap.weight] = share - (double) gap.extra;
            handedOut += gap.extra;
        }

        distributeLeftovers (gaps, remainderOfWeight, units - handedOut);

        // The extra rests go right before each word, after its existing spaces.
        CodePoints spread;
        spread.reserve (length + (size_t) units * (size_t) u);
        size_t from = 0;
        for (const auto& gap : gaps)
        {
            spread.append (r, from, gap.position - from);
            spread.append ((size_t) (gap.extra * u), U' ');
            from = gap.position;
        }
        spread.append (r, from, CodePoints::npos);
        return spread;
    }
} // namespace

bool isFitWhiteSpace (char32_t c) noexcept
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
           || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

CodePoints layoutFitText (const CodePoints& text, int stepsPerBar, double stepsPerBeat, bool onTheBeat)
{
    if (std::all_of (text.begin(), text.end(), isFitWhiteSpace))
        return text;

    const int f = std::max (roundHalfAway (stepsPerBeat), 1);
    auto r = onTheBeat ? placeWordsOnBeats (text, f) : keepWordsAsTyped (text);

    // The fewest whole bars that hold the text and at least one rest, as 1, 2, 4 or 8
    // bars, or a multiple of 8 for long texts.
    const int64_t length = (int64_t) r.size();
    const int64_t bar = std::max (stepsPerBar, 1);
    const int64_t bars = (length + bar) / bar;
    int64_t n = 1;
    while (n < bars && n < 8)
        n *= 2;
    if (n < bars)
        n = (bars + 7) / 8 * 8;

    const int64_t total = n * bar;
    if ((size_t) total > maxFitLength)
        return text;

    if (total - length > bar)
    {
        // One beat's worth of steps always stays for the end.
        const int u = onTheBeat ? f : 1;
        const int64_t spare = total - f - length;
        r = spreadRests (r, spare > 0 ? spare / u : 0, u);
    }

    r.append ((size_t) (total - (int64_t) r.size()), U' ');
    return r;
}

FitGrid makeFitGrid (int numerator, int denominator, float stepIndex)
{
    numerator = juce::jlimit (1, 64, numerator);
    denominator = juce::jlimit (1, 64, denominator);

    static constexpr double stepLengths[] = { 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125, 0.0625, 1.0, 2.0, 4.0 };
    const double stepLength = stepLengths[juce::jlimit (0, 8, roundHalfAway (stepIndex))];

    // Compound meters count in dotted quarters.
    const double beat = (denominator == 8 && numerator % 3 == 0) ? 1.5 : 1.0;

    FitGrid grid;
    grid.stepsPerBeat = beat / stepLength;
    if (std::abs (grid.stepsPerBeat - std::round (grid.stepsPerBeat)) > 0.000001)
        grid.stepsPerBeat = 1.0 / stepLength;

    grid.stepsPerBar = std::max (roundHalfAway (numerator * 4.0 / denominator / stepLength), 1);
    return grid;
}

//==============================================================================
int getFitMode (const PlovisProcessor& p)
{
    return (int) p.apvts.state.getProperty ("fitMode", 0);
}

void setFitMode (PlovisProcessor& p, int mode)
{
    p.apvts.state.setProperty ("fitMode", mode, nullptr);
}

juce::String getFitFrom (const PlovisProcessor& p)
{
    return p.apvts.state.getProperty ("fitFrom", "").toString();
}

juce::String getFitTo (const PlovisProcessor& p)
{
    return p.apvts.state.getProperty ("fitTo", "").toString();
}

void setFitRange (PlovisProcessor& p, const juce::String& from, const juce::String& to)
{
    p.apvts.state.setProperty ("fitFrom", from, nullptr);
    p.apvts.state.setProperty ("fitTo", to, nullptr);
}

juce::String fitText (PlovisProcessor& p, const juce::String& shownText)
{
    // The box still shows the last fit's result: start again from what that fit started from.
    auto base = shownText;
    if (shownText == getFitTo (p) && getFitFrom (p).isNotEmpty())
        base = getFitFrom (p);

    const auto* step = p.apvts.getRawParameterValue ("step");
    const auto grid = makeFitGrid (p.timeSigNumerator.load(), p.timeSigDenominator.load(),
                                   step != nullptr ? step->load() : 2.0f);
    const auto result = fromCodePoints (layoutFitText (toCodePoints (base), grid.stepsPerBar, grid.stepsPerBeat,
                                                       getFitMode (p) == 1));
    setFitRange (p, base, result);
    return result;
}

CodePoints toCodePoints (const juce::String& text)
{
    CodePoints codePoints;
    codePoints.reserve ((size_t) text.length());
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        codePoints.push_back ((char32_t) t.getAndAdvance());
    return codePoints;
}

juce::String fromCodePoints (const CodePoints& codePoints)
{
    std::vector<juce::juce_wchar> terminated (codePoints.begin(), codePoints.end());
    terminated.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (terminated.data()));
}
} // namespace PlovisUI
