#pragma once

#include <juce_graphics/juce_graphics.h>

namespace PlovisUI
{
/*  Finds a face of the machine that can draw a character the display fonts lack: the
    fonts the system's font configuration lists as containing it (on Linux, through
    fontconfig), preferring monospaced regular ones, else a short list of common
    faces. Each character is looked up once per process and each face created once;
    message thread.
*/
struct SystemGlyph
{
    juce::Typeface::Ptr face;  // null when no face of the machine has the character
    int glyph = 0;             // the glyph's number in that face
    float advance = 0.0f;      // its advance width, in the face's units
};

SystemGlyph findSystemGlyph (juce::juce_wchar character);
} // namespace PlovisUI
