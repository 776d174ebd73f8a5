/*
 * Loads the two display typefaces, keeps the user's choice and scales the chosen face to sit well
 * beside the monospace font. The faces, the choice, the generation count and the scales are
 * function statics, set up on first use and shared by the whole process without locks. A change
 * has to go through chooseDisplayFont, since writing through getFontChoice neither raises the
 * generation nor saves the name.
 */
#include "editor/DisplayFonts.h"

#include "editor/DisplayTypeface.h"

#include "family/FamilyFonts.h"
#include "family/WindowSettings.h"

#include "BinaryData.h"

#include <array>

namespace PlovisUI
{
namespace
{
const juce::String fontKey { "font" };
const juce::String productName { "QUILLOX" };

/** An embedded font, completed with drawn and borrowed glyphs for what it lacks. */
juce::Typeface::Ptr loadDisplayTypeface (const void* data, size_t size)
{
    return new DisplayTypeface (qev::detail::loadTypefaceOrDefault (data, size), FontCoverage::fromFontData (data, size));
}

struct DisplayTypefaces
{
    juce::Typeface::Ptr terminal = loadDisplayTypeface (BinaryData::VT323Regular_ttf, BinaryData::VT323Regular_ttfSize);
    juce::Typeface::Ptr digital = loadDisplayTypeface (BinaryData::ShareTechMonoRegular_ttf, BinaryData::ShareTechMonoRegular_ttfSize);
};

const DisplayTypefaces& displayTypefaces()
{
    static const DisplayTypefaces loaded;
    return loaded;
}

int32_t& generation()
{
    static int32_t count = 0;
    return count;
}

struct GlyphMeasures
{
    float digitWidth = 0.0f;
    float capHeight = 0.0f;
};

GlyphMeasures measure (const juce::Font& font)
{
    juce::GlyphArrangement capital;
    capital.addLineOfText (font, "H", 0.0f, 0.0f);
    // Averages the digit width over ten zeros, and takes the capital height from the outline box
    // of "H".
    return { font.getStringWidthFloat ("0000000000") / 10.0f,
             capital.getBoundingBox (0, -1, true).getHeight() };
}

float computeDisplayScale (int32_t choice)
{
    const auto reference = measure (qev::getMonoFont (100.0f, false));
    const auto display = measure (getDisplayTypefaceFont (choice, 100.0f));
    // The smaller ratio wins, so both limits hold. With reference capitals 70 high and digits 60
    // wide against 60 and 40, the ratios are 78.4 / 60 = 1.31 and 60 / 40 = 1.5, giving 1.31. The
    // lower bound of 1 prevents a division by zero.
    return juce::jmin (reference.capHeight * 1.12f / juce::jmax (display.capHeight, 1.0f),
                       reference.digitWidth / juce::jmax (display.digitWidth, 1.0f));
}
} // namespace

juce::String getDisplayFontName (int32_t choice)
{
    return choice == digitalFont ? "Digital" : "Terminal";
}

int32_t parseDisplayFontName (const juce::String& name)
{
    // An empty or unknown name gives the terminal font.
    return name == "Digital" ? digitalFont : terminalFont;
}

int32_t& getFontChoice()
{
    static int32_t choice = parseDisplayFontName (qev::getWindowSetting (fontKey, productName, {}));
    return choice;
}

int32_t getDisplayFontGeneration()
{
    return generation();
}

void chooseDisplayFont (int32_t choice)
{
    // Limited before the comparison, so 5 counts as the digital font and does nothing if that is
    // already chosen.
    choice = juce::jlimit<int32_t> (terminalFont, digitalFont, choice);
    auto& current = getFontChoice();

    if (choice == current)
        return;

    current = choice;
    ++generation();
    qev::setWindowSetting (fontKey, productName, getDisplayFontName (choice));
}

juce::Font getDisplayTypefaceFont (int32_t choice, float height)
{
    const auto& faces = displayTypefaces();
    return qev::detail::makeFont (choice == digitalFont ? faces.digital : faces.terminal, height);
}

juce::Font getDisplayFont (float height)
{
    static std::array<float, 2> displayScale {};

    // Limited again because callers can write the choice directly, and it indexes the two-element
    // array below.
    const auto choice = juce::jlimit<int32_t> (terminalFont, digitalFont, getFontChoice());
    auto& scale = displayScale[(size_t) choice];

    // Zero marks a scale not yet computed. The computation measures the raw typeface font, so it
    // does not call back into this function.
    if (scale == 0.0f)
        scale = computeDisplayScale (choice);

    return getDisplayTypefaceFont (choice, scale * height);
}
} // namespace PlovisUI
