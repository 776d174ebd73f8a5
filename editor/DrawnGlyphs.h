#pragma once

#include <juce_graphics/juce_graphics.h>

namespace PlovisUI
{
/*  Glyph shapes the editor draws itself, in a typeface's units: x from 0 to the advance
    width, y from -ascent (top of the line) to descent (bottom), the baseline at 0.
*/

/** U+2580 to U+259F: the block elements (eighths, halves, quadrants and shades). */
bool isBlockElement (juce::juce_wchar character) noexcept;

/** The block element as the filled part of its cell that it names; shades as a fine
    pattern covering a quarter, a half or three quarters of the cell. */
juce::Path makeBlockElementGlyph (juce::juce_wchar character, float width, float ascent, float descent);

/** What stands for a character no face can draw: an outlined box with a cross, so that
    the character is seen to be there. */
juce::Path makeMissingGlyph (float width, float ascent);
} // namespace PlovisUI
