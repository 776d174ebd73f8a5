#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace testsupport
{
/*  Mouse and key input for components that are not on the desktop: events are built
    by hand and handed to the component's handlers, the way the framework would after
    its own hit testing. Message thread.
*/
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = {}, std::optional<juce::Point<float>> pressedAt = {},
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = pressedAt.value_or (position);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, down, now, clicks, down != position);
}

/** A press and release at one place, as a plain click. */
inline void clickAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto buttonMods = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (mouseAt (component, position, buttonMods));
    component.mouseUp (mouseAt (component, position, mods));
}

/** A press, one move by (dx, dy) and a release on the resize corner of a window (a
    juce::ResizableCornerComponent among its children), as the user drags it. */
inline bool dragResizeCorner (juce::Component& window, int dx, int dy)
{
    juce::Component* corner = nullptr;
    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            corner = child;

    if (corner == nullptr)
        return false;

    const juce::Point<float> grip (5.0f, 5.0f), to = grip + juce::Point<float> ((float) dx, (float) dy);
    const auto button = juce::ModifierKeys::leftButtonModifier;
    corner->mouseDown (mouseAt (*corner, grip, button));
    corner->mouseDrag (mouseAt (*corner, to, button, grip));
    corner->mouseUp (mouseAt (*corner, to, {}, grip));
    return true;
}

/** Lets posted messages (close requests, change messages, async callbacks) arrive. */
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Paints a component on its own into an image, as the editor would draw it. */
inline juce::Image paintToImage (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace testsupport
