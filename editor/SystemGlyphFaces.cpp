#include "editor/SystemGlyphFaces.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fontconfig/fontconfig.h>
#endif

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace PlovisUI
{
namespace
{
struct FaceName
{
    juce::String family, style;
};

#if JUCE_LINUX || JUCE_BSD
/** Every font fontconfig knows, sorted once by how well it matches a regular
    monospaced face. */
class FontconfigFonts
{
public:
    FontconfigFonts()
    {
        if (FcInit() == FcFalse)
            return;

        auto* pattern = FcNameParse (reinterpret_cast<const FcChar8*> ("monospace:style=Regular"));

        if (pattern == nullptr)
            return;

        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);
        FcResult result = FcResultNoMatch;
        fonts.reset (FcFontSort (nullptr, pattern, FcFalse, nullptr, &result));
        FcPatternDestroy (pattern);
    }

    /** The first few fonts, in that order, that have the character as an outline. */
    std::vector<FaceName> facesWith (juce::juce_wchar c) const
    {
        std::vector<FaceName> found;

        if (fonts == nullptr)
            return found;

        for (int i = 0; i < fonts->nfont && found.size() < 4; ++i)
        {
            auto* font = fonts->fonts[i];
            FcCharSet* characters = nullptr;
            FcBool outline = FcTrue, colour = FcFalse;
            FcChar8* family = nullptr;
            FcChar8* style = nullptr;

            FcPatternGetBool (font, FC_OUTLINE, 0, &outline);
            FcPatternGetBool (font, FC_COLOR, 0, &colour);

            // Bitmap and colour faces have no outline for the framework to draw.
            if (outline == FcFalse || colour == FcTrue
                || FcPatternGetCharSet (font, FC_CHARSET, 0, &characters) != FcResultMatch
                || FcCharSetHasChar (characters, (FcChar32) c) == FcFalse
                || FcPatternGetString (font, FC_FAMILY, 0, &family) != FcResultMatch)
                continue;

            FcPatternGetString (font, FC_STYLE, 0, &style);
            found.push_back ({ juce::String::fromUTF8 (reinterpret_cast<const char*> (family)),
                               style != nullptr ? juce::String::fromUTF8 (reinterpret_cast<const char*> (style)) : juce::String() });
        }

        return found;
    }

private:
    struct Destroy { void operator() (FcFontSet* set) const { FcFontSetDestroy (set); } };
    std::unique_ptr<FcFontSet, Destroy> fonts;
};

std::vector<FaceName> candidateFaces (juce::juce_wchar c)
{
    static const FontconfigFonts fonts;
    return fonts.facesWith (c);
}
#else
std::vector<FaceName> candidateFaces (juce::juce_wchar)
{
    // Faces that come with the system and between them cover symbols and most scripts.
    return { { "Segoe UI Symbol", {} }, { "Segoe UI", {} }, { "Microsoft YaHei", {} }, { "Yu Gothic", {} },
             { "Malgun Gothic", {} }, { "Nirmala UI", {} }, { "Segoe UI Historic", {} }, { "Ebrima", {} },
             { "Arial Unicode MS", {} }, { "Apple Symbols", {} }, { "PingFang SC", {} }, { "Hiragino Sans", {} } };
}
#endif

juce::Typeface::Ptr faceNamed (const FaceName& name)
{
    // A face that cannot be made is remembered as null, so it is not tried again.
    static std::map<std::pair<juce::String, juce::String>, juce::Typeface::Ptr> faces;
    const auto key = std::make_pair (name.family, name.style);

    if (auto it = faces.find (key); it != faces.end())
        return it->second;

    juce::Font font (name.family, 10.0f, juce::Font::plain);

    if (name.style.isNotEmpty())
        font.setTypefaceStyle (name.style);

    auto face = juce::Typeface::createSystemTypefaceFor (font);

    if (face != nullptr && face->getName() != name.family)
        face = nullptr;  // the framework gave its default face instead

    return faces[key] = face;
}

/** The character's glyph in a face, when the face really draws it: a glyph other
    than the missing one (0), with an outline. */
SystemGlyph glyphIn (juce::Typeface::Ptr face, juce::juce_wchar c)
{
    if (face == nullptr)
        return {};

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

    if (glyphs.size() != 1 || glyphs[0] == 0 || offsets.size() < 2)
        return {};

    juce::Path outline;

    if (! face->getOutlineForGlyph (glyphs[0], outline) || outline.isEmpty())
        return {};

    return { face, glyphs[0], offsets[1] };
}
} // namespace

SystemGlyph findSystemGlyph (juce::juce_wchar c)
{
    static std::unordered_map<juce::juce_wchar, SystemGlyph> found;

    if (auto it = found.find (c); it != found.end())
        return it->second;

    SystemGlyph glyph;

    for (const auto& name : candidateFaces (c))
        if ((glyph = glyphIn (faceNamed (name), c)).face != nullptr)
            break;

    return found[c] = glyph;
}
} // namespace PlovisUI
