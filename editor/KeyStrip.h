#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace PlovisUI
{
/*  The on-screen 88-key keyboard (notes 21 to 108) under the field. Each key sits where
    its note's ripple starts on the field. Pressing and dragging plays notes into the
    processor's keyboard state; keys light while held anywhere or while the engine sounds
    them, as the content's refresh writes into litKeys. Message thread only.
*/
class KeyStrip : public juce::Component
{
public:
    static constexpr int numKeys = 88;
    static constexpr int lowestNote = 21;

    explicit KeyStrip (juce::MidiKeyboardState& keyboardState);

    /** Releases the note the mouse still holds, so closing the editor mid-press leaves none hanging. */
    ~KeyStrip() override;

    /** True while the engine has a ripple sounding at the MIDI note. */
    std::function<bool (int)> isNoteSounding;

    /** Which keys are lit (index 0 is note 21); written by the content's refresh. */
    std::array<bool, numKeys> litKeys {};

    static bool isBlackNote (int note) noexcept;

    /** The key's rectangle: white keys full height, black keys over them. */
    juce::Rectangle<float> getKeyBounds (int key) const noexcept;

    /** The key under a point; points outside are brought to the nearest edge first. */
    int keyAt (juce::Point<float> position) const noexcept;

    /** Ends the held note and plays the one under the point, louder further down. */
    void playAt (juce::Point<float> position);

    int getHeldKey() const noexcept { return heldKey; }
    int getHoverKey() const noexcept { return hoverKey; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    float getKeyWidth() const noexcept { return (float) getWidth() / 52.0f; }
    float getKeyCentre (int key) const noexcept;
    void releaseHeldKey();
    void setHoverKey (int key);

    juce::MidiKeyboardState& keyboardState;
    int heldKey = -1, hoverKey = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyStrip)
};
} // namespace PlovisUI
