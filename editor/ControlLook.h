#pragma once

#include "editor/EditorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace PlovisUI
{
/*  Drawing shared by the editor's small controls: the boxed look of buttons and
    switches, the ON/OFF box of on/off parameters, the label fonts, and the way their menus
    are shown. Message thread.
*/
namespace ControlLook
{
    /** The rule colour a sixth of the way to white: resting outlines of boxed controls. */
    inline juce::Colour rulePlus() { return Palette::rule.brighter (0.2f); }

    /** A display-font label with extra letter spacing. */
    juce::Font kernedFont (float height, float kerning);

    /** Fills (0.5, 0.5, w - 1, h - 1) of the bounds and outlines it 1 pixel wide. */
    void drawBox (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill, juce::Colour outline);

    /** The ON/OFF box of an on/off parameter: accent fill and outline when on. */
    void drawOnOffBox (juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour offOutline);

    /** A boxed switch (Hold, Read On, Keep text): its label in the box, accent when on. */
    void drawSwitch (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title, bool on, bool hovered);
} // namespace ControlLook

/** Shows a menu asynchronously under its target and hands the result (0 when dismissed)
    to the callback. The framework's menus need a display; tests put their own presenter
    in place. */
using MenuPresenter = std::function<void (const juce::PopupMenu& menu, juce::Component& target,
                                          std::function<void (int)> onResult)>;
MenuPresenter& getMenuPresenter();

/** Shows a menu under a component; its result reaches the component's handleMenuResult
    only while the component still exists. */
template <typename ComponentType>
void showMenuFor (ComponentType& component, const juce::PopupMenu& menu)
{
    getMenuPresenter() (menu, component, [safe = juce::Component::SafePointer<ComponentType> (&component)] (int result)
                        {
                            if (safe != nullptr)
                                safe->handleMenuResult (result);
                        });
}
} // namespace PlovisUI
