/*
 * Turns plain parameter values into display text, and typed text back into values. The decay, tone
 * and reverb time texts divide a 0 to 100 value by 100 and look it up on a settings curve;
 * curveFromText goes the other way by logarithm. Where a writer has a reader here, both must agree
 * on the special word, such as "off" or "clean".
 */
#include "core/ValueTexts.h"

#include "engine/Settings.h"

#include <cmath>

namespace Plovis::valueTexts
{
namespace
{
    juce::String rounded (float v) { return juce::String (juce::roundToInt (v)); }

    juce::String signedDecibels (float v)
    {
        return (v > 0.0f ? "+" : "") + juce::String (v, 1) + " dB";
    }
} // namespace

juce::String percentText (float v) { return v < 0.5f ? juce::String ("off") : rounded (v); }

juce::String integerText (float v) { return rounded (v); }

juce::String bpmText (float v) { return rounded (v) + " bpm"; }

juce::String offOrNumberText (int v) { return v == 0 ? juce::String ("off") : juce::String (v); }

juce::String decayFactorText (float v)
{
    const auto factor = Plovis::decayFactorCurve.at (v / 100.0);
    return juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + juce::String (factor, 2);
}

juce::String bitsText (int v) { return v >= 16 ? juce::String ("clean") : juce::String (v) + " bit"; }

juce::String toneText (float v)
{
    return juce::String (Plovis::toneCutoffCurve.at (v / 100.0) / 1000.0, 1) + "k";
}

juce::String reverbTimeText (float v)
{
    return juce::String (Plovis::reverbTimeCurve.at (v / 100.0), 1) + " s";
}

juce::String decibelText (float v) { return juce::String (v, 1) + " dB"; }

// The 0.05 limit catches what one decimal would round to zero, so 0.04 reads "off" rather than
// "+0.0 dB".
juce::String eqText (float v) { return std::abs (v) < 0.05f ? juce::String ("off") : signedDecibels (v); }

juce::String mudText (float v) { return v < 0.05f ? juce::String ("off") : "-" + juce::String (v, 1) + " dB"; }

juce::String mixText (float v)
{
    // Values that would print as -30.0 read "off", which mixFromText turns back into -30.
    if (v <= -29.95f)
        return "off";

    if (std::abs (v) < 0.05f)
        return "0 dB";

    return signedDecibels (v);
}

float leadingNumber (const juce::String& text, float fallback)
{
    const auto v = text.getFloatValue();
    return std::isfinite (v) ? v : fallback;
}

float curveFromText (const juce::String& text, double base, double growth, double hertzDivisor)
{
    // Drops units and signs, so "2.5 s" leaves 2.5 and a typed minus has no effect.
    auto x = text.retainCharacters ("0123456789.").getDoubleValue();

    if (! std::isfinite (x))
        x = 0.0;

    // With a divisor of 1000, 2500 becomes 2.5, while 12 is left as it is.
    if (hertzDivisor > 0.0 && x >= 100.0)
        x /= hertzDivisor;

    // The floor keeps the logarithm finite when x is 0. With base 2 and growth 4, x = 4 gives 100
    // ln 2 / ln 4 = 50.
    const auto value = 100.0 * std::log (std::max (x, 0.000001) / base) / std::log (growth);
    return (float) juce::jlimit (0.0, 100.0, value);
}

int bitsFromText (const juce::String& text)
{
    if (text.containsIgnoreCase ("clean"))
        return 16;

    return text.getIntValue();
}

float mudFromText (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return 0.0f;

    // mudText writes 3 as "-3.0 dB", so the sign is dropped here; "3" and "-3" both give 3.
    return std::abs (leadingNumber (text, 0.0f));
}

float mixFromText (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return -30.0f;

    return leadingNumber (text, -30.0f);
}

} // namespace Plovis::valueTexts
