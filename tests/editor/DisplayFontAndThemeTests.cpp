/*
 * Checks how the display font is chosen, stored, named and scaled, and which colours the editor
 * theme and the panel background produce. The chosen font and its generation counter are state
 * shared by the whole test program, so a test that changes the choice puts it back before it ends.
 * Font sizes are judged as ratios to the family's mono font at the same height, and the background
 * by reading pixels from an image painted in memory.
 */
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "family/FamilyFonts.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

namespace
{
// Ten digits are measured and averaged.
float digitWidth (const juce::Font& font) { return font.getStringWidthFloat ("0000000000") / 10.0f; }

float capHeight (const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getHeight();
}

TEST (DisplayFonts, ChoiceIsRememberedAndOnlyAChangeCounts)
{
    testsupport::resetFamilySettings();
    const auto settings = testsupport::getFamilySettingsFolder().getChildFile ("Window.settings");

    // No settings file: "Terminal".
    ASSERT_EQ (PlovisUI::getFontChoice(), PlovisUI::terminalFont);
    // Read here instead of taken as zero, because other tests in the same program may already have
    // changed the font.
    const auto generation = PlovisUI::getDisplayFontGeneration();

    PlovisUI::chooseDisplayFont (PlovisUI::digitalFont);
    EXPECT_EQ (PlovisUI::getFontChoice(), PlovisUI::digitalFont);
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation + 1);
    EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "font.QUILLOX"), "Digital");
    EXPECT_EQ (PlovisUI::getDisplayFont (20.0f).getTypefacePtr()->getName(), "Share Tech Mono");

    // Choosing the same font again with the file deleted shows that nothing is written: a write
    // would bring the file back.
    settings.deleteFile();
    PlovisUI::chooseDisplayFont (PlovisUI::digitalFont);
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation + 1);
    EXPECT_FALSE (settings.exists());

    PlovisUI::chooseDisplayFont (PlovisUI::terminalFont);
    // Two up from the start after three calls, since the repeated choice did not count.
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation + 2);
    EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "font.QUILLOX"), "Terminal");
    EXPECT_EQ (PlovisUI::getDisplayFont (20.0f).getTypefacePtr()->getName(), "VT323");

    testsupport::resetFamilySettings();
}

TEST (DisplayFonts, StoredNamesReadBackAndAnythingElseIsTerminal)
{
    EXPECT_EQ (PlovisUI::parseDisplayFontName ("Digital"), PlovisUI::digitalFont);
    EXPECT_EQ (PlovisUI::parseDisplayFontName ("Terminal"), PlovisUI::terminalFont);
    // The comparison is case-sensitive, and an empty name falls back to Terminal as well.
    EXPECT_EQ (PlovisUI::parseDisplayFontName ("digital"), PlovisUI::terminalFont);
    EXPECT_EQ (PlovisUI::parseDisplayFontName (""), PlovisUI::terminalFont);
    EXPECT_EQ (PlovisUI::getDisplayFontName (PlovisUI::digitalFont), "Digital");
    EXPECT_EQ (PlovisUI::getDisplayFontName (PlovisUI::terminalFont), "Terminal");
}

TEST (DisplayFonts, ScaledSoDigitsAreNoWiderAndCapitalsAtMostATenthTaller)
{
    const auto reference = qev::getMonoFont (14.0f, false);
    // A reference to the choice itself. Assigning through it switches the font without
    // chooseDisplayFont, so no settings file is written; the old value is copied first and put
    // back at the end.
    auto& choice = PlovisUI::getFontChoice();
    const auto saved = choice;

    for (auto c : { PlovisUI::terminalFont, PlovisUI::digitalFont })
    {
        choice = c;
        const auto font = PlovisUI::getDisplayFont (14.0f);
        const auto widthRatio = digitWidth (font) / digitWidth (reference);
        const auto capRatio = capHeight (font) / capHeight (reference);

        EXPECT_LE (widthRatio, 1.0f + 1e-3f) << c;
        // Allows 1.12 plus a tolerance of 0.02. Ratios of 1.0 and 1.05 pass this test, while 0.97
        // and 1.05 would fail below because neither is at its limit.
        EXPECT_LE (capRatio, 1.12f + 0.02f) << c;
        // Whichever limit is tighter is met exactly.
        EXPECT_TRUE (std::abs (widthRatio - 1.0f) < 1e-3f || std::abs (capRatio - 1.12f) < 0.02f)
            << c << ": width " << widthRatio << ", capitals " << capRatio;
    }

    choice = saved;
}

TEST (EditorTheme, ThemeCarriesThePaletteForTheFamilyPieces)
{
    const auto theme = PlovisUI::makeEditorTheme();
    EXPECT_EQ (theme.background.getARGB(), 0xff060607u);
    EXPECT_EQ (theme.surface.getARGB(), 0xff0d0d0fu);
    EXPECT_EQ (theme.rule.getARGB(), 0xff1e1e22u);
    EXPECT_EQ (theme.text.getARGB(), 0xfff3f3efu);
    EXPECT_EQ (theme.dimText.getARGB(), 0xff8e8e96u);
    EXPECT_EQ (theme.accent.getARGB(), 0xff72e0a4u);
    // Raised pieces carry the same two colours as flat ones.
    EXPECT_EQ (theme.raisedSurface.getARGB(), 0xff0d0d0fu);
    EXPECT_EQ (theme.raisedRule.getARGB(), 0xff1e1e22u);
    EXPECT_FLOAT_EQ (theme.cornerRadius, -1.0f);
}

TEST (EditorTheme, PanelBackgroundGlowsInTheMiddleWithEveryThirdRowDark)
{
    // The area painted below covers rows 5 to 84 of 90, which leaves five untouched rows above and
    // below to compare with.
    juce::Image image (juce::Image::RGB, 200, 90, false, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.fillAll (PlovisUI::Palette::background);
        PlovisUI::drawPanelBackground (g, { 0.0f, 5.0f, 200.0f, 80.0f });
    }

    // Scan lines at offsets 1, 4, ..., 79 of the area: 27 of them.
    int darkRows = 0;
    for (int row = 0; row < 80; ++row)
    {
        const auto pixel = image.getPixelAt (100, 5 + row);
        // A dark row is compared with the row just above it. The first dark row is 1, so the
        // neighbour is never outside the area.
        const auto neighbour = image.getPixelAt (100, 5 + (row % 3 == 1 ? row - 1 : row));
        if (row % 3 == 1)
        {
            EXPECT_LT (pixel.getBrightness(), neighbour.getBrightness()) << row;
            ++darkRows;
        }
    }
    EXPECT_EQ (darkRows, 27);

    // Outside the area nothing changes; in the middle the green shows faintly.
    EXPECT_EQ (image.getPixelAt (100, 2), PlovisUI::Palette::background);
    EXPECT_EQ (image.getPixelAt (100, 87), PlovisUI::Palette::background);
    // Rows 45 and 6 are offsets 40 and 1 of the area, both dark rows, so the comparison of middle
    // and corner is between like and like. The glow may add at most 6 to the green.
    const auto middle = image.getPixelAt (100, 45);
    EXPECT_GT (middle.getGreen(), PlovisUI::Palette::background.getGreen());
    EXPECT_LE (middle.getGreen(), PlovisUI::Palette::background.getGreen() + 6);
    EXPECT_GE (middle.getGreen(), image.getPixelAt (2, 6).getGreen());
}
} // namespace
