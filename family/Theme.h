#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qev::family
{
/*  The colour roles the family's header, footer and About card draw with. A plain
    value record: the product fills one and the family pieces keep a pointer to it,
    so it must outlive them.
*/
struct Theme
{
    juce::Colour background    { 0xff090b10 };
    juce::Colour surface       { 0xff0e1118 };
    juce::Colour rule          { 0xff1c2130 };
    juce::Colour text          { 0xffe6e9f0 };
    juce::Colour dimText       { 0xff6f778a };
    juce::Colour accent        { 0xff8f9bff };
    juce::Colour raisedSurface { 0xff151925 };
    juce::Colour raisedRule    { 0xff1d2231 };

    /** Corner radius of the preset pill; below 0 means half the pill's height. */
    float cornerRadius = -1.0f;
};
} // namespace qev::family
