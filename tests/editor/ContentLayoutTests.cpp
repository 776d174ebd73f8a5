/*
 * Checks how the panel is put together: where its widgets sit, which parameter each control is
 * bound to, how value columns are sized and what gets painted. Controls are reached through the
 * panel's groups by group number and index, so the order inside a group matters to several tests.
 * Refreshes and timer callbacks are called directly, which makes a changed font or help setting
 * take effect at a known point. The fixture resets the family settings around every test, so one
 * test's help setting does not carry over into the next.
 */
#include "core/PlovisProcessor.h"
#include "editor/DisplayFonts.h"
#include "editor/PlovisEditor.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using R = juce::Rectangle<int>;

class ContentPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the panel is built, so the panel starts from fresh settings.
        testsupport::resetFamilySettings();
        content = std::make_unique<PlovisContent> (processor);
    }

    void TearDown() override
    {
        // The panel is destroyed before the settings are reset, and before the processor it was
        // constructed with.
        content.reset();
        testsupport::resetFamilySettings();
    }

    // The index goes through at(), so a group with too few controls throws instead of reading past
    // its end.
    juce::Component& control (int group, size_t index) { return *content->groups[(size_t) group].at (index); }

    PlovisProcessor processor;
    std::unique_ptr<PlovisContent> content;
};

TEST_F (ContentPanel, LaysOutEveryWidgetAtTheDesignSize)
{
    auto& c = *content;
    // All the rectangles below hold for this size only, so a different size ends the test here
    // instead of failing every case.
    ASSERT_EQ (c.getBounds(), R (0, 0, 1280, 816));

    // Bounds are in panel coordinates, except for the header's children, which are given relative
    // to the header. The auto vibrato and intonation rows share one rectangle: the fourth slot of
    // the third column, at 94 + 3 * 26 = 172, below the three rows of group 2.
    struct Case { const char* name; juce::Component* component; R bounds; };
    std::vector<Case> cases {
        { "header", &c.header, { 16, 0, 1248, 58 } },
        { "pill", &c.header.getPill(), { 424, 12, 400, 34 } },
        { "info button", &c.header.getInfoButton(), { 1218, 14, 30, 30 } },
        { "keyBox", &c.keyBox, { 916, 14, 250, 30 } },
        { "mixButton", &c.mixButton, { 1216, 69, 48, 18 } },
        { "autoVibratoRow", &c.autoVibratoRow, { 648, 172, 178, 26 } },
        { "intonationRow", &c.intonationRow, { 648, 172, 178, 26 } },
        { "restartButton", &c.restartButton, { 840, 173, 64, 16 } },
        { "legend", &c.legend, { 648, 290, 256, 55 } },
        { "printout", &c.printout, { 16, 355, 1248, 80 } },
        { "textBox", &c.textBox, { 16, 445, 566, 40 } },
        { "fitButton", &c.fitButton, { 486, 452, 54, 26 } },
        { "fontButton", &c.fontButton, { 548, 452, 28, 26 } },
        { "keepTextSwitch", &c.keepTextSwitch, { 590, 446, 92, 38 } },
        { "holdSwitch", &c.holdSwitch, { 694, 446, 64, 38 } },
        { "readOnSwitch", &c.readOnSwitch, { 766, 446, 84, 38 } },
        { "chordRow", &c.chordRow, { 858, 446, 176, 38 } },
        { "wheelBar", &c.wheelBar, { 1042, 446, 18, 38 } },
        { "modWheelRow", &c.modWheelRow, { 1064, 446, 200, 38 } },
        { "fieldView", &c.fieldView, { 16, 495, 1248, 237 } },
        { "keyStrip", &c.keyStrip, { 16, 732, 1248, 44 } },
        { "footer", &c.footer, { 16, 782, 1248, 28 } },
    };

    // Rows of groups 0, 1 and 2 from y 94 in 26s; knobs 64 x 84 from the column's left.
    const int rowX[] = { 16, 300, 648 }, rowW[] = { 256, 320, 256 };
    for (int g = 0; g < 3; ++g)
        for (size_t i = 0; i < c.groups[(size_t) g].size(); ++i)
            cases.push_back ({ "row", &control (g, i), { rowX[g], 94 + 26 * (int) i, rowW[g], 26 } });

    // Pairs of group number and left edge. Group 4 fills its column exactly: its fifth knob starts
    // at 300 + 4 * 64 = 556 and ends at 620, the right edge of the 320 wide rows above.
    const std::pair<int, int> knobGroups[] = { { 3, 16 }, { 4, 300 }, { 5, 648 } };
    for (auto [g, x] : knobGroups)
        for (size_t i = 0; i < c.groups[(size_t) g].size(); ++i)
            cases.push_back ({ "knob", &control (g, i), { x + 64 * (int) i, 204, 64, 84 } });

    // Column 4: Tone, Low, Mud, Bright, Width above; Reverb, Size, Shimmer, Echo, Output below.
    const std::pair<int, size_t> upper[] = { { 6, 0 }, { 8, 0 }, { 8, 1 }, { 8, 2 }, { 7, 1 } };
    // Each pair is a group and an index within it. The visual order in this column cuts across
    // groups 6, 7 and 8, so position cannot be worked out from the group alone.
    const std::pair<int, size_t> lower[] = { { 6, 1 }, { 6, 2 }, { 6, 3 }, { 7, 0 }, { 7, 2 } };
    for (int i = 0; i < 5; ++i)
    {
        cases.push_back ({ "upper knob", &control (upper[i].first, upper[i].second), { 932 + 64 * i, 94, 64, 84 } });
        cases.push_back ({ "lower knob", &control (lower[i].first, lower[i].second), { 932 + 64 * i, 204, 64, 84 } });
    }

    for (const auto& k : cases)
    {
        // A component's bounds are relative to its parent, so nested widgets are converted to
        // panel coordinates. The header's children stay as they are: the pill's 424 would be 440
        // in the panel, as the header starts at 16.
        const auto bounds = k.component->getParentComponent() == &c.header ? k.component->getBounds()
                                                                            : c.getLocalArea (k.component->getParentComponent(), k.component->getBounds());
        EXPECT_EQ (bounds, k.bounds) << k.name << " " << k.component->getName();
    }

    const R headings[] = { { 16, 68, 256, 24 }, { 300, 68, 320, 24 }, { 648, 68, 256, 24 }, { 932, 68, 332, 24 } };
    // Each line stands 13 pixels past the end of its column, for example 16 + 256 + 13 = 285, and
    // runs down to 345, where the legend also ends.
    const R separators[] = { { 285, 74, 1, 271 }, { 633, 74, 1, 271 }, { 917, 74, 1, 271 } };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (c.headingAreas[i], headings[i]) << i;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (c.separatorAreas[i], separators[i]) << i;
}

TEST_F (ContentPanel, GroupsHoldTheirParametersInOrderWithTheirHelp)
{
    // The outer index is the group number: 0 to 2 hold rows, 3 to 8 hold knobs. Moving an entry
    // also moves the control that other tests reach by index, such as the speed row at group 0,
    // index 1.
    const std::vector<std::vector<const char*>> ids {
        { "order", "step", "length", "timing" },
        { "voice", "scale", "range", "padSound" },
        { "robot", "robotSays", "robotTiming" },
        { "spread", "tempo", "followTempo", "stopOnRelease" },
        { "decay", "drive", "bits", "velocity", "pad" },
        { "xor", "rotate", "drift", "robotLevel" },
        { "tone", "space", "size", "shimmer" },
        { "echo", "width", "output" },
        { "eqLow", "eqMud", "eqAir" },
    };

    juce::StringArray accented, bipolar;

    for (size_t g = 0; g < ids.size(); ++g)
    {
        ASSERT_EQ (content->groups[g].size(), ids[g].size()) << g;

        for (size_t i = 0; i < ids[g].size(); ++i)
        {
            auto& slot = *content->groups[g][i];
            EXPECT_EQ (slot.getParameterId(), ids[g][i]);
            EXPECT_NE (slot.getParameter(), nullptr) << ids[g][i];
            // The help text travels as component properties, and its name must match the control's
            // own.
            EXPECT_EQ (slot.getProperties()["qevHelpName"].toString(), slot.getName());
            EXPECT_TRUE (slot.getProperties()["qevHelpDescription"].toString().isNotEmpty());

            if (auto* knob = dynamic_cast<PlovisUI::Knob*> (&slot))
            {
                if (knob->accented) accented.add (ids[g][i]);
                if (knob->bipolar) bipolar.add (ids[g][i]);
            }
        }
    }

    EXPECT_EQ (accented.joinIntoString (" "), "decay tone space output");
    EXPECT_EQ (bipolar.joinIntoString (" "), "eqLow eqAir");
    EXPECT_EQ (content->tempoKnob->getParameterId(), "tempo");
    EXPECT_TRUE (content->chordRow.isBoxed());
    EXPECT_TRUE (content->modWheelRow.isBoxed());
    EXPECT_EQ (content->fieldView.getProperties()["qevHelpName"].toString(), "The Field");

    auto* speed = dynamic_cast<PlovisUI::ParamRow*> (content->groups[0][1].get());
    // Maps each menu position to the parameter's choice index, so the first entry shown is choice
    // 8 and the fourth is choice 0.
    EXPECT_EQ (speed->choiceOrder, (std::vector<int> { 8, 7, 6, 0, 1, 2, 3, 4, 5 }));
}

TEST_F (ContentPanel, ValueColumnsLineUpAgainAfterAFontChange)
{
    // Works out the width independently: the widest value text among the group's choice rows, plus
    // 8. A text 40 wide gives 48; a group without choice rows gives 0.
    const auto expectedWidth = [this] (int group)
    {
        int widest = 0;
        for (auto& control : content->groups[(size_t) group])
            if (auto* row = dynamic_cast<PlovisUI::ParamRow*> (control.get()); row->isChoice())
                widest = std::max (widest, row->measureValueWidth (PlovisUI::getDisplayFont (11.5f)) + 8);
        return widest;
    };
    const auto checkColumns = [&] (const char* when)
    {
        for (int g = 0; g < 3; ++g)
        {
            // Exactly 8 would mean that the texts measured as empty, and the comparison below
            // could then pass without proving anything.
            EXPECT_GT (expectedWidth (g), 8) << when;
            // Rows that are not choices must take the same minimum width, or the column would not
            // line up.
            for (auto& control : content->groups[(size_t) g])
                EXPECT_EQ (dynamic_cast<PlovisUI::ParamRow*> (control.get())->minValueWidth, expectedWidth (g)) << when << " group " << g;
        }
    };

    checkColumns ("at first");

    const auto before = PlovisUI::getFontChoice();
    // Picks whichever font is not in use, so that a change really happens. The choice is not held
    // by the panel, hence the restore at the end.
    PlovisUI::chooseDisplayFont (before == PlovisUI::digitalFont ? PlovisUI::terminalFont : PlovisUI::digitalFont);
    content->refreshControls (0.0);
    checkColumns ("after the font change");
    PlovisUI::chooseDisplayFont (before);
}

TEST_F (ContentPanel, AnUnknownParameterLeavesTheControlWithoutOne)
{
    auto& row = content->addRow (0, "noSuchParameter", "Nothing", "");
    auto& knob = content->addKnob (3, "noSuchParameter", "Nothing", "");
    EXPECT_EQ (row.getParameter(), nullptr);
    EXPECT_EQ (knob.getParameter(), nullptr);
    EXPECT_FALSE (row.isChoice());
    EXPECT_EQ (row.measureValueWidth (PlovisUI::getDisplayFont (11.5f)), 0);

    // These two calls have no expectation of their own; the test passes if layout and refresh get
    // through controls whose parameter is null.
    content->resized();
    content->refreshControls (0.016);
}

TEST_F (ContentPanel, NoWidgetGetsANegativeSizeBelowTheDesignSize)
{
    // Starts at half the design size and shrinks to nothing, where subtracting fixed margins could
    // push a width or height below zero.
    for (auto [w, h] : { std::pair { 640, 408 }, { 200, 120 }, { 100, 40 }, { 10, 10 }, { 0, 0 } })
    {
        content->setSize (w, h);

        // A std::function, because the lambda has to call itself to walk down through nested
        // children.
        std::function<void (juce::Component&)> check = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                EXPECT_GE (child->getWidth(), 0) << w << "x" << h << " " << child->getName();
                EXPECT_GE (child->getHeight(), 0) << w << "x" << h << " " << child->getName();
                check (*child);
            }
        };
        check (*content);

        for (auto& s : content->separatorAreas)
            EXPECT_GE (s.getHeight(), 0);
    }
}

TEST_F (ContentPanel, HeadingsShowTheirSubtitlesOnlyWhileHelpIsOn)
{
    // Counts pixels in the first heading's strip whose green exceeds red by more than 20. The
    // strip includes the rule at y 91, so the zero expected below also requires that the rule's
    // colour is not counted.
    const auto accentPixels = [this]
    {
        const auto image = content->createComponentSnapshot ({ 0, 0, 640, 100 }, true, 1.0f);
        int count = 0;
        for (int y = 70; y < 92; ++y)
            for (int x = 100; x < 260; ++x)
                if (const auto p = image.getPixelAt (x, y); p.getGreen() - p.getRed() > 20)
                    ++count;
        return count;
    };

    const auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
    // The first point lies in the gap between the first column's end at 272 and the separator at
    // 285. The heading's rule is its last pixel row, 68 + 24 - 1 = 91.
    EXPECT_EQ (image.getPixelAt (280, 200), PlovisUI::Palette::background);
    EXPECT_EQ (image.getPixelAt (285, 200), PlovisUI::Palette::rule);
    EXPECT_EQ (image.getPixelAt (20, 91), PlovisUI::Palette::rule);
    EXPECT_EQ (image.getPixelAt (116, 91), PlovisUI::Palette::rule);

    // The setting is shared rather than owned by the panel, so each change is followed by a timer
    // callback before painting. Going on, off and on again shows that the subtitles come back as
    // well as disappear.
    auto info = qev::detail::InfoSettings::getShared();
    info->setEnabled (true);
    content->timerCallback();
    EXPECT_GT (accentPixels(), 20);

    info->setEnabled (false);
    content->timerCallback();
    EXPECT_EQ (accentPixels(), 0);

    info->setEnabled (true);
    content->timerCallback();
    EXPECT_GT (accentPixels(), 20);
}
} // namespace
