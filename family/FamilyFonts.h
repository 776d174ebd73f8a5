#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qev
{
/*  The family's embedded typefaces, each created once per process on first use and
    kept to the end. Style 1 is Inter Medium, 2 Inter SemiBold, 3 Inter Bold, anything
    else Inter Regular. Safe to call from any thread; drawn on the message thread.
*/
juce::Typeface::Ptr getFamilyTypeface (int style);

juce::Font getFamilyFont (float height, int style);

/** Inter SemiBold with a little letter-spacing, for the names in the help strip. */
juce::Font getLabelFont (float height);

juce::Font getMonoFont (float height, bool bold);

juce::Font getTitleFont (float height);

/** The licence texts of the family's fonts: Inter, JetBrains Mono, Michroma and
    Chakra Petch, each followed by a blank line. */
juce::String getFontLicenceText();

namespace detail
{
/** A typeface made from font file data; when the data cannot be used the default
    sans-serif typeface, so that text never silently disappears. */
juce::Typeface::Ptr loadTypefaceOrDefault (const void* data, size_t size);

juce::Font makeFont (juce::Typeface::Ptr typeface, float height);
} // namespace detail
} // namespace qev
