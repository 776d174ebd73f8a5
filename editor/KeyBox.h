#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace PlovisUI
{
/** Sets a parameter to a plain value as one complete gesture, telling the host. */
void setParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue);

/** "C Major" and the like: the names of the current key root and key scale. */
juce::String currentKeyName (juce::AudioProcessorValueTreeState& tree);

/*  The compact "KEY" field of the header: the song's key by name and a LOCK toggle.
    A press on LOCK flips "keyLock"; any other press asks the content for the key
    picker. Message thread only.
*/
class KeyBox : public juce::Component
{
public:
    explicit KeyBox (juce::AudioProcessorValueTreeState& tree);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Run by presses outside the LOCK box; the content opens the key picker. */
    std::function<void()> onOpen;

    juce::Rectangle<int> getLockBounds() const noexcept;
    juce::Rectangle<int> getKeyFieldBounds() const noexcept;

private:
    bool isLocked() const;

    juce::AudioProcessorValueTreeState& tree;
    juce::RangedAudioParameter* keyLock;
    juce::RangedAudioParameter* keyRoot;
    juce::RangedAudioParameter* keyMode;
    std::unique_ptr<juce::ParameterAttachment> lockAttachment, rootAttachment, modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBox)
};
} // namespace PlovisUI
