/*
 * Draws the wordmark, rule and titles directly and places the preset pill and the "i" button as
 * child components over them. The positions are computed from the current size, and the left-hand
 * items shrink to nothing rather than run past a narrow header. The pill is kept current by a
 * timer started here, and a click on the "i" is forwarded to the product's callback.
 */
#include "family/Header.h"

#include "family/FamilyFonts.h"
#include "family/InfoStrip.h"
#include "family/Wordmark.h"

namespace qev::family
{
InfoButton::InfoButton (const Theme& themeToUse) : juce::Button ("About"), theme (&themeToUse) {}

void InfoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    // The pressed look is tested first because a pressed button is normally highlighted as well.
    if (down)
        g.setColour (theme->raisedSurface.darker (0.2f));
    else
        g.setColour (highlighted ? theme->raisedRule : theme->raisedSurface);

    g.fillEllipse (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f));

    g.setColour (highlighted ? theme->accent.withAlpha ((juce::uint8) 153) : theme->rule.brighter (0.3f));
    // The extra half unit centres the one-unit line between 2 and 3, so its outer edge meets the
    // edge of the fill.
    g.drawEllipse (2.5f, 2.5f, juce::jmax (w - 5.0f, 0.0f), juce::jmax (h - 5.0f, 0.0f), 1.0f);

    g.setColour (highlighted ? theme->accent : theme->text.withAlpha ((juce::uint8) 217));
    g.setFont (getFamilyFont (12.5f, 3));
    g.drawText ("i", juce::Rectangle<float> { 2.0f, 2.0f, w - 4.0f, h - 4.0f }, juce::Justification::centred, false);
}

Header::Header (const Theme& themeToUse, juce::String titleText, juce::String taglineText, PresetPillCallbacks callbacks)
    : theme (&themeToUse),
      title (std::move (titleText)),
      tagline (std::move (taglineText)),
      pill (themeToUse, std::move (callbacks)),
      infoButton (themeToUse)
{
    // The first paint already shows the preset.
    pill.timerCallback();
    // After the direct call above, the pill refreshes about five times a second.
    pill.startTimer (200);

    InfoStrip::setHelpText (pill, "Presets",
                            "Ready-made settings. Click for the list; the arrows step through. "
                            "A * means you've changed something since it loaded.");
    InfoStrip::setHelpText (infoButton, "About", "Shows the product's name, version, credits and where to leave a review.");

    addAndMakeVisible (pill);
    addAndMakeVisible (infoButton);

    // onAbout is read when the click comes, so it may be set or replaced later; while it is empty
    // a click does nothing.
    infoButton.onClick = [this]
    {
        if (onAbout != nullptr)
            onAbout();
    };
}

void Header::resized()
{
    const int w = getWidth(), h = getHeight();
    // The pill is centred on the whole header, not on the space beside the title. At width 1200 it
    // spans 400 to 800, while the title's text box ends at about 386.
    pill.setBounds ((w - 400) / 2, (h - 34) / 2, 400, 34);
    infoButton.setBounds (w - 30, (h - 30) / 2, 30, 30);
}

float Header::titleColumnX (float width) noexcept
{
    auto remaining = width;
    const auto take = [&remaining] (float wanted)
    {
        const auto taken = juce::jmin (wanted, remaining);
        remaining -= taken;
        return taken;
    };

    // Each piece takes what is left, so the sum is the smaller of the width and about 145.9. At
    // width 120 the wordmark takes 115.9, the first gap the remaining 4.1 and the others nothing.
    // The calls may run in any order without changing the sum.
    return take (wordmarkWidth) + take (14.0f) + take (1.0f) + take (15.0f);
}

void Header::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    const float boxWidth = juce::jmin (wordmarkWidth, w);
    const float boxTop = (h - 26.0f) / 2.0f;
    drawWordmark (g, { 0.0f, boxTop, boxWidth, 26.0f }, theme->text);

    // The wordmark, the gap of 14 and the rule of 1 repeat the first three pieces of
    // titleColumnX(), so a change to one must be made in both.
    const float ruleX = boxWidth + juce::jmin (14.0f, w - boxWidth);
    g.setColour (theme->rule.brighter (0.3f));
    g.fillRect (juce::Rectangle<float> { ruleX, boxTop, juce::jmin (1.0f, w - ruleX), 26.0f });

    const float x = titleColumnX (w);
    // The title (20) and tagline (12) form one block of 32, centred vertically: at height 56 they
    // start at 12 and 32.
    const float y = (h - 32.0f) / 2.0f;

    g.setColour (theme->text);
    g.setFont (getTitleFont (17.0f).withExtraKerningFactor (0.18f));
    g.drawText (title, juce::Rectangle<float> { x, y, 240.0f, 20.0f }, juce::Justification::centredLeft, false);

    g.setColour (theme->accent);
    g.setFont (getFamilyFont (8.5f, 2).withExtraKerningFactor (0.22f));
    g.drawText (tagline.toUpperCase(), juce::Rectangle<float> { x, y + 20.0f, 240.0f, 12.0f },
                juce::Justification::centredLeft, false);
}
} // namespace qev::family
