/*
 * Drives the editor's small buttons with simulated clicks and checks what they store, which
 * callbacks they run and what they paint. Painted results are read from snapshots at single
 * pixels. Menus are caught by the fixture: a click opens one, its texts and tick are inspected,
 * then choose() delivers a result as if the user had picked that item, with 0 for a menu that was
 * dismissed. The font test changes settings shared beyond its own button, so it resets them before
 * and after.
 */
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "editor/MenuButtons.h"
#include "editor/SwitchButtons.h"
#include "ControlTestSupport.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

namespace
{
using namespace controltest;

// At scale 1 a pixel of the snapshot has the same coordinates as the point in the component, so
// the tests can use component positions directly.
juce::Image paint (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

using SwitchAndButtonTest = ControlTest;

TEST_F (SwitchAndButtonTest, TheHoldSwitchTogglesInOneUndoableGestureAndShowsHostChanges)
{
    PlovisUI::SwitchButton hold (processor.apvts, "hold", "Hold");
    hold.setSize (64, 38);
    EXPECT_EQ (paint (hold).getPixelAt (3, 19), PlovisUI::Palette::surface);

    click (hold, { 30.0f, 19.0f });
    EXPECT_FLOAT_EQ (plainOf (processor, "hold"), 1.0f);
    const auto on = paint (hold).getPixelAt (3, 19);
    // The snapshot starts out transparent, so the translucent fill of the lit switch keeps its own
    // alpha of 0x1f instead of being blended to opaque.
    EXPECT_EQ (on.getAlpha(), 0x1f);
    EXPECT_GT (on.getGreen(), on.getRed());

    click (hold, { 30.0f, 19.0f });
    EXPECT_FLOAT_EQ (plainOf (processor, "hold"), 0.0f);
    // Two clicks give two gestures, each begun and ended, so a host can undo each click as one
    // step.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_TRUE (gestures.balanced());

    // This change does not come from a click; the switch has to pick it up from the parameter.
    setPlain (processor, "hold", 1.0f);
    EXPECT_TRUE (hold.isOn());
    EXPECT_EQ (paint (hold).getPixelAt (3, 19).getAlpha(), 0x1f);
}

TEST_F (SwitchAndButtonTest, TheStateSwitchFollowsChangesMadeElsewhere)
{
    bool stored = false;
    int writes = 0;
    PlovisUI::StateSwitch keep ("Keep text");
    keep.getState = [&] { return stored; };
    keep.setState = [&] (bool on) { stored = on; ++writes; };
    keep.setSize (92, 38);

    click (keep, { 40.0f, 19.0f });
    EXPECT_TRUE (stored);
    EXPECT_TRUE (keep.getShownState());

    stored = false;
    // The switch shows a copy of the state. A change made behind its back stays unseen until
    // refresh() asks getState again.
    EXPECT_TRUE (keep.getShownState());
    keep.refresh();
    EXPECT_FALSE (keep.getShownState());

    click (keep, { 40.0f, 19.0f });
    EXPECT_TRUE (stored);
    // Two writes for two clicks: refresh() reads the state and does not write it back.
    EXPECT_EQ (writes, 2);
}

TEST_F (SwitchAndButtonTest, APressButtonActsOnThePressAndAQuietOneShowsNoOutline)
{
    int clicks = 0;
    PlovisUI::PressButton restart ("Restart");
    restart.onClick = [&] { ++clicks; };
    restart.setSize (64, 16);

    // The click is counted while the mouse is still down, and the release must not add a second
    // one.
    press (restart, { 30.0f, 8.0f });
    EXPECT_EQ (clicks, 1);
    release (restart, { 30.0f, 8.0f }, { 30.0f, 8.0f });
    EXPECT_EQ (clicks, 1);

    EXPECT_EQ (paint (restart).getPixelAt (0, 8), juce::Colour (0xff434346));

    restart.quiet = true;
    const auto quiet = paint (restart);
    for (int x : { 0, 1 })
        EXPECT_LE (quiet.getPixelAt (x, 8).getRed(), 0x10) << x;

    // Its label is no brighter than the faint colour.
    int brightest = 0;
    // Columns 0 and 1 at either side are left out, so that only the label is measured and not the
    // edge. The margin of 2 leaves room for rounding when the text is blended.
    for (int y = 0; y < 16; ++y)
        for (int x = 2; x < 62; ++x)
            brightest = std::max (brightest, (int) quiet.getPixelAt (x, y).getRed());
    EXPECT_LE (brightest, PlovisUI::Palette::faint.getRed() + 2);
}

TEST_F (SwitchAndButtonTest, TheFontMenuChoosesTheTypefaceAndOnlyAChangeIsStored)
{
    testsupport::resetFamilySettings();
    // Starting from a known font makes the tick predictable. The generation is read after this
    // call, so the call itself is not counted.
    PlovisUI::chooseDisplayFont (PlovisUI::terminalFont);
    const auto generation = PlovisUI::getDisplayFontGeneration();

    int changes = 0;
    PlovisUI::FontButton font;
    font.onChange = [&] { ++changes; };
    font.setSize (28, 26);

    click (font, { 14.0f, 13.0f });
    EXPECT_EQ (menus.texts().joinIntoString ("|"),
               "[FONT]|Terminal   an old green-screen terminal (VT323)|Digital   squared, sci-fi (Share Tech Mono)");
    EXPECT_EQ (menus.tickedId(), 1);

    menus.choose (2);
    EXPECT_EQ (PlovisUI::getFontChoice(), PlovisUI::digitalFont);
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation + 1);
    EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "font.QUILLOX"), "Digital");
    EXPECT_EQ (changes, 1);

    click (font, { 14.0f, 13.0f });
    EXPECT_EQ (menus.tickedId(), 2);
    // Item 2 is already the current font, so the generation stays where it was.
    menus.choose (2);
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation + 1);
    EXPECT_EQ (changes, 2) << "picking the current font still runs onChange";

    click (font, { 14.0f, 13.0f });
    menus.choose (0);
    EXPECT_EQ (changes, 2);

    PlovisUI::chooseDisplayFont (PlovisUI::terminalFont);
    testsupport::resetFamilySettings();
}

TEST_F (SwitchAndButtonTest, TheFitButtonFitsFromItsLabelAndChoosesTheModeFromItsArrow)
{
    int fits = 0, mode = 0;
    std::vector<juce::String> calls;
    PlovisUI::FitButton fit;
    fit.setSize (54, 26);
    fit.onFit = [&] { ++fits; calls.push_back ("fit"); };
    fit.setMode = [&] (int m) { mode = m; calls.push_back ("mode " + juce::String (m)); };

    // The button is 54 wide: x 10 is on the label and fits at once, while x 47 and x 50 are on the
    // arrow and open the menu.
    click (fit, { 10.0f, 13.0f });
    EXPECT_EQ (fits, 1);
    EXPECT_EQ (menus.shown, 0);

    click (fit, { 47.0f, 13.0f });
    EXPECT_EQ (fits, 1);
    EXPECT_EQ (menus.shown, 1);
    EXPECT_EQ (menus.texts().joinIntoString ("|"),
               "[FIT]|To the bar   rests at the end, the words as you typed them|On the beat   each word starts on a beat");
    EXPECT_EQ (menus.tickedId(), 1) << "without a getter the first is ticked";

    menus.choose (2);
    EXPECT_EQ (mode, 1);
    // The mode is set before the fit runs, so that the fit already uses it. Menu ids start at 1
    // and modes at 0, so item 2 gives mode 1.
    EXPECT_EQ (calls, (std::vector<juce::String> { "fit", "mode 1", "fit" }));

    fit.getMode = [&] { return mode; };
    click (fit, { 50.0f, 13.0f });
    EXPECT_EQ (menus.tickedId(), 2);
    menus.choose (0);
    EXPECT_EQ (fits, 2);
}

TEST_F (SwitchAndButtonTest, MenuResultsAfterTheButtonIsGoneDoNothing)
{
    int fits = 0;
    auto fit = std::make_unique<PlovisUI::FitButton>();
    fit->setSize (54, 26);
    fit->onFit = [&] { ++fits; };
    click (*fit, { 50.0f, 13.0f });
    // The button goes away while its menu is still open, as when the editor is closed. The result
    // that arrives afterwards must not reach the deleted object.
    fit.reset();
    menus.choose (1);
    EXPECT_EQ (fits, 0);

    auto font = std::make_unique<PlovisUI::FontButton>();
    const auto generation = PlovisUI::getDisplayFontGeneration();
    click (*font, { 5.0f, 5.0f });
    font.reset();
    menus.choose (2);
    EXPECT_EQ (PlovisUI::getDisplayFontGeneration(), generation);
}
} // namespace
