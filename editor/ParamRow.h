#pragma once

#include "editor/ParameterControl.h"

#include <vector>

namespace PlovisUI
{
/*  A one-line labelled row for a choice, on/off or number parameter: arrows and a menu
    for choices, an ON/OFF box for switches, a slider bar for numbers; inline under a
    column heading or boxed beside the text box. Message thread only.
*/
class ParamRow : public ParameterControl
{
public:
    enum Kind { numberKind = 0, choiceKind = 1, switchKind = 2 };

    ParamRow (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
              const juce::String& helpText);

    Kind getKind() const noexcept { return kind; }
    bool isChoice() const noexcept { return kind == choiceKind; }

    void setBoxed (bool shouldBeBoxed);
    bool isBoxed() const noexcept { return boxed; }

    /** The widest of the value text and, for a choice, of every choice name, in the font. */
    int measureValueWidth (const juce::Font& font) const;

    /** When not empty, the choices offered, in the order the arrows step through them. */
    std::vector<int> choiceOrder;

    /** A lower bound for the value column, shared by a group's rows so their values line up. */
    int minValueWidth = 0;

    //==============================================================================
    struct Areas
    {
        juce::Rectangle<int> leftArrow, value, rightArrow;
    };

    /** Where the arrows and the value sit at the current size. */
    Areas getAreas() const;

    /** Steps the choice by d through the offered choices, wrapping both ways. */
    void step (int d);

    /** The choice menu: one item per offered choice, identifier = index + 1, the current ticked. */
    juce::PopupMenu makeChoiceMenu() const;

    /** What the menu does with its result: 0 (dismissed) changes nothing. */
    void handleMenuResult (int result);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    juce::AudioParameterChoice* getChoice() const noexcept;
    int getBand() const noexcept { return std::min (getHeight(), 16); }
    void setFromX (float x);
    void paintInline (juce::Graphics& g, const Areas& areas);
    void paintBoxed (juce::Graphics& g, const Areas& areas);

    Kind kind = numberKind;
    bool boxed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamRow)
};

/** The width of a text's glyphs laid out in the font, rounded up. */
int measureGlyphWidth (const juce::Font& font, const juce::String& text);
} // namespace PlovisUI
