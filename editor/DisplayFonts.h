#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace PlovisUI
{
/*  The two display typefaces the editor draws characters, values and labels in, the
    user's choice between them (kept per user in the family Window settings) and the
    generation number that tells font-caching widgets the choice changed. Shared by
    every editor of the process; message thread.
*/
enum DisplayFontChoice : int32_t
{
    terminalFont = 0,  // VT323
    digitalFont = 1    // Share Tech Mono
};

/** The current choice, read from the settings the first time it is asked for. */
int32_t& getFontChoice();

/** Counts the changes of the choice made with chooseDisplayFont. */
int32_t getDisplayFontGeneration();

/** The font menu's handler: takes a new choice, bumps the generation and remembers
    the choice for every later editor, here and in other processes. */
void chooseDisplayFont (int32_t choice);

/** The raw typeface of a choice at a height. */
juce::Font getDisplayTypefaceFont (int32_t choice, float height);

/** The display font of the current choice, scaled against the family's monospace
    font so that its digits are no wider and its capitals at most 12 % taller. */
juce::Font getDisplayFont (float height);

/** The settings name of a choice ("Terminal" or "Digital") and back. */
juce::String getDisplayFontName (int32_t choice);
int32_t parseDisplayFontName (const juce::String& name);
} // namespace PlovisUI
