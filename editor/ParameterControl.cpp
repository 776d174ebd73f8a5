/*
 * Connects one parameter to a widget and turns user actions into host gestures. Derived controls
 * call beginDrag, dragTo and endDrag in that order for continuous changes, or one of the
 * complete-gesture methods for single ones. The dragging flag ties these together: it makes
 * repeated begins and ends harmless and drops values sent outside a drag. The attachment exists
 * only when the parameter was found, so the null tests make an unbound control do nothing.
 */
#include "editor/ParameterControl.h"

#include "family/InfoStrip.h"

namespace PlovisUI
{
ParameterControl::ParameterControl (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                    const juce::String& titleText, const juce::String& helpText)
    : juce::Component (titleText), parameter (state.getParameter (id)), parameterId (id), title (titleText)
{
    qev::InfoStrip::setHelpText (*this, title, helpText);
    setRepaintsOnMouseActivity (true);

    // Every identifier the content uses exists; one that does not leaves the control inert.
    jassert (parameter != nullptr);
    if (parameter != nullptr)
    {
        // Passing the undo manager lets each gesture start its own undo transaction.
        attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float) { repaint(); },
                                                                  state.undoManager);
        attachment->sendInitialUpdate();
    }
}

ParameterControl::~ParameterControl()
{
    endDrag();
}

float ParameterControl::getNormalisedValue() const
{
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

juce::String ParameterControl::getValueText() const
{
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
}

void ParameterControl::beginDrag()
{
    if (attachment == nullptr || dragging)
        return;

    dragging = true;
    attachment->beginGesture();
}

void ParameterControl::dragTo (float normalisedValue)
{
    // The attachment expects a plain value, so the clamped 0 to 1 position is converted through
    // the parameter's range first.
    if (attachment != nullptr && dragging)
        attachment->setValueAsPartOfGesture (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
}

void ParameterControl::endDrag()
{
    if (attachment == nullptr || ! dragging)
        return;

    dragging = false;
    attachment->endGesture();
}

void ParameterControl::setNormalisedAsCompleteGesture (float normalisedValue)
{
    if (parameter != nullptr)
        setPlainAsCompleteGesture (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
}

void ParameterControl::setPlainAsCompleteGesture (float plainValue)
{
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture (plainValue);
}

void ParameterControl::resetToDefault()
{
    endDrag();

    if (parameter != nullptr)
        setNormalisedAsCompleteGesture (parameter->getDefaultValue());
}

void ParameterControl::nudgeByWheel (const juce::MouseWheelDetails& wheel)
{
    // Trackpads send sideways-only events; they must not lower the value.
    if (parameter == nullptr || wheel.deltaY == 0.0f)
        return;

    const int steps = parameter->getNumSteps();
    // A parameter with 5 steps moves by 0.25 per event, one with 200 or more by 0.01. The lower
    // bound of 1 prevents a division by zero for a single step, and overshoot past either end is
    // clamped by the setter.
    const float step = steps > 199 ? 0.01f : 1.0f / (float) std::max (steps - 1, 1);
    setNormalisedAsCompleteGesture (getNormalisedValue() + (wheel.deltaY > 0.0f ? step : -step));
}
} // namespace PlovisUI
