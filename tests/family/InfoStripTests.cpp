/*
 * Checks the strip that explains the control under the pointer, from the search for that control
 * to the painted text. Two helper panels give a small tree of nested components, and the second
 * adds a strip whose pointer position is set by the test and read when its timer callback is run.
 * Whether help is shown is a switch shared by all strips and kept in the stored settings, so the
 * fixture resets those before and after each test. Component positions are relative to the parent,
 * while test points are relative to the root.
 */
#include "family/InfoStrip.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using qev::InfoStrip;

// A root panel with a knob (carrying help) and a label inside it that ignores clicks.
struct ExplainedPanel : juce::Component
{
    // In root coordinates the knob covers x and y from 10 to 60 and the label its lowest ten rows,
    // y 50 to 60. The middle panel gets no help text, and it leaves x 200 to 300 of the root bare.
    ExplainedPanel()
    {
        setSize (300, 100);
        panel.setBounds (0, 0, 200, 100);
        knob.setBounds (10, 10, 50, 50);
        label.setBounds (0, 40, 50, 10);
        label.setInterceptsMouseClicks (false, false);
        quiet.setBounds (100, 10, 40, 40);
        quiet.setInterceptsMouseClicks (false, false);

        // The root is given help text on purpose: the search must stop before it even though there
        // is something to show.
        InfoStrip::setHelpText (*this, "Root", "The root never explains itself.");
        InfoStrip::setHelpText (knob, "Tempo", "How fast the ripple reads.");
        InfoStrip::setHelpText (quiet, "Read-out", "Ignores clicks but still explains itself.");

        knob.addAndMakeVisible (label);
        panel.addAndMakeVisible (knob);
        panel.addAndMakeVisible (quiet);
        addAndMakeVisible (panel);
    }

    juce::Component panel, knob, label, quiet;
};

// The panel with a help strip along its bottom, as a footer would hold it.
struct PanelWithStrip : ExplainedPanel
{
    PanelWithStrip()
    {
        setSize (300, 140);
        strip.setBounds (0, 110, 300, 28);
        addAndMakeVisible (strip);
        // Replaces the lookup of the real pointer, so the tests do not depend on where the mouse
        // is. It captures this object, which owns the strip.
        strip.locatePointer = [this] { return pointer; };
    }

    /** Moves the pointer over the panel (or off it) and lets the strip look. */
    void pointAt (std::optional<juce::Point<int>> where)
    {
        pointer = where;
        strip.timerCallback();
    }

    // The button's bounds are relative to the strip, so the strip's position is added: (11, 14) +
    // (0, 110) = (11, 124).
    juce::Point<int> helpButtonCentre()
    {
        return strip.getHelpButton().getBounds().getCentre() + strip.getPosition();
    }

    // Empty means that the pointer is not over this panel, which is also the state at the start.
    std::optional<juce::Point<int>> pointer;
    InfoStrip strip { *this };
};

class HelpStrip : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::resetFamilySettings(); }
    void TearDown() override { testsupport::resetFamilySettings(); }
};

TEST_F (HelpStrip, FindsTheControlThatExplainsAPoint)
{
    ExplainedPanel root;

    struct Case
    {
        juce::Point<int> point;
        juce::Component* deepest;
        juce::Component* explained;
    };

    // The first point hits the label although it ignores clicks; having no help text, it passes
    // the question up to the knob. At x = 60 the knob has just ended, and the climb from the panel
    // finds nothing before the root.
    for (const auto& c : { Case { { 20, 55 }, &root.label, &root.knob },
                           Case { { 59, 20 }, &root.knob, &root.knob },
                           Case { { 60, 20 }, &root.panel, nullptr },       // right edge excluded
                           Case { { 250, 50 }, &root, nullptr },            // bare root, which carries help
                           Case { { 120, 30 }, &root.quiet, &root.quiet } })
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (InfoStrip::findDeepestComponentAt (root, c.point), c.deepest);
        EXPECT_EQ (InfoStrip::findHelpComponentAt (root, c.point), c.explained);
    }

    // Hiding the knob takes its label out of the search as well, so the panel behind becomes the
    // deepest hit.
    root.knob.setVisible (false);
    EXPECT_EQ (InfoStrip::findDeepestComponentAt (root, { 20, 20 }), &root.panel);
    EXPECT_EQ (InfoStrip::findHelpComponentAt (root, { 20, 20 }), nullptr);
}

TEST_F (HelpStrip, ShowsTheControlUnderThePointer)
{
    PanelWithStrip root;

    root.pointAt (juce::Point<int> { 20, 55 });  // on the label inside the knob
    EXPECT_TRUE (root.strip.isShowingHelp());
    EXPECT_EQ (root.strip.getHelpName(), "Tempo");
    EXPECT_EQ (root.strip.getHelpDescription(), "How fast the ripple reads.");

    // An empty name while help is showing is how the general hint is told apart from a control's
    // help.
    root.pointAt (juce::Point<int> { 250, 50 });  // bare background: the hint
    EXPECT_TRUE (root.strip.isShowingHelp());
    EXPECT_EQ (root.strip.getHelpName(), "");

    root.pointAt (std::nullopt);  // over another window or a menu
    EXPECT_EQ (root.strip.getHelpName(), "");
}

TEST_F (HelpStrip, NothingIsExplainedWhileTheRootIsOffTheDesktop)
{
    ExplainedPanel root;
    // The root was never put on the desktop, so it has no screen position to compare the pointer
    // with.
    EXPECT_EQ (InfoStrip::locateDesktopPointer (root), std::nullopt);
}

TEST_F (HelpStrip, SwitchedOffInOneStripHidesHelpInEvery)
{
    PanelWithStrip first, second;
    first.pointAt (juce::Point<int> { 20, 20 });
    second.pointAt (juce::Point<int> { 20, 20 });
    ASSERT_EQ (second.strip.getHelpName(), "Tempo");

    int clicks = 0;
    // Keeps a copy of the strip's own handler so that the wrapper can count clicks and still do
    // the real work; the later click on this button relies on it.
    const auto originalClick = second.strip.getHelpButton().onClick;
    second.strip.getHelpButton().onClick = [&] { ++clicks; originalClick(); };

    // Clicks the first strip only; whatever changes in the second must come through the shared
    // switch.
    first.strip.getHelpButton().triggerClick();
    testsupport::pumpMessages();

    for (auto* root : { &first, &second })
    {
        EXPECT_FALSE (root->strip.getHelpButton().getToggleState());
        EXPECT_FALSE (root->strip.isShowingHelp());
        EXPECT_EQ (root->strip.getHelpName(), "");
    }

    EXPECT_EQ (clicks, 0) << "the toggle state follows the switch without a click";
    // The switch is written to the settings as "0" or "1" as soon as it changes.
    EXPECT_EQ (testsupport::readStoredSetting ("Settings.settings", "infoStrip"), "0");

    // The "?" still explains itself, and moving off it leaves only the rule and the button.
    second.pointAt (second.helpButtonCentre());
    EXPECT_TRUE (second.strip.isShowingHelp());
    EXPECT_EQ (second.strip.getHelpName(), "Info");

    second.pointAt (juce::Point<int> { 20, 20 });
    EXPECT_FALSE (second.strip.isShowingHelp());

    // Switched on again from the second strip, the first one explains once more.
    second.strip.getHelpButton().triggerClick();
    testsupport::pumpMessages();
    EXPECT_TRUE (first.strip.getHelpButton().getToggleState());
    // The first strip's pointer still rests at (20, 20) over the knob, so its help returns without
    // another call to pointAt.
    EXPECT_EQ (first.strip.getHelpName(), "Tempo");
    EXPECT_EQ (testsupport::readStoredSetting ("Settings.settings", "infoStrip"), "1");
}

TEST_F (HelpStrip, LaysOutTheButtonTextAreaAndRule)
{
    juce::Component root;
    InfoStrip strip (root);
    strip.setBounds (0, 0, 1154, 28);

    // The button is centred in the height, (28 - 22) / 2 = 3. The text area starts 12 pixels after
    // it, at 34, and takes the rest: 1154 - 34 = 1120.
    EXPECT_EQ (strip.getHelpButton().getBounds(), juce::Rectangle<int> (0, 3, 22, 22));
    EXPECT_EQ (strip.getTextArea(), juce::Rectangle<int> (34, 0, 1120, 28));

    strip.rule = juce::Colour (0xff1e1e22);
    const auto image = testsupport::paintToImage (strip);
    // The rule runs along the top of the text area only: it covers columns 34 to 1153 and leaves
    // 33, beside the button, free.
    EXPECT_EQ (image.getPixelAt (34, 0), strip.rule);
    EXPECT_EQ (image.getPixelAt (1153, 0), strip.rule);
    EXPECT_NE (image.getPixelAt (33, 0), strip.rule);

    strip.setSize (10, 28);
    // A strip of 10 is narrower than the 34 kept for the button and gap, so the text area has to
    // come out empty.
    EXPECT_TRUE (strip.getTextArea().isEmpty());
}

TEST_F (HelpStrip, HelpTextShrinksWhenItWouldWrap)
{
    const juce::String description = "Ready-made settings. Click for the list; the arrows step through.";
    // The two sizes are the name's, 11, and the description's, 12.5.
    const auto wide = InfoStrip::buildHelpLayout ("Presets", description, 1120.0f, 11.0f, 12.5f,
                                                  juce::Colours::white, juce::Colours::grey);
    EXPECT_EQ (wide.getNumLines(), 1);

    const auto narrow = InfoStrip::buildHelpLayout ("Presets", description, 200.0f, 11.0f, 12.5f,
                                                    juce::Colours::white, juce::Colours::grey);
    EXPECT_GT (narrow.getNumLines(), 1);

    // The name is the first run on the line, and where the text fits it keeps its full size of 11.
    const auto firstRun = wide.getLine (0).runs[0];
    ASSERT_NE (firstRun, nullptr);
    EXPECT_FLOAT_EQ (firstRun->font.getHeight(), 11.0f);
}

TEST_F (HelpStrip, PaintsNameInAccentAndHintWhenNothingIsUnderThePointer)
{
    PanelWithStrip root;
    root.strip.accent = juce::Colour (0xfff3f3ef);
    root.strip.text = juce::Colour (0xff8e8e96);

    const auto area = root.strip.getTextArea();
    // Counts pixels close to a colour within the text area, which leaves out the button and its
    // glyph. Half-covered edge pixels are skipped by the alpha limit, and red and blue are enough
    // to tell the two colours apart.
    const auto countNear = [area] (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < 8
                    && std::abs (p.getBlue() - colour.getBlue()) < 8)
                    ++count;
            }
        return count;
    };

    root.pointAt (juce::Point<int> { 20, 20 });
    const auto withHelp = testsupport::paintToImage (root.strip);
    // More than ten matching pixels are asked for, so a few stray ones cannot stand in for a drawn
    // name.
    EXPECT_GT (countNear (withHelp, root.strip.accent), 10);

    root.pointAt (juce::Point<int> { 250, 50 });
    const auto withHint = testsupport::paintToImage (root.strip);
    EXPECT_EQ (countNear (withHint, root.strip.accent), 0) << "the hint is drawn faint, in the text colour";
}
} // namespace
