/*
 * Draws one parameter as a dial or, for an on/off parameter, as a box, and turns mouse input into
 * changes through ParameterControl. The constructor picks the form once, from the parameter's
 * type, and painting and mouse handlers branch on switchKind. Sizes come from a chain: title band,
 * dial height, then centre and radius, so the layout follows the component's bounds without stored
 * state. A dial drag runs from beginDrag() through dragTo() to endDrag(), measured against
 * valueAtPress.
 */
#include "editor/Knob.h"

#include "core/SnappedBool.h"
#include "editor/ControlLook.h"
#include "editor/DisplayFonts.h"
#include "editor/ParamRow.h"

#include <cmath>

namespace PlovisUI
{
namespace
{
    // Angle 0 points straight up and grows clockwise, as in Path::addCentredArc(); the cosine is
    // subtracted because y grows downwards.
    juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
    {
        juce::Path arc;
        // The ends are put in order because a bipolar value below zero has its angle to the left
        // of the starting angle.
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, std::min (from, to), std::max (from, to), true);
        g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
} // namespace

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& titleText,
            const juce::String& helpText, juce::Colour accent)
    : ParameterControl (state, id, titleText, helpText),
      accentColour (accent),
      switchKind (dynamic_cast<qev::SnappedBool*> (parameter) != nullptr)
{
}

void Knob::setAccented (bool shouldBeAccented)
{
    // Repaints only on a real change. Writing to the public accented field directly doesn't
    // repaint.
    if (accented != shouldBeAccented)
    {
        accented = shouldBeAccented;
        repaint();
    }
}

//==============================================================================
int Knob::getDialHeight() const noexcept
{
    // What is left between the title band with its gap and the 17 px kept for the value text. A
    // height of 100 leaves 100 - 14 - 3 - 17 = 66; a height of 30 gives -4, which getDialRadius()
    // turns into 0.
    const int band = getTitleBand();
    const int gap = std::min (getHeight() - band, 3);
    return getHeight() - band - gap - 17;
}

juce::Point<float> Knob::getDialCentre() const noexcept
{
    const int band = getTitleBand();
    const int gap = std::min (getHeight() - band, 3);
    return { (float) (getWidth() / 2), (float) (band + gap + getDialHeight() / 2) };
}

float Knob::getDialRadius() const noexcept
{
    const int dial = getDialHeight();
    // Limited by the smaller of width and height, less 3 px for the stroke and marks around it. A
    // knob 72 px wide with a dial height of 66 gets 62 / 2 - 3 = 28.
    return dial > 0 ? std::max ((float) std::min (getWidth() - 10, dial) * 0.5f - 3.0f, 0.0f) : 0.0f;
}

float Knob::getTitleFontSize() const
{
    float s = getHeight() > 90 ? 10.5f : 9.5f;

    // Measured at s + 1, the size that is returned. The loop stops at s = 8 even if the title is
    // still too wide, and drawFittedText() may then squeeze it to 0.9 of its width.
    while (s > 8.0f && measureGlyphWidth (ControlLook::kernedFont (s + 1.0f, 0.08f), title) > getWidth() - 4)
        s -= 0.5f;

    return s + 1.0f;
}

//==============================================================================
void Knob::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOverOrDragging();
    const int w = getWidth(), h = getHeight();

    g.setColour (hovered ? (accented ? Palette::text : Palette::lightText)
                         : (accented ? Palette::lightText : Palette::dimText));
    g.setFont (ControlLook::kernedFont (getTitleFontSize(), 0.08f));
    g.drawFittedText (title, 0, 0, w, getTitleBand(), juce::Justification::centredBottom, 1, 0.9f);

    if (switchKind)
    {
        const auto centre = getDialCentre();
        ControlLook::drawOnOffBox (g, juce::Rectangle<float> (46.0f, 22.0f).withCentre (centre), getNormalisedValue() > 0.5f,
                                   hovered ? Palette::dimText : Palette::rule);
        return;
    }

    paintDial (g, hovered);

    g.setColour (dimmed ? Palette::dimText : (hovered ? Palette::text : Palette::lightText));
    g.setFont (getDisplayFont (getValueFontSize()));
    g.drawText (getValueText(), -8, h - 16, w + 16, 16, juce::Justification::centredTop, false);
}

void Knob::paintDial (juce::Graphics& g, bool hovered)
{
    const auto centre = getDialCentre();
    const float radius = getDialRadius();

    if (radius <= 0.0f || parameter == nullptr)
        return;

    const float v = getNormalisedValue();
    const auto arcColour = dimmed ? Palette::dimText : (accented ? accentColour : Palette::lightText);

    g.setColour (Palette::rule);
    strokeArc (g, centre, radius, angleOf (0.0f), angleOf (1.0f), 3.0f);

    // The arc's origin as a normalised value. On a linear range of -12 to 12 plain 0 is 0.5, so a
    // bipolar arc starts straight up.
    const float zero = bipolar ? parameter->convertTo0to1 (0.0f) : 0.0f;
    // Below this difference the arc is left out, as its rounded ends would still show as a dot.
    if (std::abs (v - zero) > 0.002f)
    {
        // A wide, faint stroke goes under the narrow one as a glow.
        g.setColour (arcColour.withAlpha ((juce::uint8) 0x24));
        strokeArc (g, centre, radius, angleOf (zero), angleOf (v), 9.0f);
        g.setColour (arcColour.withAlpha (hovered ? 1.0f : 0.85f));
        strokeArc (g, centre, radius, angleOf (zero), angleOf (v), 3.0f);
    }

    paintTicks (g, centre, radius);

    const float body = radius * 0.68f;
    const auto disc = juce::Rectangle<float> (body * 2.0f, body * 2.0f).withCentre (centre);
    g.setColour (Palette::surface);
    g.fillEllipse (disc);
    g.setColour (hovered ? Palette::dimText : Palette::rule.brighter (0.25f));
    g.drawEllipse (disc, 1.0f);

    g.setColour (dimmed ? Palette::dimText : Palette::text);
    g.drawLine ({ onCircle (centre, body * 0.3f, angleOf (v)), onCircle (centre, body - 2.0f, angleOf (v)) }, 2.2f);
}

void Knob::paintTicks (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // Only small integer ranges get a mark per value.
    auto* integer = dynamic_cast<juce::AudioParameterInt*> (parameter);
    if (integer == nullptr)
        return;

    // The length is the last value minus the first, so a range of 1 to 8 has a span of 7 and gets
    // 8 marks. The lower limit also keeps the division by span below from being by zero.
    const int span = integer->getRange().getLength();
    if (span < 1 || span > 15)
        return;

    const int current = integer->get() - integer->getRange().getStart();

    for (int i = 0; i <= span; ++i)
    {
        const bool isCurrent = i == current;
        // The same sweep as angleOf() with i / span, so the current mark lines up with the
        // pointer.
        const float angle = (float) i * 4.712389f / (float) span - 2.3561945f;
        g.setColour (isCurrent && ! dimmed ? Palette::text : Palette::dimText);
        g.drawLine ({ onCircle (centre, radius + 3.5f, angle), onCircle (centre, radius + (isCurrent ? 6.5f : 5.5f), angle) },
                    isCurrent ? 1.6f : 1.2f);
    }
}

//==============================================================================
void Knob::mouseDown (const juce::MouseEvent&)
{
    if (switchKind)
    {
        // A switch flips on the press as one whole gesture and never begins a drag, so mouseDrag()
        // returns early for it.
        setNormalisedAsCompleteGesture (getNormalisedValue() > 0.5f ? 0.0f : 1.0f);
        return;
    }

    valueAtPress = getNormalisedValue();
    beginDrag();
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isDragging())
        return;

    // Measured from the press, so Shift changes the scale of the whole drag.
    const float pixelsForRange = e.mods.isShiftDown() ? 1000.0f : 200.0f;
    const float moved = std::round (e.position.y - e.mouseDownPosition.y);
    // Up is negative y, so subtracting raises the value. From 0.4, 50 px up gives 0.4 + 50 / 200 =
    // 0.65, or 0.45 with Shift held.
    dragTo (valueAtPress - moved / pixelsForRange);
}

void Knob::mouseUp (const juce::MouseEvent&)
{
    // Also reached after a press on a switch, where beginDrag() was not called.
    endDrag();
}

void Knob::mouseDoubleClick (const juce::MouseEvent&)
{
    // Each press of a double-click has already flipped a switch, so a reset is only for dials.
    if (! switchKind)
        resetToDefault();
}

void Knob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! switchKind)
        nudgeByWheel (wheel);
}
} // namespace PlovisUI
