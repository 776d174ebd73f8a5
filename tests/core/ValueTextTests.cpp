/*
 * Checks the words a parameter shows and the words it accepts, through the processor's real
 * parameters. The fixture's helpers convert between plain values, such as 120 bpm, and the 0 to 1
 * scale the parameters use, so the tables can be written in plain units. One direction goes from
 * plain value to text, the other from text to plain value. The last two tests look at the reader's
 * raw 0 to 1 result instead, before the range can clamp or snap it.
 */
#include "core/PlovisProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct TextCase
{
    const char* id;
    float plainValue;
    const char* text;
};

// The multiplication sign as UTF-8 bytes. It has to pass through utf8(), because juce::String's
// plain constructor expects ASCII.
const char* times = "\xc3\x97";

juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }

struct ReaderCase
{
    const char* id;
    const char* text;
    float plainValue; // after the framework's clamp and snap
};
} // namespace

class ValueTexts : public ::testing::Test
{
protected:
    // The id must be one the processor has: getParameter returns null for an unknown id, and the
    // result is dereferenced at once.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    juce::String textOf (const char* id, float plain)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (plain), 1024);
    }

    float plainFromText (const char* id, const juce::String& text)
    {
        auto& p = parameter (id);
        // This conversion also clamps and snaps, so "99" typed for echo comes out as 85.
        return p.convertFrom0to1 (p.getValueForText (text));
    }

    PlovisProcessor processor;
};

TEST_F (ValueTexts, ValueToTextRules)
{
    // Several rows sit on either side of a special word: -30 on a mix level is "off" but -29.9 is
    // still a number, and 16 bits is "clean" but 15 is not. eqMud holds a positive amount and
    // shows it as a cut.
    const TextCase cases[] = {
        { "spread", 0, "off" }, { "spread", 1, "1" }, { "velocity", 37, "37" }, { "echo", 85, "85" },
        { "width", 0, "0" }, { "width", 70, "70" }, { "robotLevel", 80, "80" },
        { "tempo", 120, "120 bpm" }, { "tempo", 60, "60 bpm" },
        { "xor", 0, "off" }, { "xor", 255, "255" }, { "rotate", 3, "3" },
        { "bits", 16, "clean" }, { "bits", 15, "15 bit" }, { "bits", 8, "8 bit" },
        { "tone", 0, "0.3k" }, { "tone", 80, "7.9k" }, { "tone", 100, "18.0k" },
        { "size", 0, "0.6 s" }, { "size", 60, "6.3 s" }, { "size", 100, "30.0 s" },
        { "output", 0, "0.0 dB" }, { "output", -3.5f, "-3.5 dB" }, { "output", 6, "6.0 dB" },
        { "eqLow", 0, "off" }, { "eqLow", 3, "+3.0 dB" }, { "eqAir", -6.5f, "-6.5 dB" },
        { "eqMud", 0, "off" }, { "eqMud", 4, "-4.0 dB" },
        { "mixLetters", -30, "off" }, { "mixNumbers", -29.9f, "-29.9 dB" }, { "mixSymbols", 0, "0 dB" },
        { "mixLetters", 6, "+6.0 dB" }, { "mixLetters", 2.5f, "+2.5 dB" }, { "mixLetters", -12, "-12.0 dB" },
        { "voice", 5, "Felt piano" }, { "step", 2, "1/16" }, { "hold", 1, "On" }, { "hold", 0, "Off" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textOf (c.id, c.plainValue), c.text) << c.id << " at " << c.plainValue;

    // The factor is 0.25 × 16^(decay / 100), so the knob's middle gives 0.25 × 4 = 1.00.
    EXPECT_EQ (textOf ("decay", 0), utf8 (times) + "0.25");
    EXPECT_EQ (textOf ("decay", 50), utf8 (times) + "1.00");
    EXPECT_EQ (textOf ("decay", 100), utf8 (times) + "4.00");
}

TEST_F (ValueTexts, TextToValueReaders)
{
    // eqMud takes "-4 dB" and "4" alike, and an unknown voice name falls back to choice 0.
    const ReaderCase cases[] = {
        { "bits", "Clean", 16 }, { "bits", "12 bit", 12 }, { "bits", "  7", 7 },
        { "decay", "4", 100 }, { "decay", "0", 0 },
        { "tone", "7900", 80 }, { "tone", "7.9k", 80 },
        { "size", "6.3 s", 60 },
        { "eqMud", "-4 dB", 4 }, { "eqMud", "4", 4 }, { "eqMud", " OFF ", 0 },
        { "mixLetters", "  OFF  ", -30 }, { "mixLetters", "+2.5 dB", 2.5f }, { "mixLetters", "-12", -12 },
        { "tempo", "90bpm", 90 }, { "tempo", "+100", 100 }, { "tempo", "nothing", 60 },
        { "echo", "99", 85 }, { "output", "-3.5 dB", -3.5f },
        { "voice", "Harp", 7 }, { "voice", "Kazoo", 0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (plainFromText (c.id, c.text), c.plainValue, 1e-4) << c.id << " from '" << c.text << "'";

    EXPECT_NEAR (plainFromText ("decay", utf8 (times) + "1.00"), 50.0f, 1e-4);
}

TEST_F (ValueTexts, ToneReaderAcceptsHertzAndKilohertzBeforeSnapping)
{
    // The reader yields about 79.9 for both; the range's step then snaps it to 80.
    const juce::AudioProcessorParameter& tone = parameter ("tone");
    // Scaled by 100 to compare in knob units, as tone runs from 0 to 100.
    EXPECT_NEAR (tone.getValueForText ("7900") * 100.0f, 79.9f, 0.1f);
    EXPECT_NEAR (tone.getValueForText ("7.9k") * 100.0f, 79.9f, 0.1f);
}

TEST_F (ValueTexts, TypedNonNumbersNeverReachAParameter)
{
    // "1e999" looks like an ordinary number but is too large for a double, so it would overflow to
    // infinity.
    for (auto* id : { "tempo", "spread", "output", "eqLow", "eqMud", "mixLetters", "decay", "tone", "size" })
        for (auto* text : { "nan", "NaN dB", "inf", "-inf", "1e999" })
        {
            auto& p = parameter (id);
            // Tested before convertFrom0to1, whose clamp could hide a result outside 0 to 1.
            const float normalised = p.getValueForText (text);
            EXPECT_TRUE (std::isfinite (normalised)) << id << " from '" << text << "'";
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }
}
