/*
 * Checks how a knob turns drags, double-clicks and wheel moves into parameter values, and how it
 * paints them. Each test makes a knob for one parameter of the fixture's processor, sends it mouse
 * events and reads the plain value back, while the shared gesture log shows that every begin got
 * its end. The painting tests take a snapshot and sample single pixels on or near the dial's ring,
 * at angles measured from the top.
 */
#include "editor/EditorTheme.h"
#include "editor/Knob.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace controltest;

class KnobTest : public ControlTest
{
protected:
    // The id serves as the title too; a test that needs a particular title builds its own knob.
    std::unique_ptr<PlovisUI::Knob> makeKnob (const char* id, int width = 64, int height = 84)
    {
        auto knob = std::make_unique<PlovisUI::Knob> (processor.apvts, id, id, "help", PlovisUI::Palette::accent);
        knob->setSize (width, height);
        return knob;
    }

    /** The pixel on the dial's ring at an angle in degrees clockwise from the top. */
    static juce::Colour ringPixel (const juce::Image& image, const PlovisUI::Knob& knob, float degrees, float radius)
    {
        // The angle runs clockwise from the top, so x takes the sine and y subtracts the cosine,
        // as y grows downwards. At 90 degrees the point is straight to the right of the centre.
        const auto centre = knob.getDialCentre();
        const float a = juce::degreesToRadians (degrees);
        return image.getPixelAt (juce::roundToInt (centre.x + radius * std::sin (a)),
                                 juce::roundToInt (centre.y - radius * std::cos (a)));
    }

    static juce::Image paint (PlovisUI::Knob& knob) { return knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f); }

};

// The middle of a knob of the default size, 64 by 84.
const juce::Point<float> centre { 32.0f, 42.0f };

TEST_F (KnobTest, ADragOf200PixelsUpCoversTheRangeAnd1000WithShift)
{
    auto knob = makeKnob ("decay");

    struct Case { float startValue, pixelsUp; bool shift; float expected; };
    // Decay runs from 0 to 100, so 100 px up adds 100 / 200 of the range, 50, while 500 px with
    // Shift adds 500 / 1000, also 50. The last two cases overshoot and are held at the ends.
    for (auto c : { Case { 0.0f, 200.0f, false, 100.0f }, Case { 0.0f, 100.0f, false, 50.0f },
                    Case { 0.0f, 500.0f, true, 50.0f }, Case { 100.0f, -40.0f, false, 80.0f },
                    Case { 50.0f, 1000.0f, false, 100.0f }, Case { 50.0f, -1000.0f, false, 0.0f } })
    {
        setPlain (processor, "decay", c.startValue);
        // Cleared after the start value is set, so the single gesture counted below belongs to the
        // drag.
        gestures.clear();
        drag (*knob, centre, centre.translated (0.0f, -c.pixelsUp), c.shift ? shiftDrag : leftButton);
        EXPECT_FLOAT_EQ (plainOf (processor, "decay"), c.expected) << c.pixelsUp << (c.shift ? " with Shift" : "");
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_TRUE (gestures.balanced());
    }
}

TEST_F (KnobTest, ShiftChangesTheScaleOfTheWholeDragFromThePress)
{
    auto knob = makeKnob ("decay");
    setPlain (processor, "decay", 0.0f);

    knob->mouseDown (mouseAt (*knob, centre, leftButton, centre));
    knob->mouseDrag (mouseAt (*knob, centre.translated (0.0f, -100.0f), leftButton, centre));
    EXPECT_FLOAT_EQ (plainOf (processor, "decay"), 50.0f);
    // The pointer has not moved, only Shift is new. The value is worked out again from the press,
    // 100 / 1000 of the range, which gives 10 and not the 50 reached before.
    knob->mouseDrag (mouseAt (*knob, centre.translated (0.0f, -100.0f), shiftDrag, centre));
    EXPECT_FLOAT_EQ (plainOf (processor, "decay"), 10.0f);
    knob->mouseUp (mouseAt (*knob, centre, {}, centre));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (KnobTest, DoubleClickRestoresTheDefault)
{
    // The last number in each entry is the parameter's default, and the middle one a value away
    // from it.
    for (auto [id, other, expected] : { std::tuple { "decay", 90.0f, 50.0f }, std::tuple { "tempo", 60.0f, 120.0f },
                                        std::tuple { "output", -12.0f, 0.0f } })
    {
        auto knob = makeKnob (id);
        setPlain (processor, id, other);
        doubleClick (*knob, centre);
        EXPECT_FLOAT_EQ (plainOf (processor, id), expected) << id;
    }
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (KnobTest, ADoubleClickDuringAnOpenDragNeverNestsGestures)
{
    auto knob = makeKnob ("decay");
    setPlain (processor, "decay", 80.0f);

    // The second press of a double-click opens a drag, and the double-click arrives before the
    // mouse-up. The reset has to fit in without opening a second gesture inside the first, and the
    // later movement of 60 px must not pull the value off its default.
    knob->mouseDown (mouseAt (*knob, centre, leftButton, centre, 2));
    knob->mouseDoubleClick (mouseAt (*knob, centre, {}, centre, 2));
    knob->mouseDrag (mouseAt (*knob, centre.translated (0.0f, -60.0f), leftButton, centre));
    knob->mouseUp (mouseAt (*knob, centre, {}, centre));

    EXPECT_FLOAT_EQ (plainOf (processor, "decay"), 50.0f);
    EXPECT_EQ (gestures.deepest, 1);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (KnobTest, AKnobDestroyedMidDragEndsItsGesture)
{
    auto knob = makeKnob ("drive");
    knob->mouseDown (mouseAt (*knob, centre, leftButton, centre));
    knob->mouseDrag (mouseAt (*knob, centre.translated (0.0f, -20.0f), leftButton, centre));
    EXPECT_EQ (gestures.open, 1);

    // No mouse-up will reach a destroyed knob, so its destruction has to close the open gesture;
    // otherwise the host would go on treating the parameter as being touched.
    knob.reset();
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (KnobTest, TheWheelMovesOnePercentOnFineParametersAndOneStepOnCoarseOnes)
{
    struct Case { const char* id; float start, deltaY, expected; };
    // A wheel movement of 0.1 is one notch, and its sign gives the direction. Decay is fine, so it
    // moves by one percent of its range, from 50 to 49; bits is coarse and goes one whole step,
    // from 16 to 15.
    for (auto c : { Case { "rotate", 0.0f, 0.1f, 1.0f }, Case { "bits", 16.0f, -0.1f, 15.0f },
                    Case { "tempo", 120.0f, 0.1f, 121.0f }, Case { "echo", 30.0f, 0.1f, 31.0f },
                    Case { "output", 0.0f, 0.1f, 0.3f }, Case { "eqMud", 0.0f, 0.1f, 0.1f },
                    Case { "xor", 0.0f, 0.1f, 3.0f }, Case { "eqLow", 0.0f, 0.1f, 0.2f },
                    Case { "decay", 50.0f, -0.1f, 49.0f } })
    {
        auto knob = makeKnob (c.id);
        setPlain (processor, c.id, c.start);
        gestures.clear();
        wheel (*knob, c.deltaY);
        EXPECT_NEAR (plainOf (processor, c.id), c.expected, 1.0e-4) << c.id;
        EXPECT_EQ (gestures.begins, 1) << c.id;
        EXPECT_TRUE (gestures.balanced()) << c.id;
    }
}

TEST_F (KnobTest, WheelEventsWithoutVerticalMovementChangeNothing)
{
    auto knob = makeKnob ("tempo");
    wheel (*knob, 0.0f, 0.5f);
    wheel (*knob, 0.0f, -0.5f);
    wheel (*knob, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (plainOf (processor, "tempo"), 120.0f);
    // Not even a write of the same value is allowed, as the host would record it as a change.
    EXPECT_EQ (gestures.changes, 0);
}

TEST_F (KnobTest, AnOnOffKnobTogglesOnPressAndIgnoresResetAndWheel)
{
    auto knob = makeKnob ("followTempo");
    ASSERT_TRUE (knob->isSwitch());

    click (*knob, centre);
    EXPECT_FLOAT_EQ (plainOf (processor, "followTempo"), 0.0f);
    // The switch starts on and the click turned it off. A reset would bring it back on, so staying
    // at 0 shows that the double-click was ignored.
    knob->mouseDoubleClick (mouseAt (*knob, centre, {}, centre, 2));
    wheel (*knob, 0.1f);
    EXPECT_FLOAT_EQ (plainOf (processor, "followTempo"), 0.0f);
    click (*knob, centre);
    EXPECT_FLOAT_EQ (plainOf (processor, "followTempo"), 1.0f);
    // Only the two clicks open gestures; the double-click and the wheel add none.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (KnobTest, ABipolarKnobDrawsItsArcFromZero)
{
    auto knob = makeKnob ("eqLow");
    knob->bipolar = true;
    const float radius = knob->getDialRadius();
    // The samples below are taken at this radius, so a different dial size should fail here and
    // not as a puzzling colour.
    ASSERT_FLOAT_EQ (radius, 22.0f);

    // The arc is brighter than the ring it lies on, and 0.4 separates the two.
    const auto isArc = [] (juce::Colour c) { return c.getBrightness() > 0.4f; };

    auto image = paint (*knob);
    for (float degrees : { -120.0f, -60.0f, 0.0f, 30.0f, 60.0f, 120.0f })
        EXPECT_FALSE (isArc (ringPixel (image, *knob, degrees, radius))) << "0 dB, " << degrees;

    // The arc now starts at the top, where zero is, and ends somewhere between 55 and 85 degrees.
    // The left half has to stay dark.
    setPlain (processor, "eqLow", 6.0f);
    image = paint (*knob);
    for (float degrees : { 15.0f, 35.0f, 55.0f })
        EXPECT_TRUE (isArc (ringPixel (image, *knob, degrees, radius))) << "+6 dB, " << degrees;
    for (float degrees : { -120.0f, -60.0f, -20.0f, 85.0f, 120.0f })
        EXPECT_FALSE (isArc (ringPixel (image, *knob, degrees, radius))) << "+6 dB, " << degrees;

    // The same value on a plain knob runs from the start of the sweep.
    knob->bipolar = false;
    image = paint (*knob);
    // At -120 degrees the same value was dark in bipolar mode; now the arc passes there on its way
    // from the left end.
    EXPECT_TRUE (isArc (ringPixel (image, *knob, -120.0f, radius)));
}

TEST_F (KnobTest, AnAccentedKnobDrawsItsArcInTheAccent)
{
    auto knob = makeKnob ("decay");
    // At the maximum the arc covers the whole sweep, so the sample at 90 degrees is sure to hit
    // it.
    setPlain (processor, "decay", 100.0f);
    knob->setAccented (true);
    const auto arc = ringPixel (paint (*knob), *knob, 90.0f, knob->getDialRadius());
    // The accent has clearly more green than red, while the plain arc is close to grey, with the
    // two channels less than 12 apart.
    EXPECT_GT (arc.getGreen(), arc.getRed() + 40);

    knob->setAccented (false);
    const auto plain = ringPixel (paint (*knob), *knob, 90.0f, knob->getDialRadius());
    EXPECT_LT (std::abs (plain.getGreen() - plain.getRed()), 12);
}

TEST_F (KnobTest, SmallIntegerRangesShowTickMarks)
{
    for (auto [id, ticked] : { std::pair { "rotate", true }, std::pair { "bits", true }, std::pair { "xor", false } })
    {
        auto knob = makeKnob (id);
        const auto image = paint (*knob);
        // Ticks are drawn outside the ring. Where there is none the snapshot stays transparent, so
        // alpha alone tells whether a tick is there, and both ends of the sweep at 135 degrees are
        // tried.
        const float tickRadius = knob->getDialRadius() + 4.5f;
        for (float degrees : { -135.0f, 135.0f })
            EXPECT_EQ (ringPixel (image, *knob, degrees, tickRadius).getAlpha() > 0, ticked) << id << " " << degrees;
    }
}

TEST_F (KnobTest, TitlesShrinkToFitButNeverBelowNineAndTallKnobsUseLargerFonts)
{
    auto knob = std::make_unique<PlovisUI::Knob> (processor.apvts, "shimmer", "A very long knob title indeed", "",
                                                  PlovisUI::Palette::accent);
    // At 40 px wide the long title cannot fit even at the smallest size, so the font stops at 9.
    // The value font depends on the height and stays at 12.5.
    knob->setSize (40, 84);
    EXPECT_FLOAT_EQ (knob->getTitleFontSize(), 9.0f);
    EXPECT_FLOAT_EQ (knob->getValueFontSize(), 12.5f);

    auto tall = makeKnob ("size", 64, 100);
    EXPECT_FLOAT_EQ (tall->getTitleFontSize(), 11.5f);
    EXPECT_FLOAT_EQ (tall->getValueFontSize(), 13.5f);

    // Too small for a dial: nothing breaks.
    tall->setSize (20, 20);
    // The radius stops at zero instead of going negative, and painting has to cope with such an
    // empty dial.
    EXPECT_FLOAT_EQ (tall->getDialRadius(), 0.0f);
    (void) paint (*tall);
}

TEST_F (KnobTest, TheDialFollowsHostChanges)
{
    auto knob = makeKnob ("drive");
    const auto before = paint (*knob);
    setPlain (processor, "drive", 100.0f);
    // Runs the message loop briefly so that any update the knob has queued is delivered before the
    // second snapshot.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto after = paint (*knob);

    EXPECT_NE (ringPixel (before, *knob, 90.0f, 22.0f), ringPixel (after, *knob, 90.0f, 22.0f));
}
} // namespace
