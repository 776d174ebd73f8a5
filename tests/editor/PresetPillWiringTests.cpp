/*
 * Checks that the header's pill shows the current preset and that clicks on it step through
 * presets or open the menu. The tests call the pill's timer callback themselves, so a change made
 * elsewhere shows after poll() without any waiting. A click on an arrow needs no poll, as the new
 * name is expected at once. The last test uses the factory callbacks directly on the bank, without
 * the pill or user presets.
 */
#include "PresetEditorFixture.h"
#include "core/FactoryPresetTable.h"
#include "editor/FactoryPresetMenu.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

using quilloxtest::setPlain;

namespace
{
class PresetPillWiring : public testsupport::PresetEditorFixture
{
protected:
    qev::family::PresetPill& pill() { return content().header.getPresetPill(); }

    void poll() { pill().timerCallback(); }

    // Clicks at a fixed height; x picks the part of the pill: left arrow, middle or right arrow.
    void press (float x) { testsupport::clickAt (pill(), { x, 17.0f }); }

    // Ten pixels in from the right edge, matching the 10 that the tests use for the left arrow.
    float rightArrowX() { return (float) pill().getWidth() - 10.0f; }

    // The program must be 1 or higher, since Default has no row and program 1 is row 0.
    static juce::String shortCategoryOf (int program)
    {
        return Plovis::getFactoryPresetTable()[(size_t) program - 1].category.fromLastOccurrenceOf (":", false, false).trim();
    }
};

TEST_F (PresetPillWiring, ThePillShowsTheCurrentFactoryProgram)
{
    processor.setCurrentProgram (0);
    poll();
    EXPECT_EQ (pill().getShownName(), "Default");
    // Default has an empty category, for which the pill puts this label.
    EXPECT_EQ (pill().getCategoryLabel(), "INIT");

    processor.setCurrentProgram (1);
    poll();
    EXPECT_EQ (pill().getShownName(), processor.getProgramName (1));
    EXPECT_EQ (pill().getShownCategory(), shortCategoryOf (1));

    // Text that differs from the program's own counts as a change and adds the star.
    processor.setText ("typed over it");
    poll();
    EXPECT_EQ (pill().getShownName(), processor.getProgramName (1) + " *");
}

TEST_F (PresetPillWiring, ThePillShowsTheCurrentUserPresetAndItsChanges)
{
    saveThroughDialog ("Glass Rain");
    poll();
    EXPECT_EQ (pill().getShownName(), "Glass Rain");
    EXPECT_EQ (pill().getShownCategory(), "Yours");

    setPlain (processor, "xor", 77.0f);
    poll();
    EXPECT_EQ (pill().getShownName(), "Glass Rain *");

    // Saving again under the same name takes the mark away at the next poll.
    saveThroughDialog ("Glass Rain");
    poll();
    EXPECT_EQ (pill().getShownName(), "Glass Rain");
}

TEST_F (PresetPillWiring, TheArrowsStepFactoryProgramsAndThenUserPresets)
{
    processor.setCurrentProgram (0);
    // The left arrow steps back from Default, which wraps to the last program, 161.
    press (10.0f);
    EXPECT_EQ (processor.getCurrentProgram(), 161);
    EXPECT_EQ (pill().getShownName(), processor.getProgramName (161)) << "shown at once";

    press (rightArrowX());
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    placePreset ("one", "1");
    placePreset ("two", "2");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("one", processor));
    // With a user preset current the arrows move within the two user presets, so the second press
    // wraps back to "one".
    press (rightArrowX());
    EXPECT_EQ (userPreset(), "two");
    EXPECT_EQ (pill().getShownName(), "two");
    press (rightArrowX());
    EXPECT_EQ (userPreset(), "one");
}

TEST_F (PresetPillWiring, TheMiddleOpensTheMenuAtThePill)
{
    // Program 2 is neither the start nor a neighbour of an end, so a click taken for an arrow
    // would show as 1 or 3.
    processor.setCurrentProgram (2);
    press ((float) pill().getWidth() / 2.0f);
    pump();

    // The menu shows asynchronously; dismissing it selects nothing.
    juce::PopupMenu::dismissAllActiveMenus();
    pump();
    EXPECT_EQ (processor.getCurrentProgram(), 2);
}

//==============================================================================
TEST_F (PresetPillWiring, TheFactoryCallbacksWorkTheBankAlone)
{
    auto& bank = processor.factoryBank;
    auto callbacks = PlovisUI::makeFactoryPillCallbacks (bank);

    bank.select (0);
    EXPECT_EQ (callbacks.name(), "Default");
    EXPECT_EQ (callbacks.category(), "");
    EXPECT_FALSE (callbacks.isChanged());

    callbacks.step (-1);
    EXPECT_EQ (bank.getCurrentIndex(), 161);
    EXPECT_EQ (callbacks.name(), processor.getProgramName (161));
    EXPECT_EQ (callbacks.category(), shortCategoryOf (161));
    callbacks.step (+1);
    EXPECT_EQ (bank.getCurrentIndex(), 0);

    // No poll is needed: the callback works out the answer when it is called.
    setPlain (processor, "tempo", 150.0f);
    EXPECT_TRUE (callbacks.isChanged());

    juce::Component target;
    callbacks.showMenu (target);
    pump();
    juce::PopupMenu::dismissAllActiveMenus();
    pump();
    EXPECT_EQ (bank.getCurrentIndex(), 0);
}
} // namespace
