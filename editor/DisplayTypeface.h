#pragma once

#include "editor/FontCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>

namespace PlovisUI
{
/*  A display typeface that shows every character: the characters its embedded font has
    come from that font, the block elements are drawn as the shapes they name, others
    come from a face of the machine that has them, and what no face has shows as a
    box with a cross, never as a blank. It keeps the embedded font's name, style and
    metrics, so it measures exactly as that font does.

    Each character is resolved once, the first time it is measured or drawn; glyph
    numbers are the characters themselves. Message thread.
*/
class DisplayTypeface final : public juce::Typeface
{
public:
    DisplayTypeface (juce::Typeface::Ptr embeddedFace, FontCoverage embeddedCoverage);

    enum class Source
    {
        embedded,   // the display font's own glyph
        drawn,      // a block element drawn here
        system,     // a face of the machine
        blank,      // white space or an invisible formatting character
        missing     // the box that stands for a character no face has
    };

    /** Where the character's shape comes from. */
    Source getSource (juce::juce_wchar character);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    struct Glyph
    {
        Source source = Source::missing;
        juce::Typeface::Ptr face;  // the face that draws it, or null for a drawn shape
        int faceGlyph = 0;
        float advance = 0.0f;
        juce::Path shape;          // the drawn shape, for drawn and missing glyphs
    };

    const Glyph& glyphFor (juce::juce_wchar character);
    Glyph resolve (juce::juce_wchar character);
    Glyph fromFace (juce::Typeface::Ptr face, juce::juce_wchar character, Source source) const;
    float cellWidth();

    juce::Typeface::Ptr embedded;
    FontCoverage coverage;
    std::unordered_map<juce::juce_wchar, Glyph> glyphs;
    float digitWidth = -1.0f;

    JUCE_DECLARE_NON_COPYABLE (DisplayTypeface)
};
} // namespace PlovisUI
