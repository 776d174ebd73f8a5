#include "editor/CellGlyph.h"

#include <algorithm>

namespace PlovisUI
{
void drawCharacterInCell (juce::Graphics& g, const juce::Font& font, juce::juce_wchar character, juce::Rectangle<float> cell)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, juce::String::charToString (character), 0.0f, 0.0f);
    const auto box = glyphs.getBoundingBox (0, -1, true);

    // A glyph may overhang its cell by a hair before it is made smaller.
    const float k = std::min (cell.getWidth() * 1.02f / std::max (box.getWidth(), 1.0f), 1.0f);

    glyphs.draw (g, juce::AffineTransform::scale (k).translated (
                        cell.getX() + (cell.getWidth() - k * box.getWidth()) * 0.5f - k * box.getX(),
                        cell.getY() + cell.getHeight() * 0.5f + k * (font.getAscent() - font.getDescent()) * 0.5f));
}
} // namespace PlovisUI
