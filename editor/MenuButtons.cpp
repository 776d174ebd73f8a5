/*
 * Draws two small buttons and turns menu results into calls. Each one builds its menu afresh on a
 * press, so the tick shows the choice in force, and handleMenuResult() maps the picked id back to
 * a choice. FontButton applies the font itself and then reports through onChange, while FitButton
 * reaches its mode and the fitting only through callbacks, each of which may be unset.
 */
#include "editor/MenuButtons.h"

#include "editor/ControlLook.h"
#include "editor/DisplayFonts.h"

namespace PlovisUI
{
FontButton::FontButton() : juce::Component ("Font")
{
    setRepaintsOnMouseActivity (true);
}

juce::PopupMenu FontButton::makeMenu()
{
    const int current = getFontChoice();
    juce::PopupMenu menu;
    // Item ids start at 1 because PopupMenu reports 0 when it is dismissed; handleMenuResult()
    // takes the 1 off again.
    menu.addSectionHeader ("FONT");
    menu.addItem (1, "Terminal   an old green-screen terminal (VT323)", true, current == terminalFont);
    menu.addItem (2, "Digital   squared, sci-fi (Share Tech Mono)", true, current == digitalFont);
    return menu;
}

void FontButton::handleMenuResult (int result)
{
    if (result <= 0)
        return;

    // Choosing the current font changes and writes nothing.
    chooseDisplayFont (std::min (result - 1, (int) digitalFont));

    if (onChange != nullptr)
        onChange();
}

void FontButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    const auto bounds = getLocalBounds().toFloat();

    ControlLook::drawBox (g, bounds, Palette::surface, hovered ? Palette::dimText : ControlLook::rulePlus());

    // Drawn in the display font, so the label shows the typeface chosen.
    g.setColour (hovered ? Palette::text : Palette::lightText);
    g.setFont (getDisplayFont (15.0f));
    g.drawText ("Aa", bounds, juce::Justification::centred, false);
}

void FontButton::mouseDown (const juce::MouseEvent&)
{
    showMenuFor (*this, makeMenu());
}

//==============================================================================
FitButton::FitButton() : juce::Component ("Fit")
{
    setRepaintsOnMouseActivity (true);
}

bool FitButton::isOverArrow() const
{
    // The same boundary as in mouseDown(): on a button 60 px wide the arrow starts at x = 46, so
    // the highlighted part is the part that reacts.
    return isMouseOver() && getMouseXYRelative().x >= getWidth() - arrowWidth;
}

juce::PopupMenu FitButton::makeMenu() const
{
    // Without a getMode callback the first item is ticked.
    const int mode = getMode != nullptr ? getMode() : 0;
    juce::PopupMenu menu;
    menu.addSectionHeader ("FIT");
    menu.addItem (1, "To the bar   rests at the end, the words as you typed them", true, mode == 0);
    menu.addItem (2, "On the beat   each word starts on a beat", true, mode == 1);
    return menu;
}

void FitButton::handleMenuResult (int result)
{
    if (result <= 0)
        return;

    // Choosing a mode also fits at once.
    if (setMode != nullptr)
        setMode (result - 1);

    if (onFit != nullptr)
        onFit();

    repaint();
}

void FitButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver(), overArrow = isOverArrow();
    const int w = getWidth(), h = getHeight();
    const auto outline = hovered ? Palette::dimText : ControlLook::rulePlus();

    ControlLook::drawBox (g, getLocalBounds().toFloat(), Palette::surface, outline);

    // The divider keeps 3.5 px free at the top and bottom, so a height of 7 or less leaves nothing
    // to draw.
    if (h > 7)
    {
        g.setColour (outline);
        g.fillRect ((float) (w - arrowWidth), 3.5f, 1.0f, (float) h - 7.0f);
    }

    g.setColour (hovered && ! overArrow ? Palette::text : Palette::lightText);
    g.setFont (getDisplayFont (13.0f));
    g.drawText ("FIT", 0, 0, std::max (w - arrowWidth, 0), h, juce::Justification::centred, false);

    // 7 px from the right edge is the middle of the 14 px arrow part.
    const float cx = (float) w - 7.0f, cy = (float) h / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.0f, cy - 1.5f);
    chevron.lineTo (cx, cy + 1.5f);
    chevron.lineTo (cx + 3.0f, cy - 1.5f);
    g.setColour (overArrow ? Palette::text : Palette::lightText);
    g.strokePath (chevron, juce::PathStrokeType (1.2f));
}

void FitButton::mouseDown (const juce::MouseEvent& e)
{
    // The label fits straight away with the mode in force; only the arrow opens the menu.
    if (e.position.x < (float) (getWidth() - arrowWidth))
    {
        if (onFit != nullptr)
            onFit();
    }
    else
    {
        showMenuFor (*this, makeMenu());
    }
}

void FitButton::mouseMove (const juce::MouseEvent&)
{
    // The highlight follows the pointer between the label and the arrow.
    repaint();
}
} // namespace PlovisUI
