#pragma once

#include "editor/ControlLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace PlovisUI
{
/*  The two buttons that sit over the text box's right border: "Aa", whose menu chooses
    the display typeface, and "FIT", whose left part fits the text to the bar and whose
    arrow chooses how. Their menus open asynchronously; a result that arrives after the
    button is gone does nothing. Message thread only.
*/
class FontButton : public juce::Component
{
public:
    FontButton();

    /** Runs after every pick from the menu, also when the font stayed the same. */
    std::function<void()> onChange;

    /** The menu: a "FONT" header and the two typefaces, the current one ticked. */
    static juce::PopupMenu makeMenu();

    /** Applies a menu result: 1 Terminal, 2 Digital, 0 dismissed. */
    void handleMenuResult (int result);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontButton)
};

//==============================================================================
class FitButton : public juce::Component
{
public:
    FitButton();

    /** Fits the text; run by the left part and after a pick from the menu. */
    std::function<void()> onFit;

    /** 0 "To the bar", 1 "On the beat". */
    std::function<int()> getMode;
    std::function<void (int)> setMode;

    /** The arrow part's width, at the right end. */
    static constexpr int arrowWidth = 14;

    juce::PopupMenu makeMenu() const;

    /** Applies a menu result: sets the mode and fits; 0 (dismissed) does nothing. */
    void handleMenuResult (int result);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;

private:
    bool isOverArrow() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FitButton)
};

} // namespace PlovisUI
