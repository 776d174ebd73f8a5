#pragma once

#include <juce_graphics/juce_graphics.h>

namespace PlovisUI
{
/*  One character in one cell of a character grid, as the field and the printout show
    it: centred, and scaled down to the cell's width when the font draws it wider
    (ideographs, symbols from a face of the machine), so that every character shows
    whole in its cell. Message thread.
*/

/** Draws the character in the context's colour, its line centred in the cell. */
void drawCharacterInCell (juce::Graphics& g, const juce::Font& font, juce::juce_wchar character, juce::Rectangle<float> cell);
} // namespace PlovisUI
