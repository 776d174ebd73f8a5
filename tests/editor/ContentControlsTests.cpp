/*
 * Works the panel's controls with simulated clicks, drags and double clicks, then reads the
 * outcome back from the processor's parameters rather than from the widgets alone. The helpers aim
 * at coordinates inside a control, so each gesture takes the same path as a real mouse. The tests
 * share a fixture that is built anew for each of them, which lets them rely on starting values.
 * Those that edit parameters finish by asking the gesture recorder whether begin and end calls
 * were balanced.
 */
#include "ContentRig.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace controltest;

/** Every row and knob of the real panel, driven with the mouse against the real processor. */
class ContentControls : public ::testing::Test
{
protected:
    PlovisProcessor& processor() { return *rig.processor; }
    PlovisContent& content() { return *rig.content; }

    // Members are built in this order and destroyed in reverse: the recorder needs the rig's
    // processor to exist first, and it goes away before the rig does.
    MenuCatcher menus;
    contenttest::ContentRig rig;
    GestureRecorder gestures { *rig.processor };
};

TEST_F (ContentControls, EveryKnobTurnsWithADragAndResetsWithADoubleClick)
{
    int knobs = 0;
    for (auto& group : content().groups)
        for (auto& control : group)
        {
            auto* knob = dynamic_cast<PlovisUI::Knob*> (control.get());
            if (knob == nullptr)
                continue;

            ++knobs;
            auto& parameter = *knob->getParameter();
            const auto id = knob->getParameterId();
            const auto centre = knob->getLocalBounds().toFloat().getCentre();
            const float before = parameter.getValue();

            // A switch has two states, so a second click must bring back exactly the starting
            // value, whichever state that was.
            if (knob->isSwitch())
            {
                click (*knob, centre);
                EXPECT_NE (parameter.getValue(), before) << id;
                click (*knob, centre);
                EXPECT_EQ (parameter.getValue(), before) << id;
                continue;
            }

            // The direction depends on the start so that the target stays inside 0 to 1: 0.8 goes
            // down to 0.3, since going up would hit the end stop. Negative y is upwards.
            drag (*knob, centre, centre.translated (0.0f, before < 0.5f ? -100.0f : 100.0f));
            // Half the range, up from low values and down from high ones, onto the parameter's steps.
            const float half = before < 0.5f ? before + 0.5f : before - 0.5f;
            // The round trip snaps the target to a value the parameter can hold: with steps of
            // 0.25, a target of 0.7 is expected as 0.75.
            EXPECT_NEAR (parameter.getValue(), parameter.convertTo0to1 (parameter.convertFrom0to1 (half)), 1.0e-5f) << id;
            doubleClick (*knob, centre);
            EXPECT_NEAR (parameter.getValue(), parameter.getDefaultValue(), 1.0e-6f) << id;
        }

    // The terms are the sizes of groups 3 to 8, 23 knobs in all. Without this count, a control
    // that failed the cast would be skipped unnoticed.
    EXPECT_EQ (knobs, 4 + 5 + 4 + 4 + 3 + 3);
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ContentControls, EveryRowStepsOrSlidesOrToggles)
{
    // Four rows live outside the groups and are listed by hand; the loop adds those of groups 0 to
    // 2, which makes 15.
    std::vector<PlovisUI::ParamRow*> rows { &content().autoVibratoRow, &content().intonationRow, &content().chordRow,
                                            &content().modWheelRow };
    for (auto& group : content().groups)
        for (auto& control : group)
            if (auto* row = dynamic_cast<PlovisUI::ParamRow*> (control.get()))
                rows.push_back (row);
    ASSERT_EQ (rows.size(), 4u + 4 + 4 + 3);

    for (auto* row : rows)
    {
        auto& parameter = *row->getParameter();
        const auto id = row->getParameterId();
        const float before = parameter.getValue();

        // Every case must undo its own change, because the check after the switch expects the
        // starting value again.
        switch (row->getKind())
        {
            case PlovisUI::ParamRow::choiceKind:
                click (*row, row->getAreas().rightArrow.toFloat().getCentre());
                EXPECT_NE (parameter.getValue(), before) << id;
                click (*row, row->getAreas().leftArrow.toFloat().getCentre());
                break;
            case PlovisUI::ParamRow::numberKind:
                // Dragging across the full width must reach the top of the range from any starting
                // value.
                drag (*row, { 1.0f, 8.0f }, { (float) row->getWidth(), 8.0f });
                EXPECT_FLOAT_EQ (parameter.getValue(), 1.0f) << id;
                doubleClick (*row, { 1.0f, 8.0f });
                break;
            case PlovisUI::ParamRow::switchKind:
                click (*row, { (float) row->getWidth() - 10.0f, 8.0f });
                EXPECT_NE (parameter.getValue(), before) << id;
                click (*row, { (float) row->getWidth() - 10.0f, 8.0f });
                break;
        }

        EXPECT_FLOAT_EQ (parameter.getValue(), before) << id;
    }
    EXPECT_TRUE (gestures.balanced());
}

TEST_F (ContentControls, TheSpeedRowOffersItsChoicesFromABarDown)
{
    auto* speed = dynamic_cast<PlovisUI::ParamRow*> (content().groups[0][1].get());
    ASSERT_EQ (speed->getParameterId(), "step");

    click (*speed, speed->getAreas().value.toFloat().getCentre());
    EXPECT_EQ (menus.texts().joinIntoString ("|"), "1 bar|1/2|1/4|1/8|1/8 T|1/16|1/16 T|1/32|1/64");
    // Menu ids are the parameter's own choice index plus one, not the place in the list: "1 bar"
    // is shown first but is choice 8, so its id is 9.
    menus.choose (1 + 8);
    EXPECT_EQ (parameterOf (processor(), "step").getCurrentValueAsText(), "1 bar");

    juce::StringArray seen;
    // Starting from "1 bar", eight clicks reach "1/64" in menu order and the ninth wraps round to
    // the start.
    for (int i = 0; i < 9; ++i)
    {
        click (*speed, speed->getAreas().rightArrow.toFloat().getCentre());
        seen.add (parameterOf (processor(), "step").getCurrentValueAsText());
    }
    EXPECT_EQ (seen.joinIntoString ("|"), "1/2|1/4|1/8|1/8 T|1/16|1/16 T|1/32|1/64|1 bar");
}

TEST_F (ContentControls, TheSwitchesAndButtonsReachTheProcessor)
{
    click (content().holdSwitch, { 30.0f, 19.0f });
    EXPECT_FLOAT_EQ (plainOf (processor(), "hold"), 1.0f);
    click (content().readOnSwitch, { 30.0f, 19.0f });
    EXPECT_FLOAT_EQ (plainOf (processor(), "readOn"), 1.0f);

    click (content().keepTextSwitch, { 30.0f, 19.0f });
    EXPECT_TRUE (processor().getKeepText());
    // Here the property changes without a click on the switch, and the direct refresh call makes
    // the switch follow without waiting for a timer.
    processor().apvts.state.setProperty ("keepText", false, nullptr);
    content().refreshControls (0.016);
    EXPECT_FALSE (content().keepTextSwitch.getShownState());

    click (content().restartButton, { 30.0f, 8.0f });
    EXPECT_TRUE (processor().songRestartRequested.load());
    EXPECT_TRUE (gestures.balanced());
}
} // namespace
