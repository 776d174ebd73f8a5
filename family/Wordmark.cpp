/*
 * Places one drawing by the measurements of another: the plain artwork is parsed only for its
 * bounds, while the block artwork is what gets painted. drawWordmark fetches both cached drawings,
 * placeWordmark computes the target rectangle and drawWordmarkWith paints a recoloured copy into
 * it. Unusable artwork arrives as null, which ends the call with nothing drawn.
 */
#include "family/Wordmark.h"

#include "BinaryData.h"

namespace qev::detail
{
namespace
{
// The plain mark's height relative to the area, and how far the block mark's ink
// top sits below the plain mark's in the artwork.
constexpr float plainHeightShare = 0.83435893f;
constexpr float blockTopOffset = 18.72f;

std::unique_ptr<juce::Drawable> parseArtwork (const char* data, int size)
{
    auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));

    if (xml == nullptr)
        return {};

    auto drawable = juce::Drawable::createFromSVG (*xml);

    // Artwork without ink would give an infinite scale.
    if (drawable != nullptr && drawable->getDrawableBounds().isEmpty())
        return {};

    return drawable;
}
} // namespace

const juce::Drawable* getPlainWordmark()
{
    // Parsed on the first call and kept, even when the result is null, so a failure is not
    // retried. The static owns what the returned pointer refers to.
    static const auto plain = parseArtwork (BinaryData::Orvallewordmark_svg, BinaryData::Orvallewordmark_svgSize);
    return plain.get();
}

const juce::Drawable* getBlockWordmark()
{
    static const auto block = parseArtwork (BinaryData::Orvalleblockwordmark_svg, BinaryData::Orvalleblockwordmark_svgSize);
    return block.get();
}

juce::Rectangle<float> placeWordmark (juce::Rectangle<float> area,
                                      juce::Rectangle<float> plainBounds,
                                      juce::Rectangle<float> blockBounds)
{
    if (area.getHeight() <= 0.0f || plainBounds.isEmpty() || blockBounds.isEmpty())
        return {};

    // One factor serves both axes, so the mark keeps its proportions; the area's width sets no
    // limit. An area 40 high and a plain mark 80 high give s = 0.417, and the centred plain mark
    // would start 3.3 below the area's top.
    const auto s = area.getHeight() / plainBounds.getHeight() * plainHeightShare;
    const auto y = area.getY() + area.getHeight() / 2.0f
                 - plainBounds.getHeight() * s / 2.0f
                 - (plainBounds.getY() + blockTopOffset - blockBounds.getY()) * s;

    return { area.getX(), y, blockBounds.getWidth() * s, blockBounds.getHeight() * s };
}

void drawWordmarkWith (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                       const juce::Drawable* plain, const juce::Drawable* block)
{
    if (plain == nullptr || block == nullptr)
        return;

    const auto destination = placeWordmark (area, plain->getDrawableBounds(), block->getDrawableBounds());

    if (destination.isEmpty())
        return;

    auto recoloured = block->createCopy();
    recoloured->replaceColour (juce::Colours::black, colour);
    recoloured->drawWithin (g, destination, juce::RectanglePlacement::stretchToFit, 1.0f);
}
} // namespace qev::detail

namespace qev::family
{
void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    detail::drawWordmarkWith (g, area, colour, detail::getPlainWordmark(), detail::getBlockWordmark());
}
} // namespace qev::family
