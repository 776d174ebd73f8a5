/*
 * Draws a centred card over a dimmed backdrop and turns mouse and key input into two callbacks,
 * one opening the link and one closing the panel. Card, link and small print bounds are computed
 * afresh from the component's size and the text on each call, so painting and hit testing work
 * from the same geometry. The hover flag is the only state the mouse handlers here change, and
 * paint reads it to colour and underline the link.
 */
#include "family/AboutPanel.h"

#include "family/FamilyFonts.h"
#include "family/Wordmark.h"

#include <cmath>

namespace qev::family
{
namespace
{
constexpr float margin = 28.0f;        // above and below the text column
constexpr float columnInset = 32.0f;   // left and right of it
// Sum of 56 for both margins, 100 for the blocks from the wordmark to the gap above the
// description, 28 for the small print and 22 for the foot. Changing a block height in paint or
// getSmallPrintBounds means changing this too.
constexpr float fixedBlocks = 206.0f;  // everything but the description
// Least height of the description block, and the space the card keeps when there is no
// description.
constexpr float reservedDescription = 110.0f;
constexpr float footBlock = 22.0f;     // the maker and link line under the small print

juce::Font descriptionFont() { return getFamilyFont (12.5f, 0); }
juce::Font linkFont()        { return getFamilyFont (11.0f, 2); }

// Hands out the column's height block by block; a block never takes more than is left.
struct ColumnCursor
{
    // y is the top of the next block and left the height below it; their sum stays at the column's
    // bottom.
    float y, left;

    float take (float wanted)
    {
        const auto taken = juce::jmin (wanted, left);
        y += taken;
        left -= taken;
        return taken;
    }
};
} // namespace

// Escape with Shift, Ctrl, Command or Alt held does not count.
bool isPlainEscape (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown());
}

// Only the theme's address is kept, so the theme must outlive the panel; the info is owned.
AboutPanel::AboutPanel (const Theme& themeToUse, AboutInfo infoToShow)
    : theme (&themeToUse),
      info (std::move (infoToShow))
{
    // Without keyboard focus the panel would not get the Escape key itself.
    setWantsKeyboardFocus (true);
}

// Wraps the text at the column's width and measures it. Text ending at 80 gives 98 with the gap
// below, raised to 110; text ending at 100 gives 118. An empty description gives 0, which
// getCardBounds replaces with the reserved height.
int AboutPanel::getDescriptionHeight() const
{
    if (info.description.isEmpty())
        return 0;

    const auto font = descriptionFont();
    juce::GlyphArrangement glyphs;

    // Laid out from the first line's baseline at one ascent, so the box holds the first line too.
    glyphs.addJustifiedText (font, info.description, 0.0f, font.getAscent(), cardWidth - 2.0f * columnInset,
                             juce::Justification::topLeft);

    const auto bottom = (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getBottom());
    return juce::jmax (bottom + 18, (int) reservedDescription);
}

// Without a description the card is 206 + 110 = 316 high. In a component smaller than the card the
// origin turns negative and the card is cut off evenly on both sides.
juce::Rectangle<float> AboutPanel::getCardBounds() const
{
    const float description = info.description.isEmpty() ? reservedDescription : (float) getDescriptionHeight();
    const float height = fixedBlocks + description;
    return { ((float) getWidth() - cardWidth) / 2.0f, ((float) getHeight() - height) / 2.0f, cardWidth, height };
}

// Sits in the column's bottom right corner, as wide as the measured text plus 4. The bounds exist
// even when there is no link, so callers check the URL first.
juce::Rectangle<float> AboutPanel::getReviewLinkBounds() const
{
    const auto card = getCardBounds();

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (linkFont(), linkText, 0.0f, 0.0f);
    const float width = glyphs.getBoundingBox (0, -1, true).getWidth() + 4.0f;

    const float right = card.getX() + columnInset + juce::jmax (card.getWidth() - 2.0f * columnInset, 0.0f);
    const float bottom = card.getY() + margin + juce::jmax (card.getHeight() - 2.0f * margin, 0.0f);
    return { right - width, bottom - 16.0f, width, 16.0f };
}

juce::Rectangle<float> AboutPanel::getSmallPrintBounds() const
{
    const auto card = getCardBounds();
    const float columnTop = card.getY() + margin;
    const float columnBottom = columnTop + juce::jmax (card.getHeight() - 2.0f * margin, 0.0f);

    // Wordmark, gap, name, version line and gap come first.
    ColumnCursor column { columnTop, columnBottom - columnTop };
    // These heights must match, in order, what paint takes from its own cursor.
    for (auto block : { 20.0f, 14.0f, 34.0f, 16.0f, 16.0f })
        column.take (block);

    if (info.description.isNotEmpty())
        column.take ((float) getDescriptionHeight());

    const float boxBottom = columnBottom - footBlock;
    // With a 110 high description the column is 260 high: the blocks above end at 210 and the foot
    // starts at 238, leaving exactly 28. With less room the box shrinks, down to 0, rather than
    // overlap the description.
    const float boxHeight = juce::jmin (28.0f, juce::jmax (boxBottom - column.y, 0.0f));
    return { card.getX() + columnInset, boxBottom - boxHeight,
             juce::jmax (card.getWidth() - 2.0f * columnInset, 0.0f), boxHeight };
}

bool AboutPanel::isOnLink (juce::Point<float> p) const
{
    return info.reviewUrl.isNotEmpty() && getReviewLinkBounds().contains (p);
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();

    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 140));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
    // The shadow shows 4 pixels at each side and 12 below; the card, filled next, covers the rest.
    g.fillRoundedRectangle (card.getX() - 4.0f, card.getY() + 4.0f, card.getWidth() + 8.0f, card.getHeight() + 8.0f, 20.0f);

    g.setGradientFill (juce::ColourGradient (theme->surface.brighter (0.12f), 0.0f, card.getY(),
                                             theme->surface.darker (0.1f), 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, 16.0f);

    g.setColour (theme->rule.brighter (0.2f));
    g.drawRoundedRectangle (card.reduced (0.5f), 16.0f, 1.0f);

    // A one pixel line along the top edge, transparent at both ends and strongest in the middle.
    juce::ColourGradient highlight (theme->accent.withAlpha (0.0f), card.getX() + 30.0f, 0.0f,
                                    theme->accent.withAlpha (0.0f), card.getRight() - 30.0f, 0.0f, false);
    highlight.addColour (0.5, theme->accent.withAlpha ((juce::uint8) 140));
    g.setGradientFill (highlight);
    g.fillRect (juce::Rectangle<float> { card.getX() + 30.0f, card.getY() + 0.5f, card.getWidth() - 60.0f, 1.0f });

    const float x0 = card.getX() + columnInset;
    const float u = juce::jmax (card.getWidth() - 2.0f * columnInset, 0.0f);
    ColumnCursor column { card.getY() + margin, juce::jmax (card.getHeight() - 2.0f * margin, 0.0f) };

    // y is copied before take moves the cursor on, so it holds the top of the block being drawn.
    auto y = column.y;
    drawWordmark (g, { x0, y, 84.0f, column.take (20.0f) }, theme->text);
    column.take (14.0f);

    y = column.y;
    g.setColour (theme->text);
    g.setFont (getTitleFont (26.0f).withExtraKerningFactor (0.14f));
    g.drawText (info.productName, juce::Rectangle<float> { x0, y, u, column.take (34.0f) }, juce::Justification::centredLeft, false);

    y = column.y;
    g.setColour (theme->accent);
    g.setFont (getFamilyFont (9.5f, 2).withExtraKerningFactor (0.2f));
    g.drawText (info.tagline.toUpperCase() + "     VERSION " + info.version,
                juce::Rectangle<float> { x0, y, u, column.take (16.0f) }, juce::Justification::centredLeft, false);
    column.take (16.0f);

    if (info.description.isNotEmpty())
    {
        y = column.y;
        const float height = column.take ((float) getDescriptionHeight());
        g.setColour (theme->text.withAlpha ((juce::uint8) 224));
        g.setFont (descriptionFont());
        // The minimum scale of 1 keeps the letters from being squeezed to fit.
        g.drawFittedText (info.description, juce::Rectangle<float> { x0, y, u, height }.toNearestInt(),
                          juce::Justification::topLeft, 40, 1.0f);
    }

    g.setColour (theme->dimText);
    g.setFont (getFamilyFont (11.0f, 0));
    // Takes all the remaining height but aligns to the bottom, so the line stays at the column's
    // foot whatever was drawn above.
    g.drawText (makerText, juce::Rectangle<float> { x0, column.y, u, column.left }, juce::Justification::bottomLeft, false);

    if (info.reviewUrl.isNotEmpty())
    {
        const auto link = getReviewLinkBounds();
        g.setColour (linkHovered ? theme->accent.brighter (0.25f) : theme->accent);
        g.setFont (linkFont());
        g.drawText (linkText, link, juce::Justification::centredRight, false);

        // The underline fills the last pixel row of the 16 high link box: 8 + 7 = 15 from its top.
        if (linkHovered)
            g.fillRect (juce::Rectangle<float> { link.getX() + 2.0f, link.getY() + link.getHeight() / 2.0f + 7.0f,
                                                 link.getWidth() - 2.0f, 1.0f });
    }

    if (info.smallPrint.isNotEmpty())
    {
        g.setColour (theme->dimText.withAlpha ((juce::uint8) 191));
        g.setFont (getFamilyFont (9.5f, 0));
        g.drawFittedText (info.smallPrint, getSmallPrintBounds().toNearestInt(), juce::Justification::bottomLeft, 2, 1.0f);
    }
}

void AboutPanel::mouseMove (const juce::MouseEvent& e)
{
    const bool hovered = isOnLink (e.position);

    // Cursor and repaint are needed only when the pointer crosses the link's edge, not on each
    // move.
    if (hovered == linkHovered)
        return;

    linkHovered = hovered;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    const auto link = getReviewLinkBounds();
    repaint (juce::Rectangle<float> { link.getX() - 2.0f, link.getY() - 10.0f, link.getWidth() + 4.0f, link.getHeight() + 20.0f }
                 .toNearestInt());
}

// Leaving the panel straight from the link brings no further mouseMove, so the highlight is
// cleared here.
void AboutPanel::mouseExit (const juce::MouseEvent&)
{
    if (! linkHovered)
        return;

    linkHovered = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void AboutPanel::mouseUp (const juce::MouseEvent& e)
{
    // Where the button was released decides, not where it was pressed.
    if (isOnLink (e.position))
    {
        if (openLink != nullptr)
            openLink (juce::URL (info.reviewUrl));
        // A release on the link ends here even when openLink is unset, so it never closes the
        // panel.
        return;
    }

    // Releases on the rest of the card do nothing; only the backdrop closes the panel.
    if (! getCardBounds().contains (e.position) && onClose != nullptr)
        onClose();
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves the key unconsumed, so other handlers can still use it; that includes
    // a plain Escape while onClose is unset.
    if (! isPlainEscape (key) || onClose == nullptr)
        return false;

    onClose();
    return true;
}
} // namespace qev::family
