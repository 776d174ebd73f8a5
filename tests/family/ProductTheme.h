#pragma once

#include "family/Theme.h"

namespace familytest
{
/** The colours a product hands the family pieces (dark panel, green accent), so that
    painted checks read the values an editor really shows. */
inline qev::family::Theme productTheme()
{
    qev::family::Theme t;
    t.background = juce::Colour (0xff060607);
    t.surface = juce::Colour (0xff0d0d0f);
    t.rule = juce::Colour (0xff1e1e22);
    t.text = juce::Colour (0xfff3f3ef);
    t.dimText = juce::Colour (0xff8e8e96);
    t.accent = juce::Colour (0xff72e0a4);
    t.raisedSurface = juce::Colour (0xff0d0d0f);
    t.raisedRule = juce::Colour (0xff1e1e22);
    return t;
}
} // namespace familytest
