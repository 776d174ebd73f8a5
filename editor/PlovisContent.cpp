#include "editor/PlovisContent.h"

#include "core/PlovisProcessor.h"
#include "family/FamilyFonts.h"
#include "family/Wordmark.h"

PlovisContent::PlovisContent (PlovisProcessor& p) : processor (p)
{
    setOpaque (true);
    setSize (designWidth, designHeight);
}

PlovisContent::~PlovisContent() = default;

void PlovisContent::setSizePercent (int percent)
{
    if (percent == sizePercent)
        return;

    sizePercent = percent;
    repaint (getSizeButtonArea());
}

void PlovisContent::paint (juce::Graphics& g)
{
    g.fillAll (theme.background);
    paintHeading (g);
    paintSizeButton (g);
}

void PlovisContent::paintHeading (juce::Graphics& g) const
{
    const auto wordmark = getWordmarkArea();
    qev::family::drawWordmark (g, wordmark, theme.text);

    g.setColour (theme.rule.brighter (0.3f));
    g.fillRect (wordmark.getRight() + 14.0f, wordmark.getY(), 1.0f, wordmark.getHeight());

    const auto title = getTitleArea();
    g.setColour (theme.text);
    g.setFont (qev::getTitleFont (17.0f).withExtraKerningFactor (0.18f));
    g.drawText (processor.getName(), title, juce::Justification::centredLeft, false);

    g.setColour (theme.accent);
    g.setFont (qev::getFamilyFont (8.5f, 2).withExtraKerningFactor (0.22f));
    g.drawText (juce::String ("Type it. Play it.").toUpperCase(), title.withY (title.getY() + 20.0f).withHeight (12.0f),
                juce::Justification::centredLeft, false);
}

void PlovisContent::paintSizeButton (juce::Graphics& g) const
{
    const auto area = getSizeButtonArea().toFloat();
    const auto labelWidth = 32.0f;

    g.setColour (theme.text.withAlpha ((juce::uint8) 191));
    g.setFont (qev::getLabelFont (10.0f).withExtraKerningFactor (0.16f));
    g.drawText ("SIZE", area.withTrimmedLeft (10.0f).withWidth (labelWidth), juce::Justification::centredLeft, false);

    g.setColour (theme.dimText);
    g.setFont (qev::getMonoFont (10.0f, false));
    g.drawText (juce::String (sizePercent) + "%", area.withTrimmedLeft (10.0f + labelWidth),
                juce::Justification::centredLeft, false);
}
