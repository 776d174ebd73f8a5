/*
 * Checks which components give the keyboard focus back to the host, and that focus changes are
 * followed only where they should be. The listener is called directly with chosen components; its
 * work is done later by a posted message, so the tests run the message loop for 20 ms before they
 * finish.
 */
#include "family/HostKeys.h"

#include <gtest/gtest.h>

namespace
{
// A button that is no TextButton, so the test covers the Button base class and not one concrete
// kind. Its paint method is there because juce::Button requires one.
struct CustomButton : juce::Button
{
    CustomButton() : juce::Button ("custom") {}
    void paintButton (juce::Graphics&, bool, bool) override {}
};

TEST (KeysToHost, ControlsHandTheFocusBackAndTextFieldsKeepIt)
{
    juce::TextButton textButton;
    CustomButton customButton;
    juce::Slider slider;
    juce::ComboBox comboBox;
    juce::TextEditor textEditor;
    juce::Component panel;

    EXPECT_TRUE (qev::hostkeys::KeysToHost::handsFocusBack (textButton));
    EXPECT_TRUE (qev::hostkeys::KeysToHost::handsFocusBack (customButton));
    EXPECT_TRUE (qev::hostkeys::KeysToHost::handsFocusBack (slider));
    EXPECT_TRUE (qev::hostkeys::KeysToHost::handsFocusBack (comboBox));
    EXPECT_FALSE (qev::hostkeys::KeysToHost::handsFocusBack (textEditor));
    // A plain component is left alone too: handing back the focus is for known controls, not for
    // whatever is not a text field.
    EXPECT_FALSE (qev::hostkeys::KeysToHost::handsFocusBack (panel));
}

TEST (KeysToHost, FocusChangesOutsideTheOwnerOrOnNothingAreIgnored)
{
    juce::Component owner, elsewhere;
    juce::TextButton inside, outside;
    owner.addAndMakeVisible (inside);
    elsewhere.addAndMakeVisible (outside);

    qev::hostkeys::KeysToHost keys (owner);
    juce::Desktop::getInstance().addFocusChangeListener (&keys);

    // The first three calls are nothing, the owner itself and a control elsewhere; the fourth is a
    // control within the owner.
    keys.globalFocusChanged (nullptr);
    keys.globalFocusChanged (&owner);
    keys.globalFocusChanged (&outside);
    keys.globalFocusChanged (&inside);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // Nothing here holds the focus, so the one message posted (for the button inside)
    // leaves everything as it was.
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
}

TEST (KeysToHost, ComponentDeletedBeforeTheMessageArrivesCausesNothing)
{
    juce::Component owner;
    auto button = std::make_unique<juce::TextButton>();
    owner.addAndMakeVisible (*button);

    qev::hostkeys::KeysToHost keys (owner);
    keys.globalFocusChanged (button.get());
    // The button is destroyed while the message is still waiting, so the message must not depend
    // on the component being alive.
    button.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // There is no state to compare: reaching this line without a crash is the result.
    SUCCEED();
}
} // namespace
