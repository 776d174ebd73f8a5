/*
 * Turns font files linked into the binary into typefaces and builds sized fonts from them. Each
 * typeface passes a check of its first bytes before the framework parses it, and unusable data
 * yields the default typeface instead. The font getters share one set of typefaces that the first
 * call loads as a whole; later calls only pick from it and set a height. The licence text is put
 * together separately from its own embedded files.
 */
#include "family/FamilyFonts.h"

#include "BinaryData.h"

#include <cstring>

namespace qev
{
namespace detail
{
namespace
{
// Only TrueType and OpenType outlines load everywhere the family ships (WOFF does not),
// and the framework's Linux loader crashes on data that is no font at all.
bool looksLikeTrueTypeOrOpenType (const void* data, size_t size)
{
    // Twelve bytes is the length of the header that starts a TrueType or OpenType file, so
    // anything shorter cannot be a font. The test also keeps the four-byte comparison below inside
    // the data.
    if (data == nullptr || size < 12)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto tagIs = [bytes] (const char* tag) { return std::memcmp (bytes, tag, 4) == 0; };
    // memcmp with a fixed length is needed because the first tag contains zero bytes, at which a
    // string comparison would stop. A font collection, which begins with "ttcf", matches none of
    // these.
    return tagIs ("\x00\x01\x00\x00") || tagIs ("OTTO") || tagIs ("true");
}
} // namespace

juce::Typeface::Ptr loadTypefaceOrDefault (const void* data, size_t size)
{
    // A matching tag proves little about the rest of the file, so a null typeface or one without a
    // name also falls through to the default.
    if (looksLikeTrueTypeOrOpenType (data, size))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);
            typeface != nullptr && typeface->getName().isNotEmpty())
            return typeface;

    // The height has no effect here, since just the typeface is taken from this font.
    return juce::Font (12.0f).getTypefacePtr();
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}
} // namespace detail

namespace
{
struct FamilyTypefaces
{
    juce::Typeface::Ptr interRegular  = detail::loadTypefaceOrDefault (BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize);
    juce::Typeface::Ptr interMedium   = detail::loadTypefaceOrDefault (BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize);
    juce::Typeface::Ptr interSemiBold = detail::loadTypefaceOrDefault (BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize);
    juce::Typeface::Ptr interBold     = detail::loadTypefaceOrDefault (BinaryData::InterBold_ttf, BinaryData::InterBold_ttfSize);
    juce::Typeface::Ptr monoRegular   = detail::loadTypefaceOrDefault (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize);
    juce::Typeface::Ptr monoBold      = detail::loadTypefaceOrDefault (BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize);
    juce::Typeface::Ptr title         = detail::loadTypefaceOrDefault (BinaryData::MichromaRegular_ttf, BinaryData::MichromaRegular_ttfSize);
};

const FamilyTypefaces& typefaces()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // first caller pays for loading the whole set.
    static const FamilyTypefaces loaded;
    return loaded;
}
} // namespace

juce::Typeface::Ptr getFamilyTypeface (int style)
{
    const auto& faces = typefaces();

    switch (style)
    {
        case 1:  return faces.interMedium;
        case 2:  return faces.interSemiBold;
        case 3:  return faces.interBold;
        default: return faces.interRegular;
    }
}

juce::Font getFamilyFont (float height, int style)
{
    return detail::makeFont (getFamilyTypeface (style), height);
}

juce::Font getLabelFont (float height)
{
    // The factor is a share of the font height: at height 11 it adds about 1.3 units after each
    // character.
    return getFamilyFont (height, 2).withExtraKerningFactor (0.12f);
}

juce::Font getMonoFont (float height, bool bold)
{
    const auto& faces = typefaces();
    return detail::makeFont (bold ? faces.monoBold : faces.monoRegular, height);
}

juce::Font getTitleFont (float height)
{
    return detail::makeFont (typefaces().title, height);
}

juce::String getFontLicenceText()
{
    juce::String text;

    // This list is independent of FamilyTypefaces, so a newly embedded font needs its licence
    // added here too.
    for (auto [data, size] : { std::pair { BinaryData::InterOFL_txt, BinaryData::InterOFL_txtSize },
                               std::pair { BinaryData::JetBrainsMonoOFL_txt, BinaryData::JetBrainsMonoOFL_txtSize },
                               std::pair { BinaryData::MichromaOFL_txt, BinaryData::MichromaOFL_txtSize },
                               std::pair { BinaryData::ChakraPetchOFL_txt, BinaryData::ChakraPetchOFL_txtSize } })
        text << juce::String::fromUTF8 (data, size) << "\n\n";

    return text;
}
} // namespace qev
