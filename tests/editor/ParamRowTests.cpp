/*
 * Tests the parameter row in its three forms: a choice stepped with arrows or picked from a menu,
 * a number dragged like a slider, and an on/off switch. Events go straight to the row's handlers.
 * The outcome is read from the processor, from a gesture log that must stay balanced, and from a
 * recording menu that notes what was shown and delivers a pick when told to.
 */
#include "editor/ParamRow.h"
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace controltest;

class ParamRowTest : public ControlTest
{
protected:
    std::unique_ptr<PlovisUI::ParamRow> makeRow (const char* id, int width = 256, int height = 26)
    {
        auto row = std::make_unique<PlovisUI::ParamRow> (processor.apvts, id, id, "help");
        row->setSize (width, height);
        return row;
    }

    juce::String choiceName (const char* id) { return parameterOf (processor, id).getCurrentValueAsText(); }

    // Read from the row because the left arrow's place depends on how wide the value column is.
    static juce::Point<float> leftArrowOf (const PlovisUI::ParamRow& row) { return row.getAreas().leftArrow.toFloat().getCentre(); }

};

// Centre of the right arrow in an unboxed row 256 px wide, where it spans x 242 to 256 and y 0 to
// 16.
const juce::Point<float> rightArrow { 249.0f, 8.0f };

TEST_F (ParamRowTest, TheSpeedRowStepsFromABarDownTo64thsAndWrapsBothWays)
{
    auto row = makeRow ("step");
    // Parameter indices in the order they are stepped through and listed: index 8, 1 bar, comes
    // first, then 7 for 1/2, 6 for 1/4 and 0 for 1/8.
    row->choiceOrder = { 8, 7, 6, 0, 1, 2, 3, 4, 5 };
    setPlain (processor, "step", 8.0f);
    gestures.clear();

    const juce::StringArray down { "1/2", "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/64", "1 bar" };
    for (const auto& expected : down)
    {
        click (*row, rightArrow);
        EXPECT_EQ (choiceName ("step"), expected);
    }
    EXPECT_EQ (gestures.begins, down.size());
    EXPECT_TRUE (gestures.balanced());

    // Starts at 1/64, one step back from the 1 bar the first loop ended on, and finishes at i =
    // -1, where 1/2 steps back to 1 bar.
    for (int i = down.size() - 2; i >= -1; --i)
    {
        click (*row, leftArrowOf (*row));
        EXPECT_EQ (choiceName ("step"), i >= 0 ? down[i] : juce::String ("1 bar"));
    }

    click (*row, row->getAreas().value.toFloat().getCentre());
    EXPECT_EQ (menus.shown, 1);
    EXPECT_EQ (menus.texts().joinIntoString ("|"), "1 bar|1/2|1/4|1/8|1/8 T|1/16|1/16 T|1/32|1/64");
    // Menu identifiers stay tied to the parameter index, 8 + 1 = 9, although 1 bar is listed
    // first.
    EXPECT_EQ (menus.tickedId(), 9);
}

TEST_F (ParamRowTest, EveryChoiceRowStepsToItsNeighboursAndWraps)
{
    for (const char* id : { "order", "length", "timing", "voice", "scale", "range", "padSound", "robot", "robotSays",
                            "robotTiming", "chord", "modWheel" })
    {
        auto& choice = dynamic_cast<juce::AudioParameterChoice&> (parameterOf (processor, id));
        const int count = choice.choices.size();
        auto row = makeRow (id);
        ASSERT_TRUE (row->isChoice()) << id;

        // Starting at the last choice shows both wraps: right to 0, left back to the last, then
        // left again to the one before.
        setPlain (processor, id, (float) (count - 1));
        click (*row, rightArrow);
        EXPECT_EQ (choice.getIndex(), 0) << id;
        click (*row, leftArrowOf (*row));
        EXPECT_EQ (choice.getIndex(), count - 1) << id;
        click (*row, leftArrowOf (*row));
        EXPECT_EQ (choice.getIndex(), count - 2) << id;
    }
    EXPECT_EQ (choiceName ("voice"), "Saw bass");
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, PressesJustOutsideAnArrowStillStepAndElsewhereOpenTheMenu)
{
    auto row = makeRow ("voice");

    // Within 4 pixels sideways and 8 below the 16-pixel band.
    for (auto at : { juce::Point<float> (240.0f, 22.0f), juce::Point<float> (255.5f, -7.0f) })
    {
        setPlain (processor, "voice", 0.0f);
        click (*row, at);
        EXPECT_EQ (choiceName ("voice"), "Glass");
    }

    setPlain (processor, "voice", 0.0f);
    gestures.clear();
    click (*row, row->getAreas().value.toFloat().getCentre());
    click (*row, { 20.0f, 8.0f });
    EXPECT_EQ (menus.shown, 2);
    EXPECT_EQ (menus.lastTarget, row.get());
    EXPECT_EQ (choiceName ("voice"), "Digital");
    EXPECT_EQ (gestures.begins, 0);
}

TEST_F (ParamRowTest, MenuPicksAreCompleteGesturesAndDismissalChangesNothing)
{
    auto row = makeRow ("scale");
    const auto openMenu = [&] { click (*row, { 20.0f, 8.0f }); };

    openMenu();
    // Identifier 4 is index 3. Zero, used below, is the menu's result for a dismissal.
    menus.choose (4);
    EXPECT_EQ (choiceName ("scale"), "Major");
    openMenu();
    EXPECT_EQ (menus.tickedId(), 4) << "identifiers are index + 1, the current one ticked";
    menus.choose (0);
    EXPECT_EQ (choiceName ("scale"), "Major");
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_TRUE (gestures.balanced());

    // A result that arrives after the row is gone is ignored.
    openMenu();
    // The open menu outlives the row here, so its callback must not touch the row it was opened
    // from.
    row.reset();
    menus.choose (2);
    EXPECT_EQ (choiceName ("scale"), "Major");
}

TEST_F (ParamRowTest, TheWheelStepsChoicesBackwardsWhenScrolledUpAndNumbersByTheirSteps)
{
    auto voice = makeRow ("voice");
    setPlain (processor, "voice", 3.0f);
    wheel (*voice, 0.1f);
    EXPECT_EQ (choiceName ("voice"), "Pluck");
    wheel (*voice, -0.1f);
    wheel (*voice, -0.1f);
    EXPECT_EQ (choiceName ("voice"), "Soft");

    auto lilt = makeRow ("robotLilt", 178);
    // A scroll of 0.1 already counts as a full step of 1: 25 to 26, then twice down to 24.
    wheel (*lilt, 0.1f);
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 26.0f);
    wheel (*lilt, -0.1f);
    wheel (*lilt, -0.1f);
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 24.0f);

    auto vibrato = makeRow ("autoVibrato", 178);
    wheel (*vibrato, 0.1f);
    wheel (*vibrato, -0.1f);
    // Two toggles would also end at 1. It is the count of 6 below, three from the voice row and
    // three from the lilt row, that shows the switch ignoring the wheel.
    EXPECT_FLOAT_EQ (plainOf (processor, "autoVibrato"), 1.0f);

    EXPECT_EQ (gestures.begins, 6);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, WheelEventsWithoutVerticalMovementChangeNothing)
{
    auto voice = makeRow ("voice");
    auto lilt = makeRow ("robotLilt", 178);

    for (auto* row : { voice.get(), lilt.get() })
    {
        // The first event is purely sideways, the second has no movement at all. Neither may be
        // taken for a downward step.
        wheel (*row, 0.0f, 0.3f);
        wheel (*row, 0.0f, 0.0f);
    }

    EXPECT_EQ (choiceName ("voice"), "Digital");
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 25.0f);
    EXPECT_EQ (gestures.changes, 0);
}

TEST_F (ParamRowTest, ANumberRowIsASliderDraggedInOneGestureAndResetByDoubleClick)
{
    auto row = makeRow ("robotLilt", 178);
    setPlain (processor, "robotLilt", 90.0f);
    gestures.clear();

    // Position maps to value over the full width: 44.5 / 178 gives 25, 133.5 / 178 gives 75, and x
    // 400 is held at the upper end. The start at 90 makes the press itself visible.
    row->mouseDown (mouseAt (*row, { 44.5f, 8.0f }, leftButton));
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 25.0f);
    row->mouseDrag (mouseAt (*row, { 133.5f, 8.0f }, leftButton, juce::Point<float> (44.5f, 8.0f)));
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 75.0f);
    row->mouseDrag (mouseAt (*row, { 400.0f, 8.0f }, leftButton, juce::Point<float> (44.5f, 8.0f)));
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 100.0f);
    release (*row, { 400.0f, 8.0f }, { 44.5f, 8.0f });
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    doubleClick (*row, { 170.0f, 8.0f });
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 25.0f);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, ADoubleClickDuringAnOpenDragNeverNestsGestures)
{
    auto row = makeRow ("robotLilt", 178);

    // The order some platforms deliver: the reset arrives while the press's gesture is open.
    row->mouseDown (mouseAt (*row, { 160.0f, 8.0f }, leftButton, std::nullopt, 2));
    row->mouseDoubleClick (mouseAt (*row, { 160.0f, 8.0f }, {}, std::nullopt, 2));
    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 25.0f);
    // Would set about 6, from 10 / 178, if the drag were still live after the reset.
    row->mouseDrag (mouseAt (*row, { 10.0f, 8.0f }, leftButton, juce::Point<float> (160.0f, 8.0f)));
    row->mouseUp (mouseAt (*row, { 10.0f, 8.0f }, {}, juce::Point<float> (160.0f, 8.0f)));

    EXPECT_FLOAT_EQ (plainOf (processor, "robotLilt"), 25.0f) << "a drag after the reset does not overwrite it";
    EXPECT_EQ (gestures.deepest, 1);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, ARowDestroyedMidDragEndsItsGesture)
{
    auto row = makeRow ("robotLilt", 178);
    row->mouseDown (mouseAt (*row, { 60.0f, 8.0f }, leftButton));
    EXPECT_EQ (gestures.open, 1);

    // With no release to come, the row has to end its gesture as it is destroyed.
    row.reset();
    EXPECT_EQ (gestures.open, 0);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, AnOnOffRowTogglesOnPressAndIgnoresDoubleClickAsAReset)
{
    auto row = makeRow ("autoVibrato", 178);
    EXPECT_EQ (row->getKind(), PlovisUI::ParamRow::switchKind);

    click (*row, { 160.0f, 8.0f });
    EXPECT_FLOAT_EQ (plainOf (processor, "autoVibrato"), 0.0f);
    // The switch started on, so a reset to its default would show as 1 here.
    row->mouseDoubleClick (mouseAt (*row, { 160.0f, 8.0f }, {}, std::nullopt, 2));
    EXPECT_FLOAT_EQ (plainOf (processor, "autoVibrato"), 0.0f);
    click (*row, { 160.0f, 8.0f });
    EXPECT_FLOAT_EQ (plainOf (processor, "autoVibrato"), 1.0f);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ParamRowTest, TheValueColumnHoldsTheWidestChoiceAndLinesUpWithItsGroup)
{
    auto row = makeRow ("voice");
    const auto font = PlovisUI::getDisplayFont (11.5f);
    const int widest = row->measureValueWidth (font);
    EXPECT_GE (widest, PlovisUI::measureGlyphWidth (font, "Metal bass"));

    auto areas = row->getAreas();
    EXPECT_EQ (areas.rightArrow, juce::Rectangle<int> (242, 0, 14, 16));
    // The widest text gets 8 px of padding. The columns are laid out from the right edge, so a
    // wider value pushes the left arrow towards the title.
    EXPECT_EQ (areas.value.getWidth(), widest + 8);
    EXPECT_EQ (areas.leftArrow.getRight(), areas.value.getX());

    row->minValueWidth = 150;
    areas = row->getAreas();
    EXPECT_EQ (areas.value, juce::Rectangle<int> (92, 0, 150, 16));
    EXPECT_EQ (areas.leftArrow, juce::Rectangle<int> (78, 0, 14, 16));

    // Never wider than what the title leaves, never negative on a tiny row.
    row->minValueWidth = 1000;
    // 222 px and two arrows of 14 px use 250 of the 256 px, however large the minimum asked for.
    EXPECT_EQ (row->getAreas().value.getWidth(), 222);
    row->setSize (10, 10);
    // At 10 px the two arrows alone need 28, so the remaining width has to be held at zero.
    EXPECT_GE (row->getAreas().value.getWidth(), 0);
}

TEST_F (ParamRowTest, BoxedRowsPlaceTheirArrowsInsideTheBox)
{
    auto row = makeRow ("chord", 176, 38);
    row->setBoxed (true);
    const auto areas = row->getAreas();
    EXPECT_EQ (areas.rightArrow, juce::Rectangle<int> (150, 0, 18, 38));
    EXPECT_EQ (areas.value.getRight(), 150);
    EXPECT_EQ (areas.value.getWidth(), std::min (row->measureValueWidth (PlovisUI::getDisplayFont (13.0f)) + 12, 160 - 108));
    EXPECT_EQ (areas.leftArrow.getRight(), areas.value.getX());

    setPlain (processor, "chord", 0.0f);
    click (*row, { 159.0f, 19.0f });
    EXPECT_EQ (choiceName ("chord"), "Minor");

    // The resting outline is the rule colour a sixth of the way to white.
    const auto image = row->createComponentSnapshot (row->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (0, 13), juce::Colour (0xff434346));
    EXPECT_EQ (image.getPixelAt (5, 30), PlovisUI::Palette::surface);
}

TEST_F (ParamRowTest, ANumberRowDrawsItsFillUpToTheValue)
{
    auto row = makeRow ("robotLilt", 200);
    setPlain (processor, "robotLilt", 50.0f);
    const auto image = row->createComponentSnapshot (row->getLocalBounds(), true, 1.0f);

    // The track at y 20.5..22.5: accent up to x 100, the rule colour after.
    const auto filled = image.getPixelAt (40, 21), empty = image.getPixelAt (160, 21);
    EXPECT_GT (filled.getGreen(), 150);
    EXPECT_EQ (empty, PlovisUI::Palette::rule);
}

TEST_F (ParamRowTest, AnUnknownIdentifierLeavesTheRowInert)
{
    // With no parameter behind the row, a click, a wheel turn, a double-click and a paint all have
    // to pass without using one.
    PlovisUI::ParamRow row (processor.apvts, "noSuchParameter", "Nothing", "");
    row.setSize (100, 26);
    click (row, { 90.0f, 8.0f });
    wheel (row, 0.1f);
    row.mouseDoubleClick (mouseAt (row, { 50.0f, 8.0f }));
    (void) row.createComponentSnapshot (row.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (row.getParameter(), nullptr);
    EXPECT_EQ (gestures.changes, 0);
}
} // namespace
