#pragma once

#include "family/Theme.h"

#include <juce_graphics/juce_graphics.h>

namespace PlovisUI
{
/*  The editor's colours by role, the theme handed to the family header and footer,
    and the scan-line background of the field and the printout. Message thread.
*/
namespace Palette
{
    const juce::Colour background { 0xff060607 };
    const juce::Colour surface    { 0xff0d0d0f };  // boxes, the text box
    const juce::Colour rule       { 0xff1e1e22 };  // lines, outlines
    const juce::Colour text       { 0xfff3f3ef };
    const juce::Colour lightText  { 0xffc2c2ca };  // titles, labels
    const juce::Colour dimText    { 0xff8e8e96 };  // secondary text, hovered outlines
    const juce::Colour faint      { 0xff3a3a40 };  // empty values
    const juce::Colour accent     { 0xff72e0a4 };  // green
} // namespace Palette

qev::family::Theme makeEditorTheme();

/** A faint green glow from the middle with dark scan lines on every third pixel row. */
void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area);
} // namespace PlovisUI
