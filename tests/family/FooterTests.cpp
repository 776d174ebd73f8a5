/*
 * Checks the bar that holds the help strip and the window size button: their layout, the colours
 * and help text handed down, the click callback and the painted button. The footer is made inside
 * each test by the fixture, after the stored settings have been reset, so one test's help switch
 * cannot affect the next. Clicks go through the message queue, while painting is done directly
 * into an image.
 */
#include "family/Footer.h"
#include "ProductTheme.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
using qev::family::Footer;

struct FooterFixture : ::testing::Test
{
    FooterFixture()
    {
        testsupport::resetFamilySettings();
    }

    // The footer is destroyed before the reset, so no strip is alive while the stored settings are
    // cleared.
    ~FooterFixture() override
    {
        footer.reset();
        testsupport::resetFamilySettings();
    }

    Footer& make()
    {
        // A second call would destroy the first footer and leave its reference dangling. The root
        // and theme are declared before the footer, so they are destroyed after it.
        footer = std::make_unique<Footer> (root, theme);
        return *footer;
    }

    // The brightest ink in a column band of an image.
    static float inkIn (const juce::Image& image, int fromX, int toX)
    {
        // Gives the highest alpha from 0 to 1 over the full height, with toX itself left out. A
        // result of 0 means that the band is untouched.
        float best = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = fromX; x < toX; ++x)
                best = juce::jmax (best, image.getPixelAt (x, y).getFloatAlpha());
        return best;
    }

    qev::family::Theme theme = familytest::productTheme();
    juce::Component root;
    std::unique_ptr<Footer> footer;
};

TEST_F (FooterFixture, LaysOutStripAndSizeButton)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> button, strip;
    };

    auto& f = make();
    // At 1248 the button starts at 1248 - 84 = 1164 and the strip stops 10 pixels before it, at
    // 1154. At 60 the button keeps its size and is centred, (60 - 84) / 2 = -12, while the strip's
    // width stays at 0 instead of going negative.
    for (const auto& c : { Case { 1248, { 1164, 2, 84, 24 }, { 0, 0, 1154, 28 } },
                           Case { 84, { 0, 2, 84, 24 }, { 0, 0, 0, 28 } },
                           Case { 60, { -12, 2, 84, 24 }, { 0, 0, 0, 28 } } })
    {
        SCOPED_TRACE (c.width);
        f.setBounds (0, 0, c.width, 28);
        EXPECT_EQ (f.getSizeButton().getBounds(), c.button);
        EXPECT_EQ (f.getInfoStrip().getBounds(), c.strip);
    }
}

TEST_F (FooterFixture, HandsTheThemeToTheStripAndExplainsTheButton)
{
    auto& f = make();
    // The strip's accent and glyph share the theme's main text colour, while its running text
    // takes the dim one.
    EXPECT_EQ (f.getInfoStrip().accent, theme.text);
    EXPECT_EQ (f.getInfoStrip().text, theme.dimText);
    EXPECT_EQ (f.getInfoStrip().rule, theme.rule);
    EXPECT_EQ (f.getInfoStrip().glyph, theme.text);

    EXPECT_EQ (f.getSizeButton().getProperties()["qevHelpName"].toString(), "Window Size");
    EXPECT_EQ (f.getSizeButton().getProperties()["qevHelpDescription"].toString(),
               "Choose a size for the window. You can also drag its bottom-right corner.");
}

TEST_F (FooterFixture, ClickCallsTheEditorWithTheButton)
{
    auto& f = make();
    // triggerClick only posts the click, so the queue has to be pumped before the result can be
    // seen.
    f.getSizeButton().triggerClick();
    testsupport::pumpMessages();  // nothing set: nothing happens

    juce::Component* clickedWith = nullptr;
    int clicks = 0;
    f.onSizeClicked = [&] (juce::Component& c) { clickedWith = &c; ++clicks; };
    f.getSizeButton().triggerClick();
    testsupport::pumpMessages();

    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (clickedWith, &f.getSizeButton());
}

TEST_F (FooterFixture, SizeButtonShowsWhatTheEditorWroteAndLightsOnHover)
{
    auto& f = make();
    f.setBounds (0, 0, 1248, 28);
    auto& button = f.getSizeButton();
    EXPECT_EQ (button.getPercent(), 100);

    button.setPercent (120);
    EXPECT_EQ (button.getPercent(), 120);

    // Calls paintButton directly, so the hover state is an argument and no pointer is needed. The
    // image starts out clear, which makes bare areas read as alpha 0.
    const auto paintState = [&button] (bool highlighted)
    {
        juce::Image image (juce::Image::ARGB, 84, 24, true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, false);
        return image;
    };

    const auto idle = paintState (false);
    EXPECT_EQ (idle.getPixelAt (2, 12).getAlpha(), 0) << "no fill unless hovered";
    EXPECT_GT (inkIn (idle, 10, 42), 0.5f);
    // 191 / 255 is about 0.749; the extra 0.01 leaves room for rounding. The check above it rules
    // out a label that is missing.
    EXPECT_LE (inkIn (idle, 10, 42), 191.0f / 255.0f + 0.01f) << "the label is drawn at alpha 191";
    EXPECT_GT (inkIn (idle, 42, 74), 0.3f) << "the percentage follows the label";
    EXPECT_EQ (inkIn (idle, 0, 9), 0.0f);

    const auto hovered = paintState (true);
    // Sampled near the left edge, where the idle button has no ink, so the colour can come only
    // from the hover fill.
    EXPECT_EQ (hovered.getPixelAt (3, 12), theme.raisedRule);
}
} // namespace
