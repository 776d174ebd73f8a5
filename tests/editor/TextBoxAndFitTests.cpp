/*
 * Runs the text box, the fit button and the processor together, to check that typing, fitting and
 * undo keep the three in step. Typing and fitting change the box at once, while the processor's
 * text follows when messages are delivered, so the tests call pump() before they read it. A fit
 * also records the text it started from and the text it produced. While the box still holds the
 * produced text, the next fit starts again from the recorded original.
 */
#include "editor/TextFit.h"
#include "ContentRig.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using contenttest::ContentRig;

const juce::String defaultText = PlovisProcessor::defaultText;

// Runs the message loop for 30 ms, because the text editor tells its listeners about changes
// through a posted message.
void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

juce::String spaces (int n) { return juce::String::repeatedString (" ", n); }

class TextBoxAndFit : public ::testing::Test
{
protected:
    /** Types at the end of the box, as a key press would. */
    void type (const juce::String& text)
    {
        // Insertion happens at the caret and replaces a selection, so the caret is moved first to
        // make this an append.
        box().moveCaretToEnd();
        box().insertTextAtCaret (text);
    }

    PlovisUI::TextBox& box() { return rig.content->textBox; }
    PlovisContent& content() { return *rig.content; }
    PlovisProcessor& processor() { return *rig.processor; }

    void setMode (int mode) { PlovisUI::setFitMode (processor(), mode); }

    // Declared before the rig, so menus are caught for as long as the content exists.
    controltest::MenuCatcher menus;
    ContentRig rig { defaultText };
};

TEST_F (TextBoxAndFit, TheBoxIsSetUpForTypingTheText)
{
    EXPECT_TRUE (box().isMultiLine());
    // The box is multi-line so that long text wraps, yet Return does not put a line break into the
    // text.
    EXPECT_FALSE (box().getReturnKeyStartsNewLine());
    EXPECT_EQ (box().getLeftIndent(), 10);
    EXPECT_EQ (box().getTopIndent(), 8);
    // The order is top, left, bottom, right: 96 pixels at the right are kept free of text.
    EXPECT_EQ (box().getBorder(), juce::BorderSize<int> (1, 1, 1, 96));
    EXPECT_EQ (box().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff0d0d0f));
    EXPECT_EQ (box().findColour (juce::TextEditor::textColourId), juce::Colour (0xfff3f3ef));
    EXPECT_EQ (box().findColour (juce::TextEditor::highlightColourId), juce::Colour (0x998e8e96));
    EXPECT_EQ (box().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff1e1e22));
    EXPECT_EQ (box().findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff8e8e96));
    EXPECT_EQ (box().findColour (juce::CaretComponent::caretColourId), juce::Colour (0xfff3f3ef));
    EXPECT_EQ (box().getText(), defaultText);
}

TEST_F (TextBoxAndFit, TypingSetsTheProcessorsText)
{
    type (" again");
    pump();
    EXPECT_EQ (processor().getText(), defaultText + " again");

    // The refresh does not load the box with the text it just sent, so undo still works.
    content().refreshControls (0.016);
    box().undo();
    pump();
    EXPECT_EQ (processor().getText(), defaultText);
}

TEST_F (TextBoxAndFit, TheFitButtonFitsToTheBarAndAnotherModeStartsFromTheUnfittedText)
{
    controltest::click (content().fitButton, { 10.0f, 13.0f });
    const auto toTheBar = defaultText + spaces (14);
    EXPECT_EQ (box().getText(), toTheBar);
    pump();
    EXPECT_EQ (processor().getText(), toTheBar);
    EXPECT_EQ (PlovisUI::getFitFrom (processor()), defaultText);
    EXPECT_EQ (PlovisUI::getFitTo (processor()), toTheBar);

    // The fit range is part of the state the host keeps.
    juce::MemoryBlock state;
    // A second processor loads the saved state, so the range it reports can come only from that
    // state.
    processor().getStateInformation (state);
    PlovisProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (PlovisUI::getFitFrom (restored), defaultText);
    EXPECT_EQ (PlovisUI::getFitTo (restored), toTheBar);

    // "On the beat" from the arrow: set the mode and fit the original text again.
    controltest::click (content().fitButton, { 47.0f, 13.0f });
    menus.choose (2);
    EXPECT_EQ (PlovisUI::getFitMode (processor()), 1);
    // Fitting the padded text instead of the original would have recorded the 14 trailing spaces
    // as part of the source.
    EXPECT_EQ (box().getText(), "the river   remembers   every   stone   it  has passed  over    ");
    EXPECT_EQ (PlovisUI::getFitFrom (processor()), defaultText);

    // Typing after a fit makes the next fit start from what was typed.
    type ("x");
    // The added x makes the box differ from the recorded result, so the original no longer applies
    // and the whole present text becomes the new source.
    content().applyFit();
    EXPECT_EQ (PlovisUI::getFitFrom (processor()), "the river   remembers   every   stone   it  has passed  over    x");
    pump();
    EXPECT_EQ (processor().getText(), box().getText());
}

TEST_F (TextBoxAndFit, UndoRestoresTheTextAsItWasBeforeTheFitInOneStep)
{
    type (" now");
    content().applyFit();
    // The text with " now" has 54 characters, and 10 rests bring it to 64, four bars of 16.
    EXPECT_EQ (box().getText(), defaultText + " now" + spaces (10));

    box().undo();
    EXPECT_EQ (box().getText(), defaultText + " now") << "the typing just before stays";
    pump();
    EXPECT_EQ (processor().getText(), defaultText + " now");

    // The fit and the typing are separate undo steps; had they been merged, the first undo would
    // have removed " now" as well.
    box().undo();
    EXPECT_EQ (box().getText(), defaultText);
}

TEST_F (TextBoxAndFit, AFitThatChangesNothingLeavesTheBoxAndItsUndoAlone)
{
    type (" now");
    content().applyFit();
    pump();
    // Read after pump(), so the delayed text change of the first fit is already counted and cannot
    // be mistaken for one by the second.
    const auto generation = processor().stateGeneration;

    content().applyFit();
    pump();
    EXPECT_EQ (box().getText(), defaultText + " now" + spaces (10));
    EXPECT_EQ (processor().stateGeneration, generation);

    box().undo();
    EXPECT_EQ (box().getText(), defaultText + " now");
}

TEST_F (TextBoxAndFit, ATextWithoutWordsIsRecordedButNotTouched)
{
    // The second argument asks for a change message, so the processor gets this text as it would
    // get typed text.
    box().setText ("   ", true);
    pump();
    content().applyFit();
    EXPECT_EQ (box().getText(), "   ");
    EXPECT_EQ (PlovisUI::getFitFrom (processor()), "   ");
    EXPECT_EQ (PlovisUI::getFitTo (processor()), "   ");
}

TEST_F (TextBoxAndFit, TheFitCountsInTheHostsMeterAndStep)
{
    // 6/8 at "1/8 T": the dotted beat is 4.5 steps, so words go on quarter notes (3 steps).
    processor().timeSigNumerator = 6;
    processor().timeSigDenominator = 8;
    controltest::setPlain (processor(), "step", 1.0f);
    setMode (1);
    // The bar is 9 steps here. "cd" already starts at step 3, a beat, so the text of 5 needs just
    // 4 rests to fill one bar.
    box().setText ("ab cd", true);
    content().applyFit();
    EXPECT_EQ (box().getText(), "ab cd" + spaces (4));

    // A host reporting an outlandish meter gets a bar of at most 4096 steps.
    processor().timeSigNumerator = 1000000;
    processor().timeSigDenominator = 1;
    controltest::setPlain (processor(), "step", 5.0f);
    box().setText ("ab cd", true);
    content().applyFit();
    // The short text fits into one bar, so the length is the longest bar itself.
    EXPECT_EQ (box().getText().length(), 4096);
}

TEST_F (TextBoxAndFit, AHundredThousandCharacterPasteFits)
{
    juce::String paste;
    const char* words[] = { "robot ", "river, ", "stone. ", "over ", "a " };
    for (int i = 0; paste.length() < 100000; ++i)
        paste += words[i % 5];

    // Selecting everything makes the paste replace the default text.
    box().selectAll();
    box().insertTextAtCaret (paste);
    for (int mode : { 0, 1 })
    {
        setMode (mode);
        content().applyFit();
        const auto fitted = box().getText();
        EXPECT_EQ (fitted.length() % 128, 0) << "a multiple of 8 bars of 16 steps";
        // This holds in the second mode too, because that fit goes back to the paste and not to
        // the result of the first.
        EXPECT_EQ (PlovisUI::getFitFrom (processor()).length(), paste.length());
        // A fit may change the spaces but must keep every other character in order.
        EXPECT_EQ (fitted.removeCharacters (" "), paste.removeCharacters (" "));
    }
}
} // namespace
