/*
 * Lays out, paints and handles the mouse for a one-line parameter row. The parameter's dynamic
 * type, looked up once in the constructor, picks the row's kind, and painting and input branch on
 * that kind. Areas are computed afresh from the current size for both painting and hit testing, so
 * the arrows drawn and the arrows clicked agree. Choices and switches change in one complete
 * gesture per action, while number rows open a drag on the press, feed it pointer positions and
 * close it on release.
 */
#include "editor/ParamRow.h"

#include "core/SnappedBool.h"
#include "editor/ControlLook.h"
#include "editor/DisplayFonts.h"

#include <algorithm>
#include <cmath>

namespace PlovisUI
{
int measureGlyphWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The range 0, -1 takes in all glyphs, and the true flag counts white space too. Rounding up
    // keeps a fractional width from being cut short, so 41.2 becomes 42.
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

ParamRow::ParamRow (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& titleText,
                    const juce::String& helpText)
    : ParameterControl (state, id, titleText, helpText)
{
    // A null parameter fails both casts, so an inert row stays a number row, as does any parameter
    // that is neither a choice nor a switch.
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
        kind = choiceKind;
    else if (dynamic_cast<qev::SnappedBool*> (parameter) != nullptr)
        kind = switchKind;
}

juce::AudioParameterChoice* ParamRow::getChoice() const noexcept
{
    // The static cast is sound because choiceKind is set only after the dynamic cast to the same
    // type succeeded.
    return kind == choiceKind ? static_cast<juce::AudioParameterChoice*> (parameter) : nullptr;
}

void ParamRow::setBoxed (bool shouldBeBoxed)
{
    boxed = shouldBeBoxed;
    repaint();
}

int ParamRow::measureValueWidth (const juce::Font& font) const
{
    int widest = measureGlyphWidth (font, getValueText());

    // Measuring all the names, not just the current one, keeps the arrows in place while the user
    // steps through the choices.
    if (auto* choice = getChoice())
        for (const auto& name : choice->choices)
            widest = std::max (widest, measureGlyphWidth (font, name));

    return widest;
}

ParamRow::Areas ParamRow::getAreas() const
{
    const int w = getWidth(), h = getHeight();
    Areas areas;

    if (! boxed)
    {
        const int band = getBand();
        const int rightW = std::min (w, 14);
        const int remaining = w - rightW;
        const int own = isChoice() ? measureValueWidth (getDisplayFont (11.5f)) + 8 : 0;
        // Keeps 20 pixels left of the value so the 14-pixel left arrow fits. With a width of 200
        // and an own width of 60, remaining is 186, the value starts at 126 and the left arrow at
        // 112. With a width of 30, remaining is 16, so the value shrinks to 0 and the arrow still
        // gets its 14.
        const int valueW = std::max (std::min (std::max (minValueWidth, own), remaining - 20), 0);
        const int leftW = std::min (14, remaining - valueW);

        areas.rightArrow = { remaining, 0, rightW, band };
        areas.value = { remaining - valueW, 0, valueW, band };
        areas.leftArrow = { remaining - valueW - leftW, 0, leftW, band };
    }
    else
    {
        const int e = std::max (w - 16, 0);
        const int rightW = std::min (e, 18);
        const int rightX = w - 8 - rightW;
        // Sets aside 18 pixels for the left arrow and 90 more, less the right arrow's 18, for the
        // title. At a width of 300, e is 284 and the value may take at most 176; a measured 60
        // becomes 72, putting the value at 202 and the left arrow at 184.
        const int valueW = std::max (std::min (measureValueWidth (getDisplayFont (13.0f)) + 12, e - 18 - 90), 0);

        areas.rightArrow = { rightX, 0, rightW, h };
        areas.value = { rightX - valueW, 0, valueW, h };
        areas.leftArrow = { rightX - valueW - 18, 0, 18, h };
    }

    return areas;
}

//==============================================================================
void ParamRow::step (int d)
{
    auto* choice = getChoice();
    if (choice == nullptr)
        return;

    const int count = choice->choices.size();
    const int current = choice->getIndex();
    int next = 0;

    if (choiceOrder.empty())
    {
        // The remainder of a negative number is negative in C++, hence the second addition and
        // modulo. With 5 choices at index 0, a step of -1 gives 4; a step of -7 gives -2 first,
        // then 3.
        next = ((count + current + d) % count + count) % count;
    }
    else
    {
        const int length = (int) choiceOrder.size();
        const auto found = std::find (choiceOrder.begin(), choiceOrder.end(), current);
        // A current choice that is not offered counts as the last position, so stepping forward
        // lands on the first one offered. With the order 2, 0, 4 and current 1, +1 selects 2 and
        // -1 selects 0.
        const int position = found != choiceOrder.end() ? (int) (found - choiceOrder.begin()) : length - 1;
        next = choiceOrder[(size_t) (((length + position + d) % length + length) % length)];
    }

    setPlainAsCompleteGesture ((float) next);
}

juce::PopupMenu ParamRow::makeChoiceMenu() const
{
    juce::PopupMenu menu;

    if (auto* choice = getChoice())
    {
        const auto addItem = [&] (int index)
        {
            // The order list is public and may hold any number, so entries outside the choice
            // range are left out of the menu.
            if (juce::isPositiveAndBelow (index, choice->choices.size()))
                menu.addItem (index + 1, choice->choices[index], true, index == choice->getIndex());
        };

        if (choiceOrder.empty())
            for (int i = 0; i < choice->choices.size(); ++i)
                addItem (i);
        else
            for (int index : choiceOrder)
                addItem (index);
    }

    return menu;
}

void ParamRow::handleMenuResult (int result)
{
    // Undoes the offset added when the menu was built: identifier 3 selects index 2.
    if (result > 0 && getChoice() != nullptr)
        setPlainAsCompleteGesture ((float) (result - 1));
}

//==============================================================================
void ParamRow::mouseDown (const juce::MouseEvent& e)
{
    if (parameter == nullptr)
        return;

    if (kind == switchKind)
    {
        setNormalisedAsCompleteGesture (getNormalisedValue() > 0.5f ? 0.0f : 1.0f);
    }
    else if (kind == choiceKind)
    {
        const auto areas = getAreas();
        const auto p = e.getPosition();

        // The hit areas reach 4 pixels further sideways and 8 further up and down than the drawn
        // arrows, making a 14 by 16 arrow 22 by 32. The right arrow is tested first and wins where
        // the two overlap in a narrow row. A press anywhere else, title included, opens the menu.
        if (areas.rightArrow.expanded (4, 8).contains (p))
            step (+1);
        else if (areas.leftArrow.expanded (4, 8).contains (p))
            step (-1);
        else
            showMenuFor (*this, makeChoiceMenu());
    }
    else
    {
        // The drag has to be open before the value is set, because dragTo ignores calls outside
        // one.
        beginDrag();
        setFromX (e.position.x);
    }
}

void ParamRow::mouseDrag (const juce::MouseEvent& e)
{
    // Only number rows open a drag, so moving the pointer on a choice or switch does nothing.
    if (isDragging())
        setFromX (e.position.x);
}

void ParamRow::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

// Maps the pointer to a fraction of the full row width: x 50 in a 200-pixel row gives 0.25. A
// pointer past the end, say x 250, gives 1.25, which dragTo clamps to 1. The lower bound of 1
// avoids dividing by a zero width.
void ParamRow::setFromX (float x)
{
    // The bar jumps to the pointer: the row is a slider, not a knob.
    dragTo (x / (float) std::max (getWidth(), 1));
}

void ParamRow::mouseDoubleClick (const juce::MouseEvent&)
{
    // On the other kinds each press has already stepped, toggled or opened the menu, so a
    // double-click adds nothing.
    if (kind == numberKind)
        resetToDefault();
}

void ParamRow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (kind == choiceKind)
    {
        // Wheel up moves to the previous choice, as in a list. Without the zero test a sideways
        // scroll would count as a step forward.
        if (wheel.deltaY != 0.0f)
            step (wheel.deltaY > 0.0f ? -1 : +1);
    }
    else if (kind == numberKind)
    {
        nudgeByWheel (wheel);
    }
}

//==============================================================================
void ParamRow::paint (juce::Graphics& g)
{
    const auto areas = getAreas();

    if (boxed)
        paintBoxed (g, areas);
    else
        paintInline (g, areas);
}

void ParamRow::paintInline (juce::Graphics& g, const Areas& areas)
{
    const bool hovered = isMouseOverOrDragging();
    const int w = getWidth();
    const auto band = (float) getBand();
    // Hovering brightens the title and arrows, while dimming affects the value, so the two states
    // can show together.
    const auto labelColour = hovered ? Palette::lightText : Palette::dimText;
    const auto valueColour = dimmed ? Palette::dimText : Palette::text;

    g.setColour (labelColour);
    g.setFont (ControlLook::kernedFont (11.0f, 0.12f));
    g.drawText (title, juce::Rectangle<float> (0.0f, 0.0f, (float) w, band), juce::Justification::centredLeft, false);

    const auto valueFont = getDisplayFont (11.5f);
    g.setFont (valueFont);

    const auto drawRule = [&]
    {
        g.setColour (Palette::rule);
        g.fillRect (0.0f, band + 5.0f, (float) w, 1.0f);
    };

    if (kind == choiceKind)
    {
        g.setColour (labelColour);
        g.drawText (juce::CharPointer_UTF8 ("\xe2\x80\xb9"), areas.leftArrow, juce::Justification::centred, false);
        g.drawText (juce::CharPointer_UTF8 ("\xe2\x80\xba"), areas.rightArrow, juce::Justification::centred, false);

        g.setColour (valueColour);
        g.drawText (getValueText(), areas.value, juce::Justification::centred, true);
        drawRule();
    }
    else if (kind == numberKind)
    {
        g.setColour (valueColour);
        g.drawText (getValueText(), juce::Rectangle<float> (0.0f, 0.0f, (float) w, band), juce::Justification::centredRight, false);

        // Track, filled part and thumb are painted in that order so each covers the one before. At
        // 0.25 in a 200-pixel row the fill is 50 wide and the thumb spans 46 to 54, centred on the
        // middle of the 2-pixel bar.
        const float v = getNormalisedValue();
        g.setColour (Palette::rule);
        g.fillRect (0.0f, band + 4.5f, (float) w, 2.0f);
        g.setColour (dimmed ? Palette::dimText : Palette::accent.withAlpha (hovered ? 1.0f : 0.85f));
        g.fillRect (0.0f, band + 4.5f, v * (float) w, 2.0f);
        g.setColour (valueColour);
        g.fillEllipse (v * (float) w - 4.0f, band + 5.5f - 4.0f, 8.0f, 8.0f);
    }
    else
    {
        const float boxW = (float) std::min (w, 40);
        ControlLook::drawOnOffBox (g, { (float) w - boxW, 1.0f, boxW, band - 2.0f }, getNormalisedValue() > 0.5f,
                                   Palette::rule);
        drawRule();
    }
}

void ParamRow::paintBoxed (juce::Graphics& g, const Areas& areas)
{
    const bool hovered = isMouseOverOrDragging();
    const int w = getWidth(), h = getHeight();
    const auto labelColour = hovered ? Palette::lightText : Palette::dimText;

    ControlLook::drawBox (g, getLocalBounds().toFloat(), Palette::surface,
                          hovered ? Palette::dimText : ControlLook::rulePlus());

    g.setColour (labelColour);
    g.setFont (ControlLook::kernedFont (11.0f, 0.12f));
    g.drawText (title, 12, 0, std::max (w - 24, 0), h, juce::Justification::centredLeft, false);

    g.setFont (getDisplayFont (14.0f));
    g.drawText (juce::CharPointer_UTF8 ("\xe2\x80\xb9"), areas.leftArrow, juce::Justification::centred, false);
    g.drawText (juce::CharPointer_UTF8 ("\xe2\x80\xba"), areas.rightArrow, juce::Justification::centred, false);

    g.setColour (Palette::text);
    g.setFont (getDisplayFont (13.0f));
    // The final true allows an ellipsis, needed when the layout has capped the value's width below
    // its text.
    g.drawText (getValueText(), areas.value, juce::Justification::centred, true);
}
} // namespace PlovisUI
