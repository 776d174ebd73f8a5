#pragma once

#include "core/PlovisProcessor.h"
#include "editor/ControlLook.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace controltest
{
/*  Mouse input for widgets that are not on the desktop, built by hand and handed to the
    widget's handlers as the framework would; and a listener on every parameter of a real
    processor that records values and gestures. Message thread.
*/
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {},
                                 std::optional<juce::Point<float>> pressedAt = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = pressedAt.value_or (position);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, down, now, clicks, down != position);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys shiftDrag { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

inline void press (juce::Component& c, juce::Point<float> at, int clicks = 1) { c.mouseDown (mouseAt (c, at, leftButton, at, clicks)); }
inline void release (juce::Component& c, juce::Point<float> at, juce::Point<float> pressedAt) { c.mouseUp (mouseAt (c, at, {}, pressedAt)); }
inline void click (juce::Component& c, juce::Point<float> at) { press (c, at); release (c, at, at); }

inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton)
{
    c.mouseDown (mouseAt (c, from, mods, from));
    c.mouseDrag (mouseAt (c, to, mods, from));
    c.mouseUp (mouseAt (c, to, {}, from));
}

/** A double-click as JUCE 7 delivers it: press, release, press, release, double-click. */
inline void doubleClick (juce::Component& c, juce::Point<float> at)
{
    click (c, at);
    press (c, at, 2);
    c.mouseUp (mouseAt (c, at, {}, at, 2));
    c.mouseDoubleClick (mouseAt (c, at, {}, at, 2));
}

/** One wheel notch: deltaY > 0 is up. */
inline void wheel (juce::Component& c, float deltaY, float deltaX = 0.0f)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    c.mouseWheelMove (mouseAt (c, { 5.0f, 5.0f }), details);
}

inline juce::RangedAudioParameter& parameterOf (PlovisProcessor& p, const char* id) { return *p.apvts.getParameter (id); }

inline float plainOf (PlovisProcessor& p, const char* id)
{
    auto& parameter = parameterOf (p, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

inline void setPlain (PlovisProcessor& p, const char* id, float plain)
{
    auto& parameter = parameterOf (p, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

//==============================================================================
/** Stands in for the framework's menus, which need a display, while it lives: keeps the
    last menu shown and lets the test deliver its result, also after the widget is gone. */
class MenuCatcher
{
public:
    MenuCatcher() : previous (PlovisUI::getMenuPresenter())
    {
        PlovisUI::getMenuPresenter() = [this] (const juce::PopupMenu& menu, juce::Component& target, std::function<void (int)> onResult)
        {
            ++shown;
            lastTarget = &target;
            lastItems.clear();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                lastItems.push_back (it.getItem());
            pending = std::move (onResult);
        };
    }

    ~MenuCatcher() { PlovisUI::getMenuPresenter() = previous; }

    /** Delivers a result to the menu shown last, as the framework would after a pick. */
    void choose (int result)
    {
        if (auto callback = std::exchange (pending, nullptr))
            callback (result);
    }

    juce::StringArray texts() const
    {
        juce::StringArray t;
        for (const auto& item : lastItems)
            t.add (item.isSectionHeader ? "[" + item.text + "]" : item.text);
        return t;
    }

    int tickedId() const
    {
        for (const auto& item : lastItems)
            if (item.isTicked)
                return item.itemID;
        return 0;
    }

    int shown = 0;
    juce::Component* lastTarget = nullptr;
    std::vector<juce::PopupMenu::Item> lastItems;

private:
    PlovisUI::MenuPresenter previous;
    std::function<void (int)> pending;
};

//==============================================================================
/** Listens to every parameter: counts gesture begins and ends, the deepest nesting seen
    and the changes of value. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (PlovisProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    int begins = 0, ends = 0, deepest = 0, open = 0, changes = 0;

    bool balanced() const noexcept { return begins == ends && open == 0 && deepest <= 1; }

    void clear() { begins = ends = deepest = open = changes = 0; }

private:
    void parameterValueChanged (int, float) override { ++changes; }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
        {
            ++begins;
            deepest = std::max (deepest, ++open);
        }
        else
        {
            ++ends;
            --open;
        }
    }

    PlovisProcessor& processor;
};
//==============================================================================
/** A real processor, a recorder on its parameters and a stand-in for menus. */
class ControlTest : public ::testing::Test
{
protected:
    // The test HOME is in place before any display font reads the family settings.
    struct TestHome
    {
        TestHome() { testsupport::getTestHome(); }
    } home;

    PlovisProcessor processor;
    GestureRecorder gestures { processor };
    MenuCatcher menus;
};
} // namespace controltest
