/*
 * Checks the top bar: a preset pill in the middle, an info button at the right, and the product
 * name, rule and title drawn by the bar itself. The fixture connects the pill to a small spy that
 * keeps a current preset and records the steps and menu requests, so a press can be followed from
 * the pill to the spy and back to the name shown. Changes made directly in the spy reach the pill
 * through its timer callback, which the tests call themselves. Coordinates assume a bar of 1248 by
 * 58.
 */
#include "family/Header.h"
#include "ProductTheme.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using qev::family::Header;
using qev::family::PresetPill;
using qev::family::PresetPillCallbacks;
using testsupport::mouseAt;

// A stand-in preset list: steps move through three named programs.
struct PresetSpy
{
    // The callbacks capture the spy by pointer, so it must stay in place and outlive the pill that
    // uses them.
    PresetPillCallbacks callbacks()
    {
        PresetPillCallbacks c;
        c.category = [this] { return category; };
        c.name = [this] { return names[(size_t) current]; };
        c.isChanged = [this] { return changed; };
        // Adding 3 before the remainder keeps the index from going negative: stepping back from 0
        // gives (0 - 1 + 3) % 3 = 2, the last name.
        c.step = [this] (int delta) { steps.push_back (delta); current = (current + delta + 3) % 3; };
        c.showMenu = [this] (juce::Component& at) { menuAt = &at; ++menus; };
        return c;
    }

    std::vector<juce::String> names { "Ship Computer", "Glass Rain", "Lead" };
    juce::String category = "Voices";
    bool changed = false;
    int current = 0, menus = 0;
    juce::Component* menuAt = nullptr;
    std::vector<int> steps;
};

struct HeaderFixture : ::testing::Test
{
    HeaderFixture() { header.setBounds (0, 0, 1248, 58); }

    PresetPill& pill() { return header.getPresetPill(); }

    // Presses at half the pill's height of 34, so only x decides which zone is hit.
    void pressPill (float x) { pill().mouseDown (mouseAt (pill(), { x, 17.0f }, juce::ModifierKeys::leftButtonModifier)); }

    qev::family::Theme theme = familytest::productTheme();
    // Declared before the header because the header's initialiser takes its callbacks; it is also
    // destroyed after the header.
    PresetSpy spy;
    Header header { theme, "QUILLOX", "Type it. Play it.", spy.callbacks() };
};

TEST_F (HeaderFixture, PlacesThePillAndTheInfoButton)
{
    // The pill is centred both ways: (1248 - 400) / 2 = 424 and (58 - 34) / 2 = 12. The info
    // button ends at the right edge, 1248 - 30 = 1218.
    EXPECT_EQ (pill().getBounds(), juce::Rectangle<int> (424, 12, 400, 34));
    EXPECT_EQ (header.getInfoButton().getBounds(), juce::Rectangle<int> (1218, 14, 30, 30));
    EXPECT_FLOAT_EQ (Header::titleColumnX (1248.0f), 145.92296f);
    EXPECT_FLOAT_EQ (Header::titleColumnX (120.0f), 120.0f);
}

TEST_F (HeaderFixture, ThePillShowsThePresetFromTheStart)
{
    EXPECT_EQ (pill().getShownName(), "Ship Computer");
    EXPECT_EQ (pill().getCategoryLabel(), "VOICES");

    spy.changed = true;
    // The pill reads the preset when its timer fires; calling the handler directly avoids a wait.
    pill().timerCallback();
    EXPECT_EQ (pill().getShownName(), "Ship Computer *");

    spy.category = {};
    // With an empty category the label falls back to INIT instead of going blank.
    pill().timerCallback();
    EXPECT_EQ (pill().getCategoryLabel(), "INIT");
}

TEST_F (HeaderFixture, PressZonesStepOrOpenTheListAndShowTheNewNameAtOnce)
{
    struct Case
    {
        float x;
        int step;  // 0: the list opens
    };

    int menus = 0;
    // Both borders belong to the middle: 34 itself, and 366, which is 400 - 34. Just outside them,
    // 33.9 steps back and 366.1 steps forward.
    for (const auto& c : { Case { 33.9f, -1 }, Case { 34.0f, 0 }, Case { 366.0f, 0 }, Case { 366.1f, +1 }, Case { 399.0f, +1 } })
    {
        SCOPED_TRACE (c.x);
        spy.steps.clear();
        pressPill (c.x);

        if (c.step == 0)
        {
            EXPECT_TRUE (spy.steps.empty());
            // The spy's menu count is not cleared between cases, so the local count moves on with
            // each expected opening.
            EXPECT_EQ (spy.menus, ++menus);
            EXPECT_EQ (spy.menuAt, &pill());
        }
        else
        {
            EXPECT_EQ (spy.steps, std::vector<int> { c.step });
        }

        // No timer callback runs between the press and this line, so the pill has to refresh
        // itself after a step. The first case goes from index 0 back to 2 and shows "Lead".
        EXPECT_EQ (pill().getShownName(), spy.names[(size_t) spy.current]);
    }
}

TEST_F (HeaderFixture, HoverZonesAgreeWithPressZones)
{
    // The fractions guard against rounding: 366.1 rounded to 366 would fall into the middle for
    // one handler and to the right for the other.
    for (float x : { 0.0f, 33.9f, 34.0f, 200.0f, 365.6f, 366.0f, 366.1f, 399.0f })
    {
        SCOPED_TRACE (x);
        pill().mouseMove (mouseAt (pill(), { x, 17.0f }));
        const auto hovered = pill().getHoverZone();

        spy.steps.clear();
        const int menusBefore = spy.menus;
        pressPill (x);

        // The expected zone is taken from what the press did, not from fixed borders, so the test
        // fails whenever the two handlers disagree.
        const auto expected = spy.steps.empty() ? PresetPill::Zone::middle
                                                : (spy.steps[0] < 0 ? PresetPill::Zone::left : PresetPill::Zone::right);
        EXPECT_EQ (hovered, expected);
        EXPECT_EQ (spy.menus - menusBefore, spy.steps.empty() ? 1 : 0);
    }

    pill().mouseExit (mouseAt (pill(), { -5.0f, 17.0f }));
    EXPECT_EQ (pill().getHoverZone(), PresetPill::Zone::none);
}

TEST_F (HeaderFixture, PaintsThePillsHoverAndChevrons)
{
    auto& p = pill();
    const auto idle = testsupport::paintToImage (p);
    // This point lies past the left arrow's zone and close to the top edge, so it samples the fill
    // of the middle part.
    EXPECT_EQ (idle.getPixelAt (42, 6), theme.raisedSurface);

    p.mouseMove (mouseAt (p, { 200.0f, 17.0f }));
    EXPECT_EQ (testsupport::paintToImage (p).getPixelAt (42, 6), theme.raisedRule);

    // With the pointer on the left arrow, only the left chevron is drawn in the text colour.
    p.mouseMove (mouseAt (p, { 10.0f, 17.0f }));
    const auto left = testsupport::paintToImage (p);
    const auto brightestIn = [&left] (juce::Rectangle<int> box)
    {
        int best = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                best = juce::jmax (best, (int) (left.getPixelAt (x, y).getPerceivedBrightness() * 255.0f));
        return best;
    };
    // The boxes mirror each other in the 400 pixel width: 14 to 23 on the left and 377 to 386 on
    // the right. The margin of 40, on a scale of 255, keeps small drawing differences from passing
    // as a highlight.
    EXPECT_GT (brightestIn ({ 14, 12, 9, 11 }), brightestIn ({ 377, 12, 9, 11 }) + 40);
}

TEST_F (HeaderFixture, ThePillCutsLongTextsInsideItsTextArea)
{
    spy.names[0] = juce::String::repeatedString ("Very long preset name ", 10);
    spy.category = juce::String::repeatedString ("Category ", 10);
    // Makes the pill take over the long texts before it is painted.
    pill().timerCallback();

    const auto image = testsupport::paintToImage (pill());
    // These columns lie between the text area and the right arrow's zone. Text that was not cut
    // would leave bright pixels here.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 332; x < 340; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            EXPECT_LT (pixel.getPerceivedBrightness(), 0.5f) << "text ink at " << x << "," << y;
        }
}

TEST_F (HeaderFixture, EmptyCallbacksShowInitAndIgnorePresses)
{
    // All callbacks are left unset, so the pill has to manage without a name, a category or
    // anything to call on a press in each of its three zones.
    Header bare (theme, "QUILLOX", "Type it. Play it.", {});
    bare.setBounds (0, 0, 1248, 58);
    auto& p = bare.getPresetPill();

    for (float x : { 10.0f, 200.0f, 390.0f })
        p.mouseDown (mouseAt (p, { x, 17.0f }, juce::ModifierKeys::leftButtonModifier));

    EXPECT_EQ (p.getShownName(), "");
    EXPECT_EQ (p.getCategoryLabel(), "INIT");
    EXPECT_FALSE (testsupport::paintToImage (p).isNull());
}

TEST_F (HeaderFixture, InfoButtonCallsAboutOnceAndCarriesHelp)
{
    int abouts = 0;
    // The first click comes before a handler is set and must pass without effect.
    header.getInfoButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (abouts, 0);

    header.onAbout = [&] { ++abouts; };
    header.getInfoButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_EQ (abouts, 1);

    EXPECT_EQ (header.getInfoButton().getProperties()["qevHelpName"].toString(), "About");
    EXPECT_EQ (pill().getProperties()["qevHelpName"].toString(), "Presets");
    EXPECT_EQ (pill().getProperties()["qevHelpDescription"].toString(),
               "Ready-made settings. Click for the list; the arrows step through. "
               "A * means you've changed something since it loaded.");
}

TEST_F (HeaderFixture, InfoButtonStates)
{
    auto& button = header.getInfoButton();
    const auto paintState = [&button] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 30, 30, true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, down);
        return image;
    };

    // Allows a difference of 8 in each colour channel, since a thin ring seldom fills a pixel
    // exactly. Alpha is not compared.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 8 && std::abs (a.getGreen() - b.getGreen()) <= 8
            && std::abs (a.getBlue() - b.getBlue()) <= 8;
    };

    // The pixel at (15, 2) is on the ring at the top; (8, 15) is inside it, left of the centre,
    // where the fill shows the state.
    EXPECT_TRUE (near (paintState (false, false).getPixelAt (15, 2), theme.rule.brighter (0.3f)));
    EXPECT_EQ (paintState (false, true).getPixelAt (8, 15), juce::Colour (0xff0a0a0c));
    EXPECT_EQ (paintState (true, false).getPixelAt (8, 15), theme.raisedRule);
    EXPECT_EQ (paintState (false, false).getPixelAt (8, 15), theme.raisedSurface);
}

TEST_F (HeaderFixture, PaintsRuleAndTitleWithoutBackground)
{
    const auto image = testsupport::paintToImage (header);

    // No background of its own: far from the texts and pill the header stays clear.
    EXPECT_EQ (image.getPixelAt (600, 2).getAlpha(), 0);

    const auto rule = image.getPixelAt (130, 28);
    EXPECT_GT (rule.getAlpha(), 200);
    EXPECT_NEAR (rule.getRed(), 0x51, 8);

    // Looks for the title's first inked column, starting just past the rule sampled at 130. If
    // nothing is found the value stays -1 and fails the lower limit; otherwise it has to agree
    // with the title column at about 145.9.
    int inkStart = -1;
    for (int x = 132; x < 200 && inkStart < 0; ++x)
        for (int y = 13; y < 33; ++y)
            if (image.getPixelAt (x, y).getAlpha() > 60)
            {
                inkStart = x;
                break;
            }
    EXPECT_GE (inkStart, 145);
    EXPECT_LE (inkStart, 150);
}
} // namespace
