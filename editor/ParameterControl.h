#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace PlovisUI
{
/*  The common ground of the parameter rows and knobs: one parameter of the processor's
    tree, bound through the framework's attachment so that drags are gestures and clicks,
    wheel steps, menu picks and resets are complete gestures, as the host expects. The
    widget repaints whenever the parameter changes. An identifier the tree does not know
    leaves the control inert. Message thread only.
*/
class ParameterControl : public juce::Component
{
public:
    ParameterControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                      const juce::String& title, const juce::String& helpText);

    /** Ends a drag still under way, so the host never keeps the parameter touched. */
    ~ParameterControl() override;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    juce::String getParameterId() const { return parameterId; }
    const juce::String& getTitle() const noexcept { return title; }
    bool isDragging() const noexcept { return dragging; }

    /** Drawn in dim colours (set by the content's refresh); the control still works. */
    bool dimmed = false;

protected:
    /** The current value, normalised (0 without a parameter). */
    float getNormalisedValue() const;
    juce::String getValueText() const;

    // Drags: one gesture from the press to the release.
    void beginDrag();
    void dragTo (float normalisedValue);
    void endDrag();

    /** One complete gesture to the value; normalised values are clamped to 0..1 first. */
    void setNormalisedAsCompleteGesture (float normalisedValue);
    void setPlainAsCompleteGesture (float plainValue);

    /** Back to the parameter's default; a drag still open is ended first, so the reset's
        gesture never nests inside it. */
    void resetToDefault();

    /** A wheel notch on a number: +/- one step of the parameter, or 1 % on fine ones.
        Events without vertical movement change nothing. */
    void nudgeByWheel (const juce::MouseWheelDetails& wheel);

    juce::RangedAudioParameter* const parameter;
    const juce::String parameterId, title;

private:
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};
} // namespace PlovisUI
