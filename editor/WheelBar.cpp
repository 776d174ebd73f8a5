/*
 * Draws a level bar and turns mouse positions into values, while the value itself lives behind the
 * getValue and setValue callbacks. A press or drag writes through setValue and then reads back
 * through refresh, so the bar shows what the owner really holds.
 */
#include "editor/WheelBar.h"

#include "editor/ControlLook.h"

#include <cmath>

namespace PlovisUI
{
WheelBar::WheelBar() : juce::Component ("Mod Wheel")
{
    setRepaintsOnMouseActivity (true);
}

void WheelBar::refresh()
{
    if (getValue == nullptr)
        return;

    // Small moves are measured against the last drawn value, so a slow drift still adds up to a
    // repaint.
    if (const float value = getValue(); std::abs (value - shownValue) > 0.002f)
    {
        shownValue = value;
        repaint();
    }
}

void WheelBar::setFromMouse (juce::Point<float> position)
{
    // In a bar 106 pixels high, y = 53 gives 1 - 50 / 100 = 0.5. The floor of 1 avoids dividing by
    // zero in a tiny bar.
    const float v = juce::jlimit (0.0f, 1.0f, 1.0f - (position.y - 3.0f) / (float) std::max (getHeight() - 6, 1));

    if (setValue != nullptr)
        setValue (v);

    refresh();
}

void WheelBar::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    ControlLook::drawBox (g, bounds, Palette::surface, isMouseOverOrDragging() ? Palette::dimText : ControlLook::rulePlus());

    const float track = std::max (bounds.getHeight() - 7.0f, 0.0f);
    const float trackW = std::max (bounds.getWidth() - 7.0f, 0.0f);
    const float top = 3.5f + track * (1.0f - shownValue);

    g.setColour (barColour.withAlpha ((juce::uint8) 0x38));
    g.fillRect (3.5f, top, trackW, 3.5f + track - top);
    g.setColour (barColour);
    g.fillRect (3.5f, top - 1.0f, trackW, 2.0f);
}

void WheelBar::mouseDown (const juce::MouseEvent& e)
{
    setFromMouse (e.position);
}

void WheelBar::mouseDrag (const juce::MouseEvent& e)
{
    setFromMouse (e.position);
}

void WheelBar::mouseDoubleClick (const juce::MouseEvent&)
{
    // Back to rest; the bar shows it at the next refresh.
    if (setValue != nullptr)
        setValue (0.0f);
}
} // namespace PlovisUI
