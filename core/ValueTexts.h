#pragma once

#include <juce_core/juce_core.h>

/** The text rules shared by the parameters: plain value to display text, and typed text back to a
    plain value. Every reader returns a finite number, whatever the host or a user types.
*/
namespace Plovis::valueTexts
{
juce::String percentText (float v);
juce::String integerText (float v);
juce::String bpmText (float v);
juce::String offOrNumberText (int v);
juce::String decayFactorText (float v);
juce::String bitsText (int v);
juce::String toneText (float v);
juce::String reverbTimeText (float v);
juce::String decibelText (float v);
juce::String eqText (float v);
juce::String mudText (float v);
juce::String mixText (float v);

/** The number at the start of the text (0 when there is none); a non-finite reading gives fallback. */
float leadingNumber (const juce::String& text, float fallback);

/** Inverse of the exponential curve texts: value = 100 ln(x / base) / ln(growth), limited to 0..100.
    A hertzDivisor above 0 turns readings of 100 and more from hertz into kilohertz. */
float curveFromText (const juce::String& text, double base, double growth, double hertzDivisor);

int bitsFromText (const juce::String& text);
float mudFromText (const juce::String& text);
float mixFromText (const juce::String& text);
} // namespace Plovis::valueTexts
