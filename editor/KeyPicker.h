#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace PlovisUI
{
/*  The card that sets the song's key, shown over the whole editor below the key box:
    twelve roots, nine scales and a LOCK row. A root is applied at once and stays
    marked; a scale applies the marked root and the scale and closes the card; Escape
    or a click outside the card closes it too. Message thread only.
*/
class KeyPicker : public juce::Component
{
public:
    /** anchor: the key box's bounds in the picker's coordinates. */
    KeyPicker (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> anchor, juce::Colour accentColour,
               juce::String lockId, juce::String rootId, juce::String modeId, int32_t selectedRoot);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& e) override;

    /** Set by the content, which removes the card. */
    std::function<void()> onClose;

    juce::Rectangle<float> getCard() const noexcept { return card; }
    int32_t getSelectedRoot() const noexcept { return selectedRoot; }

    // Where the picks are, in the picker's coordinates.
    juce::Rectangle<float> getRootCell (int index) const noexcept;
    juce::Rectangle<float> getScaleCell (int index) const noexcept;
    juce::Rectangle<float> getLockRow() const noexcept;

    static constexpr int numRoots = 12;
    static constexpr int numScales = 9;

private:
    void close();
    float plainValue (const juce::String& id) const;
    juce::Rectangle<float> getRootBox (int index) const noexcept;
    float innerWidth() const noexcept { return card.getWidth() - 32.0f; }

    juce::AudioProcessorValueTreeState& tree;
    juce::Rectangle<float> anchor, card;
    juce::Colour accentColour;
    juce::String lockId, rootId, modeId;
    int32_t selectedRoot = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPicker)
};
} // namespace PlovisUI
