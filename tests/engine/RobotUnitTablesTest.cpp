/*
 * Compares the lookups that the engine and the laid-out text answer from tables with plain walks
 * over the same text. The first test lists the speakable positions for each speaking mode and
 * expects the engine to return the same units in the same order; the second recomputes, for each
 * position, where the next non-blank character stands. The walks are kept simple on purpose, since
 * they serve as the reference.
 */
#include "EngineTestSupport.h"

#include "engine/SoundChoice.h"
#include "speech/SpokenNames.h"
#include "speech/Transliteration.h"

#include <gtest/gtest.h>

using namespace EngineTest;

namespace
{
    // Letters, digits, blanks in runs, symbols and non-ASCII letters.
    const char* const mixedText = "Ab  c9, \xc3\xa9t\xc3\xa9   !? z  ";

    /** The units of the text found the slow way, by walking it: what the tables must agree with. */
    std::vector<int> scanForUnits (const std::u32string& text, int says)
    {
        std::vector<int> positions;
        for (int p = 0; p < (int) text.size(); ++p)
        {
            const auto c = text[(size_t) p];
            const bool letter = Plovis::hasLetters (c) || (c >= '0' && c <= '9');
            // Mode 1 takes letters and the digits 0 to 9, mode 2 anything but a space, so the
            // comma in "c9," is a unit only in mode 2.
            if ((says == 1 && letter) || (says == 2 && c != 32))
                positions.push_back (p);
        }
        return positions;
    }
} // namespace

TEST (RobotUnitTables, LettersAndBabbleUnitsMatchAWalkOfTheText)
{
    PreparedEngine prepared;
    auto& engine = *prepared.engine;
    engine.field.text = engine.field.setText (mixedText);
    const auto& text = engine.field.text->text;
    const auto& names = Plovis::spokenNames();

    for (const int says : { 1, 2 })
    {
        // The text was laid out once, before this loop, so the engine's answers have to follow the
        // settings and not the text alone.
        engine.settings.robotSays = says;
        engine.settings.xorMask = 0x21;
        engine.settings.rotate = 3;

        const auto expected = scanForUnits (text, says);
        ASSERT_EQ (engine.countSpeakable(), (int) expected.size());

        for (int n = 0; n < (int) expected.size(); ++n)
        {
            const auto unit = engine.robotPhonemesFor (n);
            const int p = expected[(size_t) n];
            const auto c = text[(size_t) p];

            // The mask 0x21 and the rotation 3 must equal the settings above. Only the low byte of
            // the character counts in mode 2, and the final amount of 0.0 leaves the code
            // unscrambled.
            const auto& phonemes = says == 1 ? Plovis::spokenNameFor (names, c)
                                             : names[(size_t) (Plovis::babbleBase + Plovis::soundCode ((int) (c & 0xFF), 0x21, 3, 0, 0.0))];

            EXPECT_EQ (unit.first, p) << n;
            EXPECT_EQ (unit.end, p + 1) << n;
            // Compares addresses, not contents: the unit has to point into the shared name table
            // rather than at a copy.
            EXPECT_EQ (unit.phonemes, phonemes.data()) << n;
            EXPECT_EQ (unit.count, (int) phonemes.size()) << n;
        }

        // Out of range, on both sides: nothing to say.
        EXPECT_TRUE (engine.robotPhonemesFor (-1).isEmpty());
        EXPECT_TRUE (engine.robotPhonemesFor ((int) expected.size()).isEmpty());
    }
}

TEST (RobotUnitTables, TheNextCharacterAfterBlanksIsFoundWithoutWalking)
{
    Plovis::Field field;
    const auto laidOut = field.setText (mixedText);
    const auto& text = laidOut->text;
    const int length = laidOut->length();

    // The extra entry is for the position just past the end, so a lookup there needs no special
    // case.
    ASSERT_EQ ((int) laidOut->nextNonBlank.size(), length + 1);

    for (int p = 0; p <= length; ++p)
    {
        // In "Ab  c" the blanks at 2 and 3 both lead to 4, and a non-blank leads to itself. Blanks
        // at the end of the text lead to its length.
        int q = p;
        while (q < length && text[(size_t) q] == 32)
            ++q;

        EXPECT_EQ (laidOut->nextNonBlank[(size_t) p], q) << p;
    }
}
