#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qev::family
{
/*  Draws the maker's wordmark from the area's left edge, scaled so that the plain
    mark would take 0.83435893 of the area's height, vertically centred where the
    plain mark would sit, in one colour. Draws nothing when the artwork is unusable
    or the area has no height. Message thread.
*/
void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace qev::family

namespace qev::detail
{
/** Where the block wordmark goes for an area, given the ink boxes of the plain mark
    (measured only) and the block mark (drawn). Empty when nothing can be drawn. */
juce::Rectangle<float> placeWordmark (juce::Rectangle<float> area,
                                      juce::Rectangle<float> plainBounds,
                                      juce::Rectangle<float> blockBounds);

/** Draws a block wordmark recoloured from black; a copy is recoloured so the
    artwork itself stays black for the next call. */
void drawWordmarkWith (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                       const juce::Drawable* plain, const juce::Drawable* block);

/** The parsed artwork, once per process; null when a document does not parse. */
const juce::Drawable* getPlainWordmark();
const juce::Drawable* getBlockWordmark();
} // namespace qev::detail
