/*
 * Paints the boxed controls and holds the presenter through which menus are shown. The drawing
 * functions keep no state and leave their last colour and font set on the graphics context. The
 * presenter is a single shared object, so replacing it affects every later caller.
 */
#include "editor/ControlLook.h"

#include "editor/DisplayFonts.h"

namespace PlovisUI::ControlLook
{
juce::Font kernedFont (float height, float kerning)
{
    return getDisplayFont (height).withExtraKerningFactor (kerning);
}

void drawBox (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill, juce::Colour outline)
{
    // Only the size of the bounds is used, not their position. drawSwitch places its text by the
    // full bounds, so these should start at 0, 0 for box and label to coincide.
    const juce::Rectangle<float> box (0.5f, 0.5f, bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f);
    g.setColour (fill);
    g.fillRect (box);
    // A 1-pixel stroke centred on the half-pixel edge covers exactly the outer pixels.
    g.setColour (outline);
    // For a 60 x 20 control the box runs from 0.5 to 59.5 across, and expanding it restores 0 to
    // 60.
    g.drawRect (box.expanded (0.5f), 1.0f);
}

void drawOnOffBox (juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour offOutline)
{
    if (on)
    {
        g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x1f));
        g.fillRect (box);
    }

    g.setColour (on ? Palette::accent : offOutline);
    g.drawRect (box, 1.0f);

    g.setColour (on ? Palette::accent : Palette::lightText);
    g.setFont (kernedFont (10.5f, 0.12f));
    g.drawText (on ? "ON" : "OFF", box, juce::Justification::centred, false);
}

void drawSwitch (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title, bool on, bool hovered)
{
    // On is tested before hover, here and for the label, so hovering changes nothing on a switch
    // that is on.
    drawBox (g, bounds, on ? Palette::accent.withAlpha ((juce::uint8) 0x1f) : Palette::surface,
             on ? Palette::accent : (hovered ? Palette::dimText : rulePlus()));

    g.setColour (on ? Palette::accent : (hovered ? Palette::text : Palette::lightText));
    g.setFont (kernedFont (11.5f, 0.12f));
    g.drawText (title, bounds, juce::Justification::centred, false);
}
} // namespace PlovisUI::ControlLook

namespace PlovisUI
{
MenuPresenter& getMenuPresenter()
{
    static MenuPresenter presenter = [] (const juce::PopupMenu& shown, juce::Component& target, std::function<void (int)> onResult)
    {
        // Showing a menu is not a const operation, so it is done on a copy.
        auto menu = shown;
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), std::move (onResult));
    };
    return presenter;
}
} // namespace PlovisUI
