/*
 * Checks the key box and the key picker against a real processor by handing mouse and key events
 * straight to the components and reading the parameters back. The fixture holds the processor, a
 * gesture listener on it and a count of close requests, so a test can tell what changed, in how
 * many gestures, and whether the picker asked to go. Starting values are set before a picker is
 * made, because the root it marks is handed over at construction.
 */
#include "core/PlovisProcessor.h"
#include "editor/EditorTheme.h"
#include "GestureCounter.h"
#include "editor/KeyBox.h"
#include "editor/KeyPicker.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
using PlovisUI::KeyPicker;
using testsupport::mouseAt;

struct KeyFixture : ::testing::Test
{
    // The id has to name an existing parameter: the lookup gives a null pointer for an unknown
    // one, and it is dereferenced here.
    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    std::unique_ptr<KeyPicker> makePicker (juce::Rectangle<float> anchor = { 916.0f, 14.0f, 250.0f, 30.0f })
    {
        // The last argument is the root at this moment, rounded from the float parameter to an
        // index.
        auto picker = std::make_unique<KeyPicker> (processor.apvts, anchor, PlovisUI::Palette::accent, "keyLock", "keyRoot",
                                                   "keyMode", juce::roundToInt (plain ("keyRoot")));
        picker->setBounds (0, 0, 1280, 816);
        picker->onClose = [this] { ++closes; };
        return picker;
    }

    static void release (juce::Component& c, juce::Point<float> at) { c.mouseUp (mouseAt (c, at)); }

    // Declared before the listener that refers to it, so it is built first and still alive when
    // the listener removes itself.
    PlovisProcessor processor;
    editortest::GestureCounter gestures { processor };
    int closes = 0;
};

TEST_F (KeyFixture, KeyBoxNamesTheKeyAndTogglesItsLock)
{
    PlovisUI::KeyBox box (processor.apvts);
    box.setBounds (0, 0, 250, 30);
    int opens = 0;
    box.onOpen = [&] { ++opens; };

    EXPECT_EQ (PlovisUI::currentKeyName (processor.apvts), "C Major");
    quilloxtest::setPlain (processor, "keyRoot", 6.0f);
    quilloxtest::setPlain (processor, "keyMode", 2.0f);
    EXPECT_EQ (PlovisUI::currentKeyName (processor.apvts), "F# Dorian");

    EXPECT_EQ (box.getLockBounds(), juce::Rectangle<int> (196, 3, 54, 24));
    // This pixel lies 3 px in from the corner of the lock area at (196, 3). It has the text colour
    // only while the lock is on.
    EXPECT_NE (testsupport::paintToImage (box).getPixelAt (199, 6), PlovisUI::Palette::text);

    box.mouseDown (mouseAt (box, { 230.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (plain ("keyLock"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (opens, 0);
    EXPECT_EQ (testsupport::paintToImage (box).getPixelAt (199, 6), PlovisUI::Palette::text);

    box.mouseDown (mouseAt (box, { 100.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (opens, 1);
    EXPECT_EQ (plain ("keyLock"), 1.0f);
}

TEST_F (KeyFixture, PickerOpensBelowTheKeyBoxAndKeepsOffTheEdges)
{
    struct Case
    {
        float anchorCentreX;
        float cardX;
    };

    // The card is centred on the anchor and kept 8 px from the sides: 600 - 244 = 356 fits, 1041 -
    // 244 = 797 is held at 1280 - 488 - 8 = 784, and 100 - 244 is held at 8. Its top is 8 px below
    // the anchor's bottom edge at 44.
    for (const auto& c : { Case { 1041.0f, 784.0f }, Case { 100.0f, 8.0f }, Case { 1270.0f, 784.0f }, Case { 600.0f, 356.0f } })
    {
        auto picker = makePicker (juce::Rectangle<float> (250.0f, 30.0f).withCentre ({ c.anchorCentreX, 29.0f }));
        EXPECT_EQ (picker->getCard(), juce::Rectangle<float> (c.cardX, 52.0f, 488.0f, 280.0f)) << c.anchorCentreX;
    }
}

TEST_F (KeyFixture, ARootAppliesAtOnceAndAScaleAppliesBothAndCloses)
{
    auto picker = makePicker();

    release (*picker, picker->getRootCell (6).getCentre());  // F#
    EXPECT_EQ (plain ("keyRoot"), 6.0f);
    EXPECT_EQ (picker->getSelectedRoot(), 6);
    EXPECT_EQ (closes, 0);

    release (*picker, picker->getScaleCell (2).getCentre());  // Dorian
    EXPECT_EQ (plain ("keyRoot"), 6.0f);
    EXPECT_EQ (plain ("keyMode"), 2.0f);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (PlovisUI::currentKeyName (processor.apvts), "F# Dorian");

    // One gesture comes from the root click and two from the scale click, which writes root and
    // mode one after the other, never nested.
    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);
    EXPECT_EQ (gestures.deepest, 1);
}

TEST_F (KeyFixture, ARootThenAClickOutsideKeepsTheRootAndTheScale)
{
    quilloxtest::setPlain (processor, "keyMode", 4.0f);
    auto picker = makePicker();

    release (*picker, picker->getRootCell (6).getCentre());
    // The card ends at y = 332, so this point is well outside it.
    release (*picker, { 20.0f, 700.0f });

    EXPECT_EQ (plain ("keyRoot"), 6.0f);
    EXPECT_EQ (plain ("keyMode"), 4.0f);
    EXPECT_EQ (closes, 1);
}

TEST_F (KeyFixture, TheLockRowTogglesWithoutClosing)
{
    auto picker = makePicker();

    for (float expected : { 1.0f, 0.0f })
    {
        release (*picker, picker->getLockRow().getCentre());
        EXPECT_EQ (plain ("keyLock"), expected);
    }

    // A point inside the card that is on no cell must not count as a click outside.
    release (*picker, picker->getCard().getTopLeft() + juce::Point<float> (300.0f, 85.0f));  // by the SCALE label
    EXPECT_EQ (closes, 0);
}

TEST_F (KeyFixture, EscapeClosesButNotWithAModifier)
{
    auto picker = makePicker();
    using juce::KeyPress;

    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
        EXPECT_FALSE (picker->keyPressed (KeyPress (KeyPress::escapeKey, mods, 0)));
    EXPECT_FALSE (picker->keyPressed (KeyPress ('k')));
    EXPECT_EQ (closes, 0);

    EXPECT_TRUE (picker->keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
}

TEST_F (KeyFixture, PaintsTheMarkedRootAndCurrentScaleInTheAccent)
{
    quilloxtest::setPlain (processor, "keyRoot", 6.0f);
    quilloxtest::setPlain (processor, "keyMode", 2.0f);
    auto picker = makePicker();
    const auto image = testsupport::paintToImage (*picker);

    // The offset lands on the cell's left outline, 10 px down from its top corner.
    const auto outline = picker->getRootCell (6).getTopLeft().toInt() + juce::Point<int> (2, 10);
    EXPECT_EQ (image.getPixelAt (outline.x, outline.y), PlovisUI::Palette::accent);

    const auto unmarked = picker->getRootCell (5).getTopLeft().toInt() + juce::Point<int> (2, 10);
    EXPECT_EQ (image.getPixelAt (unmarked.x, unmarked.y), PlovisUI::Palette::rule);

    // Outside the card the picker dims what is behind it with black at alpha 0x73, about 45
    // percent.
    EXPECT_EQ (image.getPixelAt (10, 700), juce::Colours::black.withAlpha ((juce::uint8) 0x73));
}
} // namespace
