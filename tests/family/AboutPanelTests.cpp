/*
 * Checks the panel that covers the editor: where its parts sit, what closes it, what its link does
 * and how it is painted. Tests build their panels through the fixture, which fixes the size at
 * 1280 by 816 and turns the close and link callbacks into a counter and a list, so no browser is
 * started. Mouse and key events go straight to the panel's handlers, and results are read from its
 * getters, those two records or a painted image. Expected positions are in panel coordinates and
 * hold for that size alone.
 */
#include "family/AboutPanel.h"
#include "family/FamilyFonts.h"
#include "ProductTheme.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using qev::family::AboutInfo;
using qev::family::AboutPanel;
using testsupport::mouseAt;

// The fourth field, the description, is left empty, so tests that need one set it on their own
// copy. The address carries both a query and a fragment, which lets the link test see that neither
// is lost.
AboutInfo productInfo()
{
    return { "QUILLOX", "Type it. Play it.", "1.1.1", {}, "Robot words from the CMU Pronouncing Dictionary.",
             "https://orvalle.example/plugins/quillox/?review=1#reviews" };
}

struct AboutFixture : ::testing::Test
{
    // Both callbacks capture the fixture, so a panel must not outlive it; the tests keep their
    // panels in locals. Bounds are set here because hit tests and layout getters depend on them.
    std::unique_ptr<AboutPanel> make (AboutInfo info)
    {
        auto panel = std::make_unique<AboutPanel> (theme, std::move (info));
        panel->setBounds (0, 0, 1280, 816);
        panel->onClose = [this] { ++closes; };
        // Passing true keeps the query parameters in the recorded text; without it the link test
        // could not check them.
        panel->openLink = [this] (const juce::URL& url) { opened.push_back (url.toString (true)); };
        return panel;
    }

    // Sends a mouse-up without a mouse-down before it. The press position travels inside the
    // event, so a drag from one place to another needs one call.
    static void release (AboutPanel& p, juce::Point<float> at, juce::Point<float> pressedAt)
    {
        p.mouseUp (mouseAt (p, at, {}, pressedAt));
    }

    qev::family::Theme theme = familytest::productTheme();
    int closes = 0;
    std::vector<juce::String> opened;
};

TEST_F (AboutFixture, CardLinkAndSmallPrintSitWhereTheLayoutPutsThem)
{
    auto panel = make (productInfo());

    EXPECT_EQ (panel->getDescriptionHeight(), 0);
    // The card is centred: (1280 - 520) / 2 = 380 and (816 - 316) / 2 = 250. The small print is
    // inset by 32 on each side, giving x = 412 and a width of 520 - 64 = 456.
    EXPECT_EQ (panel->getCardBounds(), juce::Rectangle<float> (380.0f, 250.0f, 520.0f, 316.0f));
    EXPECT_EQ (panel->getSmallPrintBounds(), juce::Rectangle<float> (412.0f, 488.0f, 456.0f, 28.0f));

    const auto link = panel->getReviewLinkBounds();
    // The link ends at the same inset: 380 + 520 - 32 = 868. Its bottom is 28 above the card's, at
    // 566 - 28 = 538.
    EXPECT_FLOAT_EQ (link.getRight(), 868.0f);
    EXPECT_FLOAT_EQ (link.getBottom(), 538.0f);
    EXPECT_FLOAT_EQ (link.getHeight(), 16.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (qev::getFamilyFont (11.0f, 2), AboutPanel::linkText, 0.0f, 0.0f);
    // The width is measured from the same font and text instead of being written as a number, plus
    // 4 pixels of room.
    EXPECT_FLOAT_EQ (link.getWidth(), glyphs.getBoundingBox (0, -1, true).getWidth() + 4.0f);
}

TEST_F (AboutFixture, ADescriptionGrowsTheCardByWhatItNeeds)
{
    auto info = productInfo();
    info.description = "A short line.";
    auto shortOne = make (info);
    // A short text still gets 110 pixels, and 206 + 110 = 316 is the height the card also has with
    // no description. The card therefore starts to grow only past 110.
    EXPECT_EQ (shortOne->getDescriptionHeight(), 110);
    EXPECT_FLOAT_EQ (shortOne->getCardBounds().getHeight(), 316.0f);

    info.description = juce::String::repeatedString ("Every character becomes a short sound in key. ", 40);
    auto longOne = make (info);
    const int d = longOne->getDescriptionHeight();
    EXPECT_GT (d, 110);
    EXPECT_FLOAT_EQ (longOne->getCardBounds().getHeight(), 206.0f + (float) d);

    // The height holds every line of the text, the first one included.
    const auto font = qev::getFamilyFont (12.5f, 0);
    juce::GlyphArrangement glyphs;
    // Wraps at 456, the card's width less its two insets, so the line breaks are comparable with
    // the panel's.
    glyphs.addJustifiedText (font, info.description, 0.0f, 0.0f, 456.0f, juce::Justification::topLeft);
    const float textHeight = glyphs.getBoundingBox (0, -1, true).getHeight();
    // 18 pixels of the description's height are not counted as room for text.
    EXPECT_GE ((float) d - 18.0f, textHeight);
}

TEST_F (AboutFixture, CloseFollowsWhereTheButtonWasReleased)
{
    auto panel = make (productInfo());
    // The card spans x 380 to 900 and y 250 to 566, so the first point is clear of it and the
    // second is within it.
    const juce::Point<float> outside { 100.0f, 100.0f }, inside { 500.0f, 300.0f };

    struct Case
    {
        juce::Point<float> pressed, released;
        int closes;
    };

    // In the two mixed cases press and release disagree, and the result follows the release: a
    // drag out of the card closes, a drag into it does not.
    for (const auto& c : { Case { outside, outside, 1 }, Case { inside, inside, 0 },
                           Case { outside, inside, 0 }, Case { inside, outside, 1 } })
    {
        // One panel serves all four cases, so the count starts again for each.
        closes = 0;
        release (*panel, c.released, c.pressed);
        EXPECT_EQ (closes, c.closes) << "pressed " << c.pressed.toString() << " released " << c.released.toString();
    }
}

TEST_F (AboutFixture, TheLinkOpensThroughTheSeamAndNeverCloses)
{
    auto panel = make (productInfo());
    const auto onLink = panel->getReviewLinkBounds().getCentre();

    release (*panel, onLink, onLink);
    EXPECT_EQ (closes, 0);
    ASSERT_EQ (opened.size(), 1u);

    const juce::URL url (opened[0]);
    EXPECT_EQ (url.getDomain(), "orvalle.example");
    EXPECT_EQ (url.getSubPath (false), "plugins/quillox/");
    EXPECT_TRUE (opened[0].contains ("?review=1#reviews"));

    auto info = productInfo();
    info.reviewUrl = {};
    auto withoutLink = make (info);
    // Releases at the point where the first panel had its link. With an empty address nothing more
    // is opened, so the list keeps its single entry.
    release (*withoutLink, onLink, onLink);
    EXPECT_EQ (opened.size(), 1u);
    EXPECT_EQ (closes, 0) << "the link's place is inside the card";
}

TEST_F (AboutFixture, EscapeWithoutModifiersCloses)
{
    auto panel = make (productInfo());
    EXPECT_TRUE (panel->getWantsKeyboardFocus());

    using juce::KeyPress;
    using juce::ModifierKeys;
    // Escape with Shift, Ctrl or Alt is reported as not handled, which in JUCE lets the key travel
    // on to other components.
    EXPECT_FALSE (panel->keyPressed (KeyPress (KeyPress::escapeKey, ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (panel->keyPressed (KeyPress (KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (panel->keyPressed (KeyPress (KeyPress::escapeKey, ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (panel->keyPressed (KeyPress ('a')));
    EXPECT_EQ (closes, 0);

    EXPECT_TRUE (panel->keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);

    // Without a close callback even plain Escape must be left unhandled, or the key would be
    // swallowed with no effect.
    panel->onClose = nullptr;
    EXPECT_FALSE (panel->keyPressed (KeyPress (KeyPress::escapeKey)));
}

TEST_F (AboutFixture, HoveringTheLinkUnderlinesItAndShowsAHand)
{
    auto panel = make (productInfo());
    const auto link = panel->getReviewLinkBounds();
    // The link spans y 522 to 538, so this gives 522 + 8 + 7 = 537, the last pixel row inside it.
    const int underlineY = (int) (link.getY() + link.getHeight() / 2.0f + 7.0f);
    const int underlineX = (int) link.getCentreX();

    // Paints afresh on each call, so it shows the hover state of that moment.
    const auto underlineInk = [&]
    {
        const auto image = testsupport::paintToImage (*panel);
        return image.getPixelAt (underlineX, underlineY).getGreen();
    };

    const auto before = underlineInk();
    panel->mouseMove (mouseAt (*panel, link.getCentre()));
    EXPECT_TRUE (panel->isLinkHovered());
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    // The sum is an int, so adding 100 to the 8-bit channel cannot wrap round.
    EXPECT_GT (underlineInk(), before + 100);

    panel->mouseMove (mouseAt (*panel, { 500.0f, 300.0f }));
    EXPECT_FALSE (panel->isLinkHovered());
    EXPECT_EQ (panel->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (underlineInk(), before);
}

TEST_F (AboutFixture, PaintsTheCardOverADimmedEditor)
{
    auto panel = make (productInfo());
    const auto image = testsupport::paintToImage (*panel);

    // This corner is far outside the card, so only the dimming layer shows: black at alpha 140.
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::black.withAlpha ((juce::uint8) 140));

    // The card's gradient runs from the lightened surface at its top to the darkened one at its bottom.
    const auto top = image.getPixelAt (640, 252), bottom = image.getPixelAt (640, 563);
    // The samples lie on the card's centre column, 2 pixels below its top and 3 above its bottom,
    // a little way into the gradient; the tolerance of 3 allows for that.
    EXPECT_NEAR (top.getRed(), 0x26, 3);
    EXPECT_NEAR (bottom.getRed(), 0x0b, 3);
}
} // namespace
