/*
 * Checks where the wordmark is placed and what is really painted. The placement tests work on
 * plain rectangles, one test ties those figures to the artwork in use, and the rest draw into a
 * cleared software image and look at its pixels.
 */
#include "family/Wordmark.h"

#include <gtest/gtest.h>

namespace
{
void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}

// Cleared to alpha 0, which inkBox() needs to tell ink from background, and a software image so
// that the pixels do not depend on a platform's renderer.
juce::Image transparentImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

// The box around every pixel with any ink in it, or empty.
juce::Rectangle<int> inkBox (const juce::Image& image, juce::Rectangle<int> within)
{
    juce::Rectangle<int> box;
    bool found = false;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                box = found ? box.getUnion (pixel) : pixel;
                found = true;
            }
    return box;
}

TEST (Wordmark, PlacementScalesFromThePlainMarkAndCentresIt)
{
    const juce::Rectangle<float> plain { 0.0f, 0.0f, 100.0f, 20.0f };
    const juce::Rectangle<float> block { 0.0f, 18.72f, 106.874f, 20.0f };

    // The scale follows the height: 26 gives 21.6933, so the factor is 21.6933 / 20 = 1.0847 and
    // the width 106.874 * 1.0847 = 115.92. The remaining 4.3067 is split above and below, hence y
    // = 16 + 2.1533.
    expectRect (qev::detail::placeWordmark ({ 0.0f, 16.0f, 115.92296f, 26.0f }, plain, block),
                { 0.0f, 18.1533f, 115.9226f, 21.6933f }, 0.001f);
    // The area's width sets no limit: the result is 89.17 wide in an area of 84.
    expectRect (qev::detail::placeWordmark ({ 412.0f, 278.0f, 84.0f, 20.0f }, plain, block),
                { 412.0f, 279.6564f, 89.1713f, 16.6872f }, 0.001f);
}

TEST (Wordmark, NothingIsPlacedWithoutHeightOrInk)
{
    const juce::Rectangle<float> plain { 0.0f, 0.0f, 100.0f, 20.0f };
    const juce::Rectangle<float> block { 0.0f, 18.72f, 106.874f, 20.0f };

    EXPECT_TRUE (qev::detail::placeWordmark ({ 0.0f, 0.0f, 100.0f, 0.0f }, plain, block).isEmpty());
    EXPECT_TRUE (qev::detail::placeWordmark ({ 0.0f, 0.0f, 100.0f, -4.0f }, plain, block).isEmpty());
    EXPECT_TRUE (qev::detail::placeWordmark ({ 0.0f, 0.0f, 100.0f, 26.0f }, {}, block).isEmpty());
    EXPECT_TRUE (qev::detail::placeWordmark ({ 0.0f, 0.0f, 100.0f, 26.0f }, plain, {}).isEmpty());
}

TEST (Wordmark, ArtworkMeetsTheGeometryTheDrawingReliesOn)
{
    auto* plain = qev::detail::getPlainWordmark();
    auto* block = qev::detail::getBlockWordmark();
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (block, nullptr);
    EXPECT_FALSE (plain->isTransformed());
    EXPECT_FALSE (block->isTransformed());

    const auto p = plain->getDrawableBounds();
    const auto b = block->getDrawableBounds();
    EXPECT_NEAR (b.getY() - p.getY(), 18.72f, 0.001f);
    // With a height of 20 this gives 106.874, the block width used in the placement tests, so
    // artwork with other proportions needs those rectangles changed too.
    EXPECT_NEAR (b.getWidth(), 5.34371f * p.getHeight(), 0.01f);
    EXPECT_NEAR (b.getHeight(), p.getHeight(), 0.001f);
}

TEST (Wordmark, HeaderAreaGetsTheHeightAndWidthTheHeaderExpects)
{
    auto image = transparentImage (140, 40);
    {
        juce::Graphics g (image);
        qev::family::drawWordmark (g, { 0.0f, 5.0f, 115.92296f, 26.0f }, juce::Colours::white);
    }

    const auto ink = inkBox (image, image.getBounds());
    EXPECT_NEAR (ink.getX(), 0, 1);
    // Edges are antialiased and the box counts whole pixels, so the sizes can only be matched to
    // within a pixel or so.
    EXPECT_NEAR (ink.getWidth(), 115.92, 1.5);
    EXPECT_NEAR (ink.getHeight(), 21.69, 1.5);
    EXPECT_NEAR (ink.getCentreY(), 5 + 13, 1);
}

TEST (Wordmark, EachCallRecoloursAFreshCopy)
{
    const auto accent = juce::Colour (0xff72e0a4);
    auto image = transparentImage (120, 90);
    {
        juce::Graphics g (image);
        qev::family::drawWordmark (g, { 0.0f, 0.0f, 116.0f, 26.0f }, juce::Colours::white);
        // If this accent stayed behind in the shared artwork, the white mark drawn after it would
        // show it.
        qev::family::drawWordmark (g, { 0.0f, 30.0f, 116.0f, 26.0f }, accent);
        qev::family::drawWordmark (g, { 0.0f, 60.0f, 116.0f, 26.0f }, juce::Colours::white);
    }

    const std::pair<int, juce::Colour> bands[] = { { 0, juce::Colours::white }, { 30, accent }, { 60, juce::Colours::white } };
    for (auto [top, colour] : bands)
    {
        // Edge pixels are blended, so only those with full alpha are held to the exact colour. The
        // count guards against a band with none, where the loop would check nothing.
        int opaque = 0;
        for (int y = top; y < top + 26; ++y)
            for (int x = 0; x < 120; ++x)
                if (auto pixel = image.getPixelAt (x, y); pixel.getAlpha() == 255)
                {
                    ++opaque;
                    EXPECT_EQ (pixel.getARGB(), colour.getARGB()) << x << "," << y;
                }
        EXPECT_GT (opaque, 100) << "band at " << top;
    }
}

TEST (Wordmark, UnusableArtworkOrAnAreaWithoutHeightDrawsNothing)
{
    auto image = transparentImage (120, 40);
    {
        juce::Graphics g (image);
        qev::detail::drawWordmarkWith (g, { 0.0f, 0.0f, 116.0f, 26.0f }, juce::Colours::white, nullptr, qev::detail::getBlockWordmark());
        qev::detail::drawWordmarkWith (g, { 0.0f, 0.0f, 116.0f, 26.0f }, juce::Colours::white, qev::detail::getPlainWordmark(), nullptr);

        // A composite without children has no bounds to scale from, so it has to be treated like
        // missing artwork.
        juce::DrawableComposite empty;
        qev::detail::drawWordmarkWith (g, { 0.0f, 0.0f, 116.0f, 26.0f }, juce::Colours::white, &empty, &empty);
        qev::family::drawWordmark (g, { 0.0f, 0.0f, 116.0f, 0.0f }, juce::Colours::white);
    }

    EXPECT_TRUE (inkBox (image, image.getBounds()).isEmpty());
}
} // namespace
