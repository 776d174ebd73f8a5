#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace PlovisUI
{
/*  One vertical level fader of the mix card, bound to a parameter. Drags are gestures
    (with an undo transaction); a press on the track away from the thumb jumps there
    first, Shift drags five times finer, a double-click returns the default and the
    wheel nudges by one percent. Message thread only.
*/
class MixFader : public juce::Component
{
public:
    MixFader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::String title,
              juce::Colour faderColour);
    ~MixFader() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    const juce::String& getTitle() const noexcept { return title; }

    // Track geometry for the fader's size.
    float trackX() const noexcept { return ((float) getWidth() - 14.0f) / 2.0f; }
    float trackLength() const noexcept { return juce::jmax (juce::jmax ((float) getHeight() - 24.0f, 0.0f) - 26.0f, 0.0f); }
    float thumbY() const noexcept;

    static constexpr float trackTop = 24.0f;

private:
    float normalisedValue() const noexcept;
    void setNormalised (float v, bool asPartOfGesture);

    juce::RangedAudioParameter* parameter;
    juce::String title;
    juce::Colour faderColour;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool dragging = false;
    float valueAtPress = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixFader)
};

/*  The MIX card the Mix button opens over the whole editor: the five level faders in
    two groups with a thin divider, placed above the button (or below it when there is
    no room above). Escape or a click outside the card closes it. Message thread only.
*/
class MixCard : public juce::Component
{
public:
    struct Entry
    {
        juce::String parameterId, title, help;
    };

    MixCard (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> anchor, juce::Colour faderColour,
             const std::vector<Entry>& firstGroup, const std::vector<Entry>& secondGroup);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Set by the content, which removes the card. */
    std::function<void()> onClose;

    juce::Rectangle<float> getCard() const noexcept { return card; }
    int getNumFaders() const noexcept { return (int) faders.size(); }
    MixFader& getFader (int index) { return *faders[(size_t) index]; }

private:
    juce::Rectangle<float> anchor, card;
    int32_t firstGroupSize = 0;
    std::vector<std::unique_ptr<MixFader>> faders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixCard)
};
} // namespace PlovisUI
