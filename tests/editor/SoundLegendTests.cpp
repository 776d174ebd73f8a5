/*
 * Checks which characters of the text the sound legend lists beside each kind of sound, when it
 * works its rows out again, and how it paints them. The first tests call the static row builder
 * with a text, flip, shift and voice, so they need no processor. The fixture tests hold a legend
 * on a real processor: they change the text or a parameter, call rebuildRows() and read the rows,
 * or paint into an image and look for ink.
 */
#include "core/PlovisProcessor.h"
#include "editor/EditorTheme.h"
#include "editor/SoundLegend.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using PlovisUI::SoundLegend;

// The rows as "name" -> characters, with "-" for an empty list, in the order shown.
std::vector<std::pair<juce::String, juce::String>> shown (const std::vector<PlovisUI::LegendRow>& rows)
{
    std::vector<std::pair<juce::String, juce::String>> result;
    for (const auto& row : rows)
        result.emplace_back (row.name, row.characters.isEmpty() ? juce::String ("-") : row.characters);
    return result;
}

using Rows = std::vector<std::pair<juce::String, juce::String>>;

// Rows are compared as an ordered list, so a right row in the wrong place fails too.
TEST (SoundLegend, ShowsTheCharactersOfEachKindAfterFlipAndShift)
{
    const juce::String text = "Hello, World 42!";

    struct Case
    {
        int flip, shift, voice;
        Rows expected;
    };

    // The expected rows fit a character code cut into eight ranges of 32, one per row. With no
    // flip or shift, ',' (0x2c) falls in the second range, tick, and 'H' (0x48) in the third,
    // blip. Flipping with 0x20 turns 'H' into 0x68, the fourth range, beep. A shift of 1 doubles
    // 'H' to 0x90, the fifth, chirp. Voice 7 has six rows of its own, and one of them takes all
    // the letters.
    for (const auto& c : {
             Case { 0, 0, 0, { { "warble", "-" }, { "tick", ",42!" }, { "blip", "HW" }, { "beep", "elord" },
                               { "chirp", "-" }, { "fall", "-" }, { "static", "-" }, { "rise", "-" } } },
             Case { 0, 0, 7, { { "harp", "HeloWrd" }, { "tick", ",42!" }, { "static", "-" }, { "chirp", "-" },
                               { "fall", "-" }, { "rise", "-" } } },
             Case { 0x20, 0, 0, { { "warble", ",42!" }, { "tick", "-" }, { "blip", "elord" }, { "beep", "HW" },
                                  { "chirp", "-" }, { "fall", "-" }, { "static", "-" }, { "rise", "-" } } },
             Case { 0, 1, 0, { { "warble", "-" }, { "tick", "-" }, { "blip", ",!" }, { "beep", "42" },
                               { "chirp", "H" }, { "fall", "W" }, { "static", "elod" }, { "rise", "r" } } } })
    {
        SCOPED_TRACE (juce::String (c.flip) + " " + juce::String (c.shift) + " " + juce::String (c.voice));
        EXPECT_EQ (shown (SoundLegend::buildRows (text, c.flip, c.shift, c.voice)), c.expected);
    }
}

TEST (SoundLegend, ListsEachCharacterOnceAndAtMostEightPerKind)
{
    // Sixteen different letters fall on one kind, and the first eight in text order are kept.
    const auto rows = SoundLegend::buildRows ("abcdefghijklmnop", 0, 0, 0);
    EXPECT_EQ (rows[3].name, "beep");
    EXPECT_EQ (rows[3].characters, "abcdefgh");

    const auto repeated = SoundLegend::buildRows ("aa b\tb\nc", 0, 0, 0);
    EXPECT_EQ (repeated[3].characters, "abc");
}

TEST (SoundLegend, NeverListsTheFieldsSilentBlanks)
{
    // No-break, thin, ideographic and zero-width no-break spaces are blanks on the field,
    // whatever the platform's locale says about them.
    const juce::String text = juce::String (juce::CharPointer_UTF8 (u8"a\u00a0b\u2009c\u3000d\ufeffe\u202f\u2007"));

    juce::String listed;
    for (auto voice : { 0, 3 })
        for (const auto& row : SoundLegend::buildRows (text, 0, 0, voice))
            listed += row.characters;

    for (auto c : listed)
        EXPECT_TRUE (c >= 'a' && c <= 'e') << "listed U+" << juce::String::toHexString ((int) c);
}

struct LegendFixture : ::testing::Test
{
    LegendFixture()
    {
        processor.setText ("Hello, World 42!");
        legend.setBounds (0, 0, 256, 55);
        legend.rebuildRows();
    }

    // The legend is built on the processor, so the processor is declared first and destroyed last.
    PlovisProcessor processor;
    SoundLegend legend { processor };
};

TEST_F (LegendFixture, RebuildsOnlyWhenTheTextFlipShiftOrVoiceChange)
{
    // The address of the first row is compared, not the content: a needless rebuild would give
    // equal rows, but in new storage.
    const auto* before = legend.getRows().data();

    quilloxtest::setPlain (processor, "drive", 50.0f);
    legend.rebuildRows();
    EXPECT_EQ (legend.getRows().data(), before) << "other parameters leave the rows alone";

    quilloxtest::setPlain (processor, "xor", 32.0f);
    legend.rebuildRows();
    EXPECT_EQ (legend.getRows()[0].characters, ",42!");

    // The flip of 32 is still set, so 'z' (0x7a) becomes 0x5a and goes to blip, which leaves the
    // first row, warble, empty.
    processor.setText ("zz");
    legend.rebuildRows();
    EXPECT_EQ (legend.getRows()[0].characters, "");
}

TEST_F (LegendFixture, PaintsFourRowsPerColumnWithFaintDashesForEmptyKinds)
{
    juce::Image image (juce::Image::ARGB, 256, 55, true);
    {
        // The graphics context ends with this block, before the pixels are read.
        juce::Graphics g (image);
        g.fillAll (PlovisUI::Palette::background);
        legend.paintEntireComponent (g, true);
    }

    const auto hasInk = [&image] (juce::Rectangle<int> box, std::function<bool (juce::Colour)> isWanted)
    {
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (isWanted (image.getPixelAt (x, y)))
                    return true;
        return false;
    };
    const auto notBackground = [] (juce::Colour c) { return c != PlovisUI::Palette::background; };

    // rowH 13, names 54 wide, characters 62 wide from x 54 (and 182 in the second column).
    EXPECT_TRUE (hasInk ({ 0, 0, 54, 13 }, notBackground));    // warble
    EXPECT_TRUE (hasInk ({ 128, 0, 54, 13 }, notBackground));  // chirp, first of the second column
    EXPECT_TRUE (hasInk ({ 54, 13, 62, 13 }, notBackground));  // tick's characters

    // warble has no characters: its dash is drawn in the faint colour, never in the text colour.
    const auto bright = [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.4f; };
    // Both halves are needed: ink in the box proves that a dash was drawn, and no bright pixel
    // proves that it is not in the text colour.
    EXPECT_TRUE (hasInk ({ 54, 0, 62, 13 }, notBackground));
    EXPECT_FALSE (hasInk ({ 54, 0, 62, 13 }, bright));
    EXPECT_TRUE (hasInk ({ 54, 39, 62, 13 }, bright));  // beep: "elord" in the text colour
}
} // namespace
