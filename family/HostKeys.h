#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qev::hostkeys
{
/*  Gives the keyboard focus back whenever a button, slider or combo box inside the
    owner takes it, so the host's shortcuts keep working after a click on a control;
    text fields keep their focus. The owner registers it with juce::Desktop after
    constructing it; it unregisters itself. Message thread only.
*/
class KeysToHost : public juce::FocusChangeListener
{
public:
    explicit KeysToHost (juce::Component& ownerToWatch);
    ~KeysToHost() override;

    void globalFocusChanged (juce::Component* focusedComponent) override;

    /** True for the kinds of control whose focus goes back to the host. */
    static bool handsFocusBack (const juce::Component& component);

private:
    juce::Component& owner;

    JUCE_DECLARE_NON_COPYABLE (KeysToHost)
};

/*  Posted by KeysToHost so that the click that moved the focus completes first; on
    delivery the target gives its focus away if it still exists and still holds it.
*/
class ReleaseFocusMessage : public juce::CallbackMessage
{
public:
    explicit ReleaseFocusMessage (juce::Component& focused) : target (&focused) {}

    void messageCallback() override;

private:
    juce::Component::SafePointer<juce::Component> target;
};
} // namespace qev::hostkeys

namespace qev::hostwindows
{
/*  A timer bound to an editor window that nothing starts; it has no behaviour on the
    platforms this family ships on and is kept so that window owners have one place
    for host-window workarounds. Message thread.
*/
class KeepClickable : public juce::Timer
{
public:
    explicit KeepClickable (juce::Component& ownerWindow) : owner (ownerWindow) {}

    void timerCallback() override;

private:
    juce::Component& owner;
    juce::uint32 lastTickMs = 0;

    JUCE_DECLARE_NON_COPYABLE (KeepClickable)
};
} // namespace qev::hostwindows
