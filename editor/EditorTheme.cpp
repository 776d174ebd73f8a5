/*
 * Copies the palette into the family theme and paints the panel background, keeping no state
 * between calls.
 */
#include "editor/EditorTheme.h"

namespace PlovisUI
{
qev::family::Theme makeEditorTheme()
{
    qev::family::Theme theme;
    theme.background = Palette::background;
    theme.surface = Palette::surface;
    theme.rule = Palette::rule;
    theme.text = Palette::text;
    theme.dimText = Palette::dimText;
    theme.accent = Palette::accent;
    theme.raisedSurface = Palette::surface;
    theme.raisedRule = Palette::rule;
    theme.cornerRadius = -1.0f;
    return theme;
}

void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    // The outer point lies 0.4 of the height above the area, so the radial glow reaches zero at
    // 0.9 of the height from the centre: 90 units for an area 100 high.
    g.setGradientFill (juce::ColourGradient (Palette::accent.withAlpha ((juce::uint8) 11), centre,
                                             Palette::accent.withAlpha ((juce::uint8) 0),
                                             { centre.x, area.getY() - 0.4f * area.getHeight() },
                                             true));
    g.fillRect (area);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 41));

    // Drawn after the glow so that the lines darken it too.
    for (auto y = area.getY() + 1.0f; y < area.getBottom(); y += 3.0f)
        g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
}
} // namespace PlovisUI
