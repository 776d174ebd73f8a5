#pragma once

#include <juce_core/juce_core.h>

#include <string>

class PlovisProcessor;

namespace PlovisUI
{
/*  The fit: rewrites a text so that it loops in whole bars, padding it with rests
    (spaces) and, when more than a bar would gather at the end, spreading the extra rests
    between the words, more after a sentence than after a comma, more after a comma than
    between plain words. "To the bar" keeps the words as typed; "On the beat" also starts
    every word on a beat. Linear in the text's length. Message thread.
*/
using CodePoints = std::u32string;

/** White space as the fit counts it; rests are written as U+0020. */
bool isFitWhiteSpace (char32_t c) noexcept;

/** Lays a text out in whole bars of stepsPerBar steps, stepsPerBeat steps a beat. A text
    without a word comes back unchanged, and so does one whose fit would be longer than
    maxFitLength. */
CodePoints layoutFitText (const CodePoints& text, int stepsPerBar, double stepsPerBeat, bool onTheBeat);

/** The longest text a fit produces. */
constexpr size_t maxFitLength = 1 << 20;

struct FitGrid
{
    int stepsPerBar = 16;
    double stepsPerBeat = 4.0;
};

/** Steps a bar and a beat for a time signature and the "step" parameter's choice index.
    The host's signature is held to 1..64 over 1..64, which bounds a bar to 4096 steps. */
FitGrid makeFitGrid (int numerator, int denominator, float stepIndex);

//==============================================================================
// The fit settings in the processor's state (not undoable, not reported to the host).

/** 0 "To the bar", 1 "On the beat". */
int getFitMode (const PlovisProcessor& processor);
void setFitMode (PlovisProcessor& processor, int mode);
juce::String getFitFrom (const PlovisProcessor& processor);
juce::String getFitTo (const PlovisProcessor& processor);
void setFitRange (PlovisProcessor& processor, const juce::String& from, const juce::String& to);

/** The fit of the text the box shows, in the processor's mode, meter and step. When the
    box still shows the last fit's result the fit starts again from the text before it,
    so that another mode does not fit a fitted text. Records what it started from and
    what it made in the state, and returns what the box should show. */
juce::String fitText (PlovisProcessor& processor, const juce::String& shownText);

CodePoints toCodePoints (const juce::String& text);
juce::String fromCodePoints (const CodePoints& codePoints);
} // namespace PlovisUI
