/*
 * Runs a three-part strip: a press on either end asks the product to step by one, and a press in
 * the middle asks for its menu. Mouse events store the pointer's x, and zoneAt turns an x into a
 * zone for both the press and the highlight. timerCallback pulls the texts through the callbacks
 * into shownName and shownCategory, and paint reads those copies, so painting never calls into the
 * product.
 */
#include "family/PresetPill.h"

#include "family/FamilyFonts.h"

namespace qev::family
{
namespace
{
// Width at each end that counts as an arrow. The divider positions 34.5 and rw - 33.5 in paint are
// written out to match, so change them together.
constexpr float arrowWidth = 34.0f;
} // namespace

// Only the sign of direction counts. The sideways shapes are 3.5 wide and 8 tall, the downward one
// 7 wide and 3.5 tall.
void drawChevron (juce::Graphics& g, float x, float y, int direction, juce::Colour colour)
{
    juce::Path path;

    if (direction < 0)
    {
        path.startNewSubPath (x + 1.75f, y - 4.0f);
        path.lineTo (x - 1.75f, y);
        path.lineTo (x + 1.75f, y + 4.0f);
    }
    else if (direction > 0)
    {
        path.startNewSubPath (x - 1.75f, y - 4.0f);
        path.lineTo (x + 1.75f, y);
        path.lineTo (x - 1.75f, y + 4.0f);
    }
    else
    {
        path.startNewSubPath (x - 3.5f, y - 1.5f);
        path.lineTo (x, y + 2.0f);
        path.lineTo (x + 3.5f, y - 1.5f);
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

PresetPill::PresetPill (const Theme& themeToUse, PresetPillCallbacks callbacksToUse)
    : theme (&themeToUse),
      callbacks (std::move (callbacksToUse))
{
    // The hover highlight depends on where the pointer is, not only on whether it is here.
    setRepaintsOnMouseActivity (true);
}

PresetPill::Zone PresetPill::zoneAt (float x, float width) noexcept
{
    // The left end is tested first, so it wins where the ends overlap: at width 60, x = 30 is left
    // although it also lies beyond 26.
    if (x < arrowWidth)
        return Zone::left;

    if (x > width - arrowWidth)
        return Zone::right;

    return Zone::middle;
}

PresetPill::Zone PresetPill::getHoverZone() const noexcept
{
    return pointerX.has_value() ? zoneAt (*pointerX, (float) getWidth()) : Zone::none;
}

void PresetPill::trackPointer (const juce::MouseEvent& e)
{
    pointerX = e.position.x;
    repaint();
}

void PresetPill::mouseEnter (const juce::MouseEvent& e) { trackPointer (e); }
void PresetPill::mouseMove (const juce::MouseEvent& e)  { trackPointer (e); }
void PresetPill::mouseDrag (const juce::MouseEvent& e)  { trackPointer (e); }

void PresetPill::mouseExit (const juce::MouseEvent&)
{
    pointerX.reset();
    repaint();
}

void PresetPill::mouseDown (const juce::MouseEvent& e)
{
    pointerX = e.position.x;

    switch (zoneAt (e.position.x, (float) getWidth()))
    {
        case Zone::left:   if (callbacks.step != nullptr) callbacks.step (-1); break;
        case Zone::right:  if (callbacks.step != nullptr) callbacks.step (+1); break;
        case Zone::middle:
        case Zone::none:   if (callbacks.showMenu != nullptr) callbacks.showMenu (*this); break;
    }

    // A step shows at once rather than at the next poll.
    timerCallback();
}

void PresetPill::timerCallback()
{
    auto name = callbacks.name != nullptr ? callbacks.name() : juce::String();

    // The mark is part of the compared text, so a preset that becomes changed under the same name
    // still triggers a repaint.
    if (callbacks.isChanged != nullptr && callbacks.isChanged())
        name << " *";

    auto category = callbacks.category != nullptr ? callbacks.category() : juce::String();

    if (name == shownName && category == shownCategory)
        return;

    shownName = name;
    shownCategory = category;
    repaint();
}

juce::String PresetPill::getCategoryLabel() const
{
    return shownCategory.isEmpty() ? juce::String ("INIT") : shownCategory.toUpperCase();
}

void PresetPill::paint (juce::Graphics& g)
{
    const float rw = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const float rh = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const auto zone = getHoverZone();
    const float corner = theme->cornerRadius >= 0.0f ? theme->cornerRadius : rh / 2.0f;

    g.setColour (zone == Zone::middle ? theme->raisedRule : theme->raisedSurface);
    g.fillRoundedRectangle ({ 0.5f, 0.5f, rw, rh }, corner);

    g.setColour (theme->rule.brighter (0.2f));
    g.drawRoundedRectangle ({ 1.0f, 1.0f, juce::jmax (rw - 1.0f, 0.0f), juce::jmax (rh - 1.0f, 0.0f) }, corner, 1.0f);

    g.setColour (theme->rule.brighter (0.15f));
    const float dividerHeight = juce::jmax (rh - 18.0f, 0.0f);
    g.fillRect (juce::Rectangle<float> { 34.5f, 9.5f, 1.0f, dividerHeight });
    g.fillRect (juce::Rectangle<float> { rw - 33.5f, 9.5f, 1.0f, dividerHeight });

    const auto chevronColour = [this, zone] (Zone z) { return zone == z ? theme->text : theme->dimText; };
    const float chevronY = rh / 2.0f + 0.5f;
    // Leaves 50 free at each side; mt below gives up 18 more for the down chevron. At width 300,
    // rw is 299, mw 199 and mt 181, so the text ends at 231.5 at the latest and the chevron is
    // centred on 245.5.
    const float mw = juce::jmax (rw - 100.0f, 0.0f);
    drawChevron (g, 18.5f, chevronY, -1, chevronColour (Zone::left));
    drawChevron (g, rw - 17.5f, chevronY, +1, chevronColour (Zone::right));
    drawChevron (g, mw + 46.5f, chevronY, 0, chevronColour (Zone::middle));

    const float textLeft = 50.5f;
    const float mt = mw - juce::jmin (mw, 18.0f);

    const auto categoryFont = getFamilyFont (9.0f, 2).withExtraKerningFactor (0.16f);
    const auto nameFont = getFamilyFont (13.0f, 1);
    const auto category = getCategoryLabel();

    // The category takes its text plus a gap of 12, but at most half the room; the name gets the
    // rest, and the pair is centred as one block. With mt = 181, a category 30 wide and a name 60
    // wide, cw is 42, total 102 and x0 90.
    const float cw = juce::jmin (categoryFont.getStringWidthFloat (category) + 12.0f, mt / 2.0f);
    const float total = juce::jmin (cw + nameFont.getStringWidthFloat (shownName), mt);
    const float x0 = textLeft + (mt - total) / 2.0f;
    const float categoryWidth = juce::jmin (total, cw);

    g.setColour (theme->accent);
    g.setFont (categoryFont);
    g.drawText (category, juce::Rectangle<float> { x0, 0.5f, categoryWidth, rh }, juce::Justification::centredLeft, true);

    g.setColour (theme->text);
    g.setFont (nameFont);
    g.drawText (shownName, juce::Rectangle<float> { x0 + categoryWidth, 0.5f, total - categoryWidth, rh },
                juce::Justification::centredLeft, true);
}
} // namespace qev::family
