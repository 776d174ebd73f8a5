/*
 * Draws three kinds of boxed button and handles their presses, all acting on mouse down rather
 * than on release. SwitchButton takes its state from a parameter and writes the opposite end of
 * the range back. StateSwitch draws a cached copy of an outside value, which refresh updates
 * through getState, so its owner has to call refresh for changes made elsewhere to appear.
 * PressButton holds no state and just runs onClick.
 */
#include "editor/SwitchButtons.h"

#include "editor/ControlLook.h"
#include "family/InfoStrip.h"

namespace PlovisUI
{
SwitchButton::SwitchButton (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& titleText,
                            const juce::String& helpText)
    : ParameterControl (state, id, titleText, helpText)
{
}

void SwitchButton::paint (juce::Graphics& g)
{
    ControlLook::drawSwitch (g, getLocalBounds().toFloat(), title, isOn(), isMouseOver());
}

void SwitchButton::mouseDown (const juce::MouseEvent&)
{
    setNormalisedAsCompleteGesture (isOn() ? 0.0f : 1.0f);
}

//==============================================================================
StateSwitch::StateSwitch (const juce::String& titleText, const juce::String& helpText)
    : juce::Component (titleText), title (titleText)
{
    if (helpText.isNotEmpty())
        qev::InfoStrip::setHelpText (*this, title, helpText);

    // paint depends on isMouseOver, so the pointer entering or leaving has to trigger a redraw.
    setRepaintsOnMouseActivity (true);
}

void StateSwitch::refresh()
{
    if (getState == nullptr)
        return;

    // Repainting only on a difference keeps frequent calls cheap.
    if (const bool state = getState(); state != shownState)
    {
        shownState = state;
        repaint();
    }
}

void StateSwitch::paint (juce::Graphics& g)
{
    ControlLook::drawSwitch (g, getLocalBounds().toFloat(), title, shownState, isMouseOver());
}

void StateSwitch::mouseDown (const juce::MouseEvent&)
{
    // The press asks for the opposite of what is drawn, not of a fresh getState reading. Without a
    // getter shownState stays false, so each press passes true.
    if (setState != nullptr)
        setState (! shownState);

    // Reading the value back shows what the setter really did; if it kept the old value, the
    // switch stays as it was.
    refresh();
}

//==============================================================================
PressButton::PressButton (const juce::String& titleText, const juce::String& helpText)
    : juce::Component (titleText), title (titleText)
{
    if (helpText.isNotEmpty())
        qev::InfoStrip::setHelpText (*this, title, helpText);

    setRepaintsOnMouseActivity (true);
}

void PressButton::paint (juce::Graphics& g)
{
    const bool pressed = isMouseButtonDown(), hovered = isMouseOver();
    const auto bounds = getLocalBounds().toFloat();

    if (quiet && ! hovered)
    {
        // Subdued: no outline until the pointer comes near.
        g.setColour (pressed ? Palette::text : Palette::surface);
        g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f));
    }
    else
    {
        ControlLook::drawBox (g, bounds, pressed ? Palette::text : Palette::surface,
                              hovered ? Palette::dimText : ControlLook::rulePlus());
    }

    // Pressed wins over hovered, and hovered over quiet. The pressed label takes the background
    // colour because the box is then filled with the text colour.
    g.setColour (pressed ? Palette::background : (hovered ? Palette::text : (quiet ? Palette::faint : Palette::lightText)));
    g.setFont (ControlLook::kernedFont (10.5f, 0.12f));
    g.drawText (title, bounds, juce::Justification::centred, false);
}

void PressButton::mouseDown (const juce::MouseEvent&)
{
    // The repaint is requested before the action, so no member is touched once onClick returns.
    repaint();

    if (onClick != nullptr)
        onClick();
}

// The action already ran on the press, so releasing elsewhere does not cancel it; this only
// redraws the box unpressed.
void PressButton::mouseUp (const juce::MouseEvent&)
{
    repaint();
}
} // namespace PlovisUI
