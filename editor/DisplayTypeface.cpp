/*
 * Presents several glyph sources as one typeface. Text is laid out with the characters themselves
 * as glyph numbers, and the drawing calls use those numbers to find the same cached entry. Each
 * entry either names a face and that face's own glyph number, or has a null face and carries its
 * own shape, which may be empty. resolve picks the source on first use, and the order of its tests
 * decides which one wins.
 */
#include "editor/DisplayTypeface.h"

#include "editor/DrawnGlyphs.h"
#include "editor/SystemGlyphFaces.h"
#include "editor/TextFit.h"

namespace PlovisUI
{
namespace
{
/** Characters that show nothing by intent: zero-width spaces and joiners, direction
    marks, word joiners and variation selectors. */
bool isInvisibleFormatCharacter (juce::juce_wchar c) noexcept
{
    return (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2060 && c <= 0x2064)
        || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff || c == 0x00ad || c == 0x034f
        || (c >= 0x180b && c <= 0x180e) || (c >= 0xe0100 && c <= 0xe01ef);
}
} // namespace

// The base class is initialised first, so the name and style are read before the pointer is moved
// away. The face must not be null.
DisplayTypeface::DisplayTypeface (juce::Typeface::Ptr embeddedFace, FontCoverage embeddedCoverage)
    : juce::Typeface (embeddedFace->getName(), embeddedFace->getStyle()),
      embedded (std::move (embeddedFace)),
      coverage (std::move (embeddedCoverage))
{
}

float DisplayTypeface::getAscent() const { return embedded->getAscent(); }
float DisplayTypeface::getDescent() const { return embedded->getDescent(); }
float DisplayTypeface::getHeightToPointsFactor() const { return embedded->getHeightToPointsFactor(); }
bool DisplayTypeface::isHinted() const { return embedded->isHinted(); }

DisplayTypeface::Source DisplayTypeface::getSource (juce::juce_wchar character)
{
    return glyphFor (character).source;
}

// Adds the same advances as getGlyphPositions, so the width equals the last offset given there.
float DisplayTypeface::getStringWidth (const juce::String& text)
{
    float width = 0.0f;

    for (auto c : text)
        width += glyphFor (c).advance;

    return width;
}

// Adds one offset more than glyphs: two characters of advance 0.5 give 0, 0.5 and 1. The last
// offset is the end of the text.
void DisplayTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& resultGlyphs, juce::Array<float>& xOffsets)
{
    float x = 0.0f;
    xOffsets.add (x);

    for (auto c : text)
    {
        x += glyphFor (c).advance;
        resultGlyphs.add ((int) c);
        xOffsets.add (x);
    }
}

bool DisplayTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    const auto& glyph = glyphFor ((juce::juce_wchar) glyphNumber);

    // The face knows only its own numbering, so the character is swapped for the stored glyph
    // number.
    if (glyph.face != nullptr)
        return glyph.face->getOutlineForGlyph (glyph.faceGlyph, path);

    // A blank glyph gives an empty path and still counts as success.
    path = glyph.shape;
    return true;
}

juce::EdgeTable* DisplayTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    const auto& glyph = glyphFor ((juce::juce_wchar) glyphNumber);

    // A face's own glyphs render exactly as that face renders them.
    if (glyph.face != nullptr)
        return glyph.face->getEdgeTableForGlyph (glyph.faceGlyph, transform, fontHeight);

    if (glyph.shape.isEmpty())
        return nullptr;

    // The caller takes ownership of the table. Its bounds get one spare pixel on the left and
    // right.
    return new juce::EdgeTable (glyph.shape.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                glyph.shape, transform);
}

// The returned reference stays valid as the cache grows, because an unordered_map does not move
// its elements when it rehashes. Nothing removes entries, so a character keeps its first result.
const DisplayTypeface::Glyph& DisplayTypeface::glyphFor (juce::juce_wchar character)
{
    if (auto it = glyphs.find (character); it != glyphs.end())
        return it->second;

    return glyphs.emplace (character, resolve (character)).first->second;
}

DisplayTypeface::Glyph DisplayTypeface::fromFace (juce::Typeface::Ptr face, juce::juce_wchar c, Source source) const
{
    juce::Array<int> faceGlyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString (c), faceGlyphs, offsets);

    Glyph glyph;
    glyph.source = source;
    glyph.face = face;
    glyph.faceGlyph = faceGlyphs.isEmpty() ? 0 : faceGlyphs.getFirst();
    // For a one-character string, the second offset is that character's advance.
    glyph.advance = offsets.size() > 1 ? offsets[1] : 0.0f;
    return glyph;
}

float DisplayTypeface::cellWidth()
{
    // The display fonts are monospaced: a digit's advance is the width of every cell.
    if (digitWidth < 0.0f)
        digitWidth = fromFace (embedded, '0', Source::embedded).advance;

    return digitWidth;
}

DisplayTypeface::Glyph DisplayTypeface::resolve (juce::juce_wchar c)
{
    // Control characters behave as the embedded font has always made them behave.
    if (coverage.contains (c) || c < 0x20 || c == 0x7f)
        return fromFace (embedded, c, Source::embedded);

    Glyph glyph;

    // Tested before the machine's faces, so blocks the embedded font lacks are drawn to fill the
    // cell's full width, ascent and descent, and neighbours meet without gaps.
    if (isBlockElement (c))
    {
        glyph.source = Source::drawn;
        glyph.advance = cellWidth();
        glyph.shape = makeBlockElementGlyph (c, glyph.advance, getAscent(), getDescent());
        return glyph;
    }

    // Must come before the system lookup, where a face could give these characters a visible shape
    // or a width. The advance stays 0.
    if (isInvisibleFormatCharacter (c))
    {
        glyph.source = Source::blank;
        return glyph;
    }

    if (auto system = findSystemGlyph (c); system.face != nullptr)
    {
        glyph.source = Source::system;
        glyph.face = system.face;
        glyph.faceGlyph = system.glyph;
        glyph.advance = system.advance;
        return glyph;
    }

    // Reached only when no system face has the space; it then takes the width of the embedded
    // font's ordinary space.
    if (isFitWhiteSpace ((char32_t) c))
    {
        glyph.source = Source::blank;
        glyph.advance = fromFace (embedded, ' ', Source::embedded).advance;
        return glyph;
    }

    // The face stays null, so the drawing calls use the box shape stored here.
    glyph.source = Source::missing;
    glyph.advance = cellWidth();
    glyph.shape = makeMissingGlyph (glyph.advance, getAscent());
    return glyph;
}
} // namespace PlovisUI
