/*
 * Feeds hand-made read events to the printout view and checks the lines it keeps and the pixels it
 * paints. Events go in through addEvent(), and time passes only when a test calls tick() with
 * seconds, so waiting and tidying up can be checked without a clock. The line tests inspect
 * getLines() and isWaiting(); the paint tests draw the view into an image and count coloured
 * pixels. Ripples are told apart by their id, which readOf() also uses as the ripple's note.
 */
#include "editor/PrintoutView.h"
#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "support/FamilySettingsHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using PlovisUI::PrintoutView;

// The played note stays at 60 whatever the ripple, so details show C3 unless a test changes it. A
// negative cell means that no cell was read, a negative kind that there is no sound.
Plovis::ReadEvent readOf (int rippleId, juce::juce_wchar c, int cell = 1, int kind = 2)
{
    Plovis::ReadEvent e;
    e.rippleId = rippleId;
    e.rippleNote = rippleId;
    e.playedNote = 60;
    e.character = (uint32_t) c;
    e.charIndex = cell;
    e.soundCode = (int) c;
    e.soundKind = kind;
    return e;
}

// Carries only the id and the end flag; an end is matched to its ripple by id.
Plovis::ReadEvent endOf (int rippleId)
{
    Plovis::ReadEvent e;
    e.rippleId = rippleId;
    e.isRippleEnd = true;
    return e;
}

TEST (PrintoutNames, NotesAndSounds)
{
    // The octave is the note divided by 12, rounded down, minus 2: 127 is 10 * 12 + 7, hence G8.
    // Rounding down matters below zero, where -1 is the B of octave -3.
    const std::pair<int, const char*> notes[] = { { 60, "C3" }, { 61, "C#3" }, { 0, "C-2" }, { 127, "G8" }, { -1, "B-3" } };
    for (auto [n, name] : notes)
        EXPECT_EQ (PlovisUI::noteName (n), name) << n;

    EXPECT_EQ (PlovisUI::soundName (13), "music box");
    EXPECT_EQ (PlovisUI::soundName (-1), "rest");
    // Kinds past the last sound read as a rest, just as negative ones do.
    EXPECT_EQ (PlovisUI::soundName (18), "rest");
}

TEST (PrintoutLines, EachReadPrintsOnItsNotesLineWithItsDetails)
{
    PrintoutView p;
    p.addEvent (readOf (60, 'a'));
    ASSERT_EQ (p.getLines().size(), 1u);
    EXPECT_EQ (p.getLines()[0].info, "'a' 0x61  BLIP  C3");

    // The quoted character and the hex code come from different fields: the cell holds 'z' while
    // the sound code is 10, shown as 0x0A. Note 49 is 4 * 12 + 1, so C#2.
    auto newline = readOf (60, 'z');
    newline.soundCode = 10;
    newline.soundKind = 16;
    newline.playedNote = 49;
    p.addEvent (newline);
    EXPECT_EQ (p.getLines()[0].info, "'z' 0x0A  BASS  C#2");

    // No cell: a dim dot, details kept; no sound: the details say REST.
    p.addEvent (readOf (60, ' ', -1));
    EXPECT_EQ (p.getLines()[0].info, "'z' 0x0A  BASS  C#2");
    p.addEvent (readOf (60, 'q', 5, -1));
    EXPECT_TRUE (p.getLines()[0].info.contains ("  REST  "));
    EXPECT_EQ (PrintoutView::lineText (p.getLines()[0]), juce::String ("az") + juce::String::charToString (0x00B7) + juce::String::charToString (0x00B7));
    EXPECT_EQ (p.getLines()[0].cells.back().kind, -1);

    // Begins and mutations print nothing.
    auto begin = readOf (60, 'x');
    begin.isRippleBegin = true;
    auto mutation = readOf (60, 'x');
    mutation.isMutation = true;
    p.addEvent (begin);
    p.addEvent (mutation);
    EXPECT_EQ (p.getLines()[0].cells.size(), 4u);

    for (int i = 0; i < 300; ++i)
        p.addEvent (readOf (60, 'b'));
    // Four cells plus 300 more would make 304, but a line holds at most 240.
    EXPECT_EQ (p.getLines()[0].cells.size(), 240u);
}

TEST (PrintoutLines, ASecondRippleWaitsForAFreeLineOrAQuarterSecond)
{
    {
        PrintoutView p;
        p.addEvent (readOf (60, 'a'));
        p.addEvent (readOf (64, 'b'));
        EXPECT_TRUE (p.isWaiting (64));
        EXPECT_EQ (p.getLines().size(), 1u);

        // After 0.2 s the ripple still waits; another 0.1 s takes it past the quarter second, and
        // it gets its own line with the held character on it.
        p.tick (0.2);
        EXPECT_TRUE (p.isWaiting (64));
        p.tick (0.1);
        EXPECT_FALSE (p.isWaiting (64));
        ASSERT_EQ (p.getLines().size(), 2u);
        EXPECT_EQ (PrintoutView::lineText (p.getLines()[1]), "b");
        EXPECT_EQ (p.getLines()[1].note, 64);
    }
    {
        // When the first ends, the waiting one carries on its line after a separator.
        PrintoutView p;
        p.addEvent (readOf (60, 'a'));
        p.addEvent (readOf (64, 'b'));
        p.addEvent (endOf (60));
        ASSERT_EQ (p.getLines().size(), 1u);
        EXPECT_EQ (PrintoutView::lineText (p.getLines()[0]), "a|b");
        // The separator is a cell of its own, marked by kind -2, between the characters of the two
        // ripples.
        EXPECT_EQ (p.getLines()[0].cells[1].kind, -2);
        EXPECT_TRUE (p.getLines()[0].isBusy());
    }
    {
        // A waiting ripple whose end comes first is placed and freed at once.
        PrintoutView p;
        p.addEvent (readOf (60, 'a'));
        p.addEvent (readOf (64, 'b'));
        p.addEvent (endOf (64));
        // The end does not sit out the quarter second: the held 'b' gets a line at once, so a
        // short ripple is not lost.
        ASSERT_EQ (p.getLines().size(), 2u);
        EXPECT_FALSE (p.getLines()[1].isBusy());
        EXPECT_FALSE (p.isWaiting (64));
    }
}

TEST (PrintoutLines, BeyondSixLinesRipplesShareTheSixth)
{
    PrintoutView p;
    for (int id = 0; id < 8; ++id)
    {
        p.addEvent (readOf (60 + id, 'a'));
        // Longer than the quarter second, so each ripple is placed before the next arrives. The
        // first five get lines of their own, and ids 65, 66 and 67 share the sixth.
        p.tick (0.3);
    }

    ASSERT_EQ (p.getLines().size(), 6u);
    EXPECT_EQ (p.getLines()[5].rippleIds.size(), 3u);

    juce::Image image (juce::Image::RGB, 600, 80, true);
    p.setBounds (0, 0, 600, 80);
    juce::Graphics g (image);
    p.paint (g);  // labels "+3" and the rows draw without trouble
}

TEST (PrintoutLines, TidiesUpAfterThreeQuietSecondsKeepingTheLastFreedLine)
{
    PrintoutView p;
    p.addEvent (readOf (60, 'a'));
    p.addEvent (readOf (64, 'b'));
    p.tick (0.3);
    // Ripple 64 ends 0.1 s before ripple 60, which makes the line with "a" the last one freed and
    // so the one that is kept.
    p.addEvent (endOf (64));
    p.tick (0.1);
    p.addEvent (endOf (60));
    ASSERT_EQ (p.getLines().size(), 2u);

    // Six seconds in all, well past the three quiet seconds.
    for (int i = 0; i < 60; ++i)
        p.tick (0.1);

    ASSERT_EQ (p.getLines().size(), 1u);
    EXPECT_EQ (PrintoutView::lineText (p.getLines()[0]), "a");

    p.clear();
    EXPECT_TRUE (p.getLines().empty());
    // After clear() a new ripple prints immediately, with no line left to wait for.
    p.addEvent (readOf (67, 'c'));
    EXPECT_EQ (p.getLines().size(), 1u);
}

TEST (PrintoutPaint, EmptyShowsTheInvitationAndLinesTheirCharactersInKindColours)
{
    PrintoutView p;
    p.setBounds (0, 0, 1248, 80);

    const auto paint = [&p]
    {
        juce::Image image (juce::Image::RGB, 1248, 80, true);
        juce::Graphics g (image);
        p.paint (g);
        return image;
    };

    auto empty = paint();
    EXPECT_EQ (empty.getPixelAt (600, 0), PlovisUI::Palette::rule);
    EXPECT_EQ (empty.getPixelAt (1247, 79), PlovisUI::Palette::rule);
    EXPECT_EQ (empty.getPixelAt (1200, 40), juce::Colour (0xff09090a));

    for (int i = 0; i < 20; ++i)
        p.addEvent (readOf (60, 'W', 1, 0));
    for (int i = 0; i < 20; ++i)
        p.tick (0.05);

    const auto lit = paint();
    int warble = 0;
    // Covers the newest cells, just left of the print head. Blue must exceed red by more than 60,
    // so white or grey pixels are not mistaken for the kind's colour.
    for (int x = 900; x < 1040; ++x)
        for (int y = 20; y < 60; ++y)
            if (const auto c = lit.getPixelAt (x, y); c.getBlue() > 150 && c.getBlue() > c.getRed() + 60)
                ++warble;
    EXPECT_GT (warble, 20);
}

TEST (PrintoutPaint, EveryReadCharacterPrintsInItsCellInBothFonts)
{
    // Ideographs, symbols and the emoji come from faces of the machine and are wider than
    // a cell (or are the box, where no face has them); block elements are drawn.
    const juce::juce_wchar characters[] = { 0x65e5, 0x672c, 0x8a9e, 0x266a, 0x263a, 0x1f600, 0x2588, 0x2582, 'a' };

    testsupport::resetFamilySettings();

    for (auto choice : { PlovisUI::terminalFont, PlovisUI::digitalFont })
    {
        // Must come before the cell width is measured below, since that width depends on the
        // chosen font.
        PlovisUI::chooseDisplayFont (choice);

        for (auto c : characters)
        {
            PrintoutView p;
            p.setBounds (0, 0, 1248, 80);
            p.addEvent (readOf (60, c));
            for (int i = 0; i < 20; ++i)
                p.tick (0.05);

            // The inner scope ends the graphics context before any pixel is read, as a context may
            // hold drawing back until it is destroyed.
            juce::Image image (juce::Image::RGB, 1248, 80, true);
            {
                juce::Graphics g (image);
                p.paint (g);
            }

            // One line 78 high: characters 24 high, the newest cell ending 6 pixels left of
            // the print head at x 1038.
            const float cell = PlovisUI::getDisplayFont (24.0f).getStringWidthFloat ("M") * 1.08f;
            // Takes the strongest channel, because characters are tinted by kind, and ignores
            // anything at 100 or below. Rows 0 to 3 and 76 to 79 are skipped to keep the frame out
            // of the count.
            const auto inkIn = [&image] (float left, float right)
            {
                int ink = 0;
                for (int x = (int) std::ceil (left); x < (int) right; ++x)
                    for (int y = 4; y < 76; ++y)
                        if (const auto px = image.getPixelAt (x, y); std::max ({ px.getRed(), px.getGreen(), px.getBlue() }) > 100)
                            ++ink;
                return ink;
            };

            const auto name = PlovisUI::getDisplayFontName (choice) + " U+" + juce::String::toHexString ((int) c);
            EXPECT_GE (inkIn (1032.0f - cell, 1032.0f), 12) << name << " does not print";
            // One pixel on either side of the cell is left out to allow for antialiased edges. The
            // right-hand strip stops short of the print head at 1038, which would count as ink.
            EXPECT_EQ (inkIn (64.0f, 1031.0f - cell) + inkIn (1033.0f, 1037.0f), 0) << name << " spills out of its cell";
        }
    }

    // The font choice is shared by the whole process, so it is put back for the tests that follow.
    PlovisUI::chooseDisplayFont (PlovisUI::terminalFont);
}
} // namespace
