#include "family/HostKeys.h"

namespace qev::hostkeys
{
KeysToHost::KeysToHost (juce::Component& ownerToWatch) : owner (ownerToWatch) {}

KeysToHost::~KeysToHost()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool KeysToHost::handsFocusBack (const juce::Component& component)
{
    return dynamic_cast<const juce::Button*> (&component) != nullptr
        || dynamic_cast<const juce::Slider*> (&component) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&component) != nullptr;
}

void KeysToHost::globalFocusChanged (juce::Component* focusedComponent)
{
    // Only strict descendants of the editor count: other windows of the host, and the
    // editor itself taking the focus, are left alone.
    if (focusedComponent == nullptr || ! owner.isParentOf (focusedComponent))
        return;

    if (handsFocusBack (*focusedComponent))
        (new ReleaseFocusMessage (*focusedComponent))->post();
}

void ReleaseFocusMessage::messageCallback()
{
    if (auto* focused = target.getComponent())
        if (juce::Component::getCurrentlyFocusedComponent() == focused)
            focused->giveAwayKeyboardFocus();
}
} // namespace qev::hostkeys

namespace qev::hostwindows
{
void KeepClickable::timerCallback()
{
    juce::ignoreUnused (owner);
    lastTickMs = juce::Time::getMillisecondCounter();
}
} // namespace qev::hostwindows
