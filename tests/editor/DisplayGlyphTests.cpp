/*
 * Checks that characters come out visibly in both display fonts, also those the fonts lack, and
 * that filling the gaps leaves the fonts' own measurements alone. The picture tests build a panel
 * on a chosen text, refresh it, take a snapshot and count bright pixels in the area of a
 * character. The others ask the typeface where a character comes from, or read a font's coverage
 * straight from its bytes. The chosen font is shared state, so the checks that depend on it run
 * inside inEachDisplayFont and look up the panel or typeface after the switch.
 */
#include "BinaryData.h"
#include "ContentRig.h"
#include "editor/DisplayFonts.h"
#include "editor/DisplayTypeface.h"
#include "editor/SystemGlyphFaces.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using contenttest::ContentRig;
using Source = PlovisUI::DisplayTypeface::Source;

// Characters the display fonts lack: block elements, other scripts and symbols.
const juce::String lackedText = juce::String::fromUTF8 ("\xe2\x96\x82\xe2\x96\x85\xe2\x96\x87 \xe6\x97\xa5\xe6\x9c\xac \xe2\x99\xaa \xe2\x98\xba");

/** The pixels of an area brighter than a level (0 to 255) in their brightest channel,
    leaving out the component's outline round the image's edge. */
int inkIn (const juce::Image& image, juce::Rectangle<int> area, int level)
{
    int ink = 0;
    // Cutting two pixels off the image's edge keeps the outline from counting as ink. An area that
    // lies wholly outside what is left becomes empty and counts 0.
    area = area.getIntersection (image.getBounds().reduced (2));

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // The brightest channel decides, so a strongly coloured pixel counts as readily as a
            // white one.
            ink += std::max ({ p.getRed(), p.getGreen(), p.getBlue() }) > level ? 1 : 0;
        }

    return ink;
}

/** A field cell's area in a picture of the field view, as the view lays its cells out. */
juce::Rectangle<int> cellArea (const juce::Image& image, const Plovis::Field& field, int cell)
{
    // Both edges of a cell are rounded from the same formula, so neighbours share an edge without
    // gap or overlap: three columns in 100 pixels give 0 to 33, 33 to 67 and 67 to 100. The sizes
    // come from the image, so a snapshot at any scale works.
    const auto cw = image.getWidth() / (double) field.columns, ch = image.getHeight() / (double) field.rows;
    const auto c = cell % field.columns, r = cell / field.columns;
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (c * cw), juce::roundToInt (r * ch),
                                                     juce::roundToInt ((c + 1) * cw), juce::roundToInt ((r + 1) * ch));
}

/** Runs a check once in each display font, as the user would choose it. */
template <typename Check>
void inEachDisplayFont (Check&& check)
{
    for (auto choice : { PlovisUI::terminalFont, PlovisUI::digitalFont })
    {
        // A failed ASSERT inside the check leaves only the check, so the other font still gets its
        // turn and Terminal is chosen again at the end.
        PlovisUI::chooseDisplayFont (choice);
        check (PlovisUI::getDisplayFontName (choice));
    }

    PlovisUI::chooseDisplayFont (PlovisUI::terminalFont);
}

// Looks the typeface up at each call, so within inEachDisplayFont it belongs to the font just
// chosen. A reference kept from one font would not follow the switch to the next.
PlovisUI::DisplayTypeface& displayTypeface()
{
    auto* face = dynamic_cast<PlovisUI::DisplayTypeface*> (PlovisUI::getDisplayFont (14.0f).getTypefacePtr().get());
    EXPECT_NE (face, nullptr);
    return *face;
}

//==============================================================================
TEST (DisplayGlyphs, TheTextBoxShowsCharactersTheFontsLack)
{
    testsupport::resetFamilySettings();
    inEachDisplayFont ([] (const juce::String& font)
    {
        ContentRig rig (lackedText);
        auto& box = rig.content->textBox;
        rig.content->refreshControls (0.0);  // the box takes the chosen font
        // The loop below uses positions in lackedText to ask the box for areas, which only works
        // if the box holds exactly the same text.
        ASSERT_EQ (box.getText(), lackedText);

        const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);

        for (int i = 0; i < lackedText.length(); ++i)
        {
            if (lackedText[i] == ' ')
                continue;

            const auto area = box.getTextBounds ({ i, i + 1 }).getBounds();
            // An empty area would also count no ink, so it is ruled out first to tell a layout
            // failure from a blank glyph.
            ASSERT_FALSE (area.isEmpty()) << font << " " << i;
            EXPECT_GE (inkIn (image, area, 100), 3) << font << ": no ink for character " << i;
        }
    });
}

TEST (DisplayGlyphs, TheFieldShowsCharactersTheFontsLackDimAndLit)
{
    testsupport::resetFamilySettings();
    inEachDisplayFont ([] (const juce::String& font)
    {
        ContentRig rig (lackedText);
        auto& view = rig.content->fieldView;
        rig.content->refreshControls (0.0);

        // The first cell of each character (the field repeats the text).
        std::vector<int> cells;
        std::set<juce::juce_wchar> seen;
        for (int cell = 0; cell < view.getField().cellCount; ++cell)
            if (const auto shown = view.displayedCharacter (cell); shown != ' ' && seen.insert (shown).second)
                cells.push_back (cell);
        // lackedText has seven different characters besides the spaces. Fewer here would mean that
        // some never reached the field and would go unchecked.
        ASSERT_EQ (cells.size(), 7u) << font;

        // Unlit, the characters are dim grey on the dark screen: still more than the screen.
        const auto dim = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
        // Counted from level 18, where the lit characters further down must pass 100, so the same
        // cells are held to a much higher brightness once read.
        for (auto cell : cells)
            EXPECT_GE (inkIn (dim, cellArea (dim, view.getField(), cell), 18), 3) << font << ": cell " << cell << " is blank";

        // Read, they light up.
        rig.renderBlock();
        // The events carry the start of the block just rendered, where the view's playhead
        // estimate begins, so the next refresh finds them due. All cells are read at the same
        // position and checked in one picture.
        for (auto cell : cells)
            rig.inject (ContentRig::read (rig.blockStart(), 60, cell, (uint32_t) view.displayedCharacter (cell)));
        rig.content->refreshControls (0.016);

        const auto lit = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
        for (auto cell : cells)
            EXPECT_GE (inkIn (lit, cellArea (lit, view.getField(), cell), 100), 3) << font << ": cell " << cell << " is not lit";
    });
}

TEST (DisplayGlyphs, EveryScrambledCharacterDrawsInBothFonts)
{
    testsupport::resetFamilySettings();
    inEachDisplayFont ([] (const juce::String& font)
    {
        // The printable codes over the whole field under every rotation: the scramble
        // shows all that it can show.
        juce::String text;
        // Codes 33 to 126, which makes 94 characters without the space.
        for (int c = 33; c < 127; ++c)
            text << juce::String::charToString ((juce::juce_wchar) c);

        ContentRig rig (text);
        auto& view = rig.content->fieldView;
        rig.set ("modWheel", 1.0f);
        // No block is rendered in this test, so the wheel value is written into the processor
        // directly, beside the parameter of the same control.
        rig.processor->modWheelValue = 1.0f;

        // Both sets are kept across the rotations, because a single rotation need not show every
        // character; the counts at the end are for all eight together.
        std::set<juce::juce_wchar> shown, blocks;

        for (int shift = 0; shift < 8; ++shift)
        {
            rig.set ("rotate", (float) shift);
            rig.content->refreshControls (0.0);
            // Drawn at double size, which gives small glyphs more pixels to count. cellArea
            // follows the image's width and height, so it needs no scale.
            const auto image = view.createComponentSnapshot (view.getLocalBounds(), true, 2.0f);
            const auto& field = view.getField();

            for (int cell = 0; cell < field.cellCount; ++cell)
            {
                const auto c = view.displayedCharacter (cell);

                // A character is examined only in the first cell where it turns up. Spaces are
                // dropped before the insert and so never count among the shown characters.
                if (c == ' ' || ! shown.insert (c).second)
                    continue;

                // The range of the Unicode block elements, counted apart from the rest.
                if (c >= 0x2580 && c <= 0x259f)
                    blocks.insert (c);

                EXPECT_GE (inkIn (image, cellArea (image, field, cell), 18), 2) << font << ": U+" << juce::String::toHexString ((int) c);
                // A face of the machine or the missing-character box is not accepted here, so the
                // scramble does not depend on which fonts are installed.
                EXPECT_TRUE (displayTypeface().getSource (c) == Source::embedded || displayTypeface().getSource (c) == Source::drawn)
                    << font << ": U+" << juce::String::toHexString ((int) c);
            }
        }

        EXPECT_EQ (blocks.size(), 11u) << font << ": every block character the scramble uses appeared";
        EXPECT_GE (shown.size(), 190u) << font << ": nearly all of the 201 characters it can show";
    });
}

TEST (DisplayGlyphs, ACharacterComesFromAFaceOfTheMachineWhereThereIsOneElseFromABox)
{
    const juce::juce_wchar characters[] = { 0x263a, 0x266a, 0x65e5, 0x672c, 0x10fffd /* private use: no face */ };

    inEachDisplayFont ([&] (const juce::String& font)
    {
        auto& face = displayTypeface();

        // The expected source is worked out from the machine the test runs on, so it passes with
        // or without a suitable face. U+263A shows why embedded characters are skipped: the
        // digital font has it and the terminal font does not.
        for (auto c : characters)
        {
            // What the font itself lacks comes from the machine when a face there has it.
            if (const auto source = face.getSource (c); source != Source::embedded)
                EXPECT_EQ (source, PlovisUI::findSystemGlyph (c).face != nullptr ? Source::system : Source::missing)
                    << font << ": U+" << juce::String::toHexString ((int) c);

            juce::Path shape;
            // Even a character found nowhere has an outline, that of the box, so the shape must
            // not be empty for any character in the list.
            ASSERT_TRUE (face.getOutlineForGlyph ((int) c, shape));
            EXPECT_FALSE (shape.isEmpty()) << font << ": U+" << juce::String::toHexString ((int) c);
        }

        EXPECT_EQ (face.getSource (0x10fffd), Source::missing);
        EXPECT_NE (face.getSource (0x65e5), Source::embedded) << "neither font has CJK";
        // This one has a fixed answer on any machine: it is drawn, without asking for a system
        // face.
        EXPECT_EQ (face.getSource (0x2582), Source::drawn);
        EXPECT_EQ (face.getSource ('A'), Source::embedded);
        // Blank characters are tested outside the loop, since the loop insists on a visible shape.
        EXPECT_EQ (face.getSource (0x200b), Source::blank) << "a zero-width space stays invisible";
        EXPECT_EQ (face.getSource (0x3000), Source::blank) << "an ideographic space stays a space";
    });
}

TEST (DisplayGlyphs, TheFontsMeasureAsTheirEmbeddedFontsDo)
{
    // What the fonts have is untouched: same metrics, same widths, same shapes.
    for (auto choice : { PlovisUI::terminalFont, PlovisUI::digitalFont })
    {
        const auto display = PlovisUI::getDisplayTypefaceFont (choice, 20.0f);
        // The reference is made by JUCE directly from the same font data, without the display
        // typeface in between, so any difference in measurement comes from the display typeface.
        const auto embedded = juce::Typeface::createSystemTypefaceFor (
            choice == PlovisUI::digitalFont ? BinaryData::ShareTechMonoRegular_ttf : BinaryData::VT323Regular_ttf,
            choice == PlovisUI::digitalFont ? (size_t) BinaryData::ShareTechMonoRegular_ttfSize : (size_t) BinaryData::VT323Regular_ttfSize);
        const auto reference = juce::Font (embedded).withHeight (20.0f);

        EXPECT_EQ (display.getTypefaceName(), reference.getTypefaceName());
        EXPECT_FLOAT_EQ (display.getAscent(), reference.getAscent());
        EXPECT_FLOAT_EQ (display.getDescent(), reference.getDescent());

        const juce::String sample ("The river remembers 0123456789 \xc3\xa9\xc2\xb0~");
        EXPECT_FLOAT_EQ (display.getStringWidthFloat (sample), reference.getStringWidthFloat (sample));

        juce::GlyphArrangement a, b;
        a.addLineOfText (display, "Hg", 0.0f, 0.0f);
        b.addLineOfText (reference, "Hg", 0.0f, 0.0f);
        EXPECT_EQ (a.getBoundingBox (0, -1, true), b.getBoundingBox (0, -1, true));
    }
}
} // namespace

namespace
{
// Compares coverage with known members of both embedded fonts, then feeds it data that is broken
// in different ways. Such data must give a negative answer rather than a read past its end.
TEST (FontCoverage, ReadsWhatTheEmbeddedFontsHaveAndNothingFromWhatIsNoFont)
{
    const auto terminal = PlovisUI::FontCoverage::fromFontData (BinaryData::VT323Regular_ttf, (size_t) BinaryData::VT323Regular_ttfSize);
    const auto digital = PlovisUI::FontCoverage::fromFontData (BinaryData::ShareTechMonoRegular_ttf, (size_t) BinaryData::ShareTechMonoRegular_ttfSize);

    struct Case { juce::juce_wchar c; bool inTerminal, inDigital; };
    // The cases include characters in both fonts, in one and in neither. The last code does not
    // fit in 16 bits; a lookup that cut it short would ask for 0xf600 instead.
    const Case cases[] = {
        { 'A', true, true }, { '~', true, true }, { 0xe9, true, true }, { 0xff, true, true }, { 0x2248, true, true },
        { 0x263a, false, true }, { 0x2581, false, false }, { 0x2593, false, false }, { 0x65e5, false, false },
        { 0x1f600, false, false },
    };

    for (auto c : cases)
    {
        EXPECT_EQ (terminal.contains (c.c), c.inTerminal) << "U+" << juce::String::toHexString ((int) c.c);
        EXPECT_EQ (digital.contains (c.c), c.inDigital) << "U+" << juce::String::toHexString ((int) c.c);
    }

    // Data that is no font, or a font cut short, covers nothing and reads nothing outside it.
    const char junk[] = "not a font at all, just some words";
    EXPECT_TRUE (PlovisUI::FontCoverage::fromFontData (junk, sizeof (junk)).isEmpty());
    // A null pointer with a length of 100 shows that the pointer is checked as well as the length.
    EXPECT_TRUE (PlovisUI::FontCoverage::fromFontData (nullptr, 100).isEmpty());

    // Twelve bytes are just the header of a TrueType file, before the first entry of its table
    // directory, so no character map can be found there.
    for (size_t length : { (size_t) 12, (size_t) 300 })
        EXPECT_FALSE (PlovisUI::FontCoverage::fromFontData (BinaryData::VT323Regular_ttf, length).contains ('A')) << length;

    // Cut anywhere, through the character map too, it reads only what is there.
    for (size_t length = 0; length < 8000; length += 7)
        PlovisUI::FontCoverage::fromFontData (BinaryData::VT323Regular_ttf, length).contains (0x2248);
}
} // namespace
