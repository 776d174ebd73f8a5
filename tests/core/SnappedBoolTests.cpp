/*
 * Builds boolean parameters directly, with no processor, and checks that numbers and typed words
 * come out as exactly 0 or 1 and that values read back as words. Each test makes its own
 * parameter, so no state passes between them.
 */
#include "core/SnappedBool.h"

#include <gtest/gtest.h>

TEST (SnappedBool, SnapsAtOneHalf)
{
    qev::SnappedBool p ({ "hold", 1 }, "Hold", false);

    p.setValue (0.5f);
    EXPECT_TRUE (p.isOn());
    EXPECT_EQ (p.getValue(), 1.0f);

    // Set while the parameter is on, so the way back to off is covered too.
    p.setValue (0.4999f);
    EXPECT_FALSE (p.isOn());
    EXPECT_EQ (p.getValue(), 0.0f);
}

TEST (SnappedBool, ShowsAsASwitchToHosts)
{
    qev::SnappedBool on ({ "followTempo", 1 }, "Follow Song", true);
    EXPECT_EQ (on.getDefaultValue(), 1.0f);
    EXPECT_EQ (on.getNumSteps(), 2);
    EXPECT_TRUE (on.isDiscrete());
    EXPECT_TRUE (on.isBoolean());
    EXPECT_EQ (on.getText (0.7f, 10), "On");
    EXPECT_EQ (on.getText (0.2f, 10), "Off");
    EXPECT_EQ (on.getNormalisableRange().interval, 1.0f);
}

TEST (SnappedBool, ReadsTypedTexts)
{
    qev::SnappedBool p ({ "readOn", 1 }, "Read On", false);

    // Numbers other than zero count as on, even negative ones; case and outer spaces are ignored.
    for (auto* text : { "2", "-1", "  ON  ", "True", "yes" })
        EXPECT_EQ (p.getValueForText (text), 1.0f) << text;

    for (auto* text : { "0", "off", "no", "" })
        EXPECT_EQ (p.getValueForText (text), 0.0f) << text;
}

TEST (SnappedBool, UsesTheCreatorsTextFunctions)
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction ([] (bool on, int) { return on ? "Up" : "Down"; })
                          .withValueFromStringFunction ([] (const juce::String& t) { return t == "Up"; });
    qev::SnappedBool p ({ "x", 1 }, "X", false, attributes);

    EXPECT_EQ (p.getText (1.0f, 10), "Up");
    EXPECT_EQ (p.getText (0.0f, 10), "Down");
    EXPECT_EQ (p.getValueForText ("Up"), 1.0f);
    // The creator's reader replaces the built-in words, so "yes" no longer means on.
    EXPECT_EQ (p.getValueForText ("yes"), 0.0f);
}
