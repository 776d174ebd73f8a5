/*
 * Lays out the help strip beside a fixed-width size button and passes clicks on that button to the
 * editor. The button only displays the percentage it is given; it neither measures nor resizes the
 * window.
 */
#include "family/Footer.h"

#include "family/FamilyFonts.h"

namespace qev::family
{
Footer::SizeButton::SizeButton (const Theme& themeToUse) : juce::Button ("Size"), theme (&themeToUse) {}

void Footer::SizeButton::setPercent (int newPercent)
{
    if (newPercent == percent)
        return;

    percent = newPercent;
    repaint();
}

void Footer::SizeButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    if (highlighted || down)
    {
        g.setColour (theme->raisedRule);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    }

    // Ten units stay free at each side. At the usual width of 84 this leaves 64, split evenly
    // between the label and the percentage.
    const float contentWidth = juce::jmax (w - 20.0f, 0.0f);
    const float labelWidth = juce::jmin (32.0f, contentWidth);

    g.setColour (highlighted ? theme->text : theme->text.withAlpha ((juce::uint8) 191));
    g.setFont (getFamilyFont (10.0f, 2).withExtraKerningFactor (0.16f));
    g.drawText ("SIZE", juce::Rectangle<float> { 10.0f, 0.0f, labelWidth, h }, juce::Justification::centredLeft, false);

    g.setColour (theme->dimText);
    g.setFont (getMonoFont (10.0f, false));
    g.drawText (juce::String (percent) + "%", juce::Rectangle<float> { 10.0f + labelWidth, 0.0f, contentWidth - labelWidth, h },
                juce::Justification::centredLeft, false);
}

Footer::Footer (juce::Component& root, const Theme& themeToUse)
    : theme (&themeToUse),
      strip (root),
      sizeButton (themeToUse)
{
    // The strip's colours are set once here, while the size button reads the theme at each paint.
    // Help names use the strip's accent, so here they appear in the theme's text colour.
    strip.accent = theme->text;
    strip.text = theme->dimText;
    strip.rule = theme->rule;
    strip.glyph = theme->text;
    strip.repaint();
    addAndMakeVisible (strip);

    // onSizeClicked is looked up at click time, so the editor can set it after construction.
    sizeButton.onClick = [this]
    {
        if (onSizeClicked != nullptr)
            onSizeClicked (sizeButton);
    };
    InfoStrip::setHelpText (sizeButton, "Window Size", "Choose a size for the window. You can also drag its bottom-right corner.");
    addAndMakeVisible (sizeButton);
}

void Footer::resized()
{
    const int w = getWidth(), h = getHeight();
    // At width 600 the button starts at 516 and the strip is 506 wide. At width 60 the button is
    // centred on the column, from -12 to 72, and the strip gets no width.
    const int rightColumn = juce::jmin (w, 84);
    sizeButton.setBounds ((w - rightColumn) + (rightColumn - 84) / 2, (h - 24) / 2, 84, 24);

    const int c = w - rightColumn;
    strip.setBounds (0, 0, c - juce::jmin (c, 10), h);
}
} // namespace qev::family
