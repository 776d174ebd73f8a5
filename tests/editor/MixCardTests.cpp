/*
 * Drives the mix card and its faders with simulated mouse, wheel and key events, then reads the
 * result from the processor: parameter values, their display texts and the gestures reported for
 * them. The fixture holds one processor, a gesture counter attached to it and a count of close
 * requests. Handlers are called directly, so positions are local to the component under test and
 * no hit testing takes part.
 */
#include "core/PlovisProcessor.h"
#include "editor/EditorTheme.h"
#include "GestureCounter.h"
#include "editor/MixCard.h"
#include "editor/Overlays.h"
#include "support/ProcessorHarness.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
using PlovisUI::MixCard;
using PlovisUI::MixFader;
using testsupport::mouseAt;

const auto left = juce::ModifierKeys::leftButtonModifier;

struct MixFixture : ::testing::Test
{
    // The default anchor is a button near the top right of the 1280 by 816 area the card covers.
    // The close callback only counts, so a card stays alive after asking to close and can ask
    // again.
    std::unique_ptr<MixCard> makeCard (juce::Rectangle<float> anchor = { 1216.0f, 69.0f, 48.0f, 18.0f })
    {
        auto card = std::make_unique<MixCard> (processor.apvts, anchor, PlovisUI::Palette::accent, PlovisUI::mixCharacterLevels(),
                                               PlovisUI::mixVoiceLevels());
        card->setBounds (0, 0, 1280, 816);
        card->onClose = [this] { ++closes; };
        return card;
    }

    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }
    juce::String valueText (const char* id) { return processor.apvts.getParameter (id)->getCurrentValueAsText(); }

    // A press, drag and release on a fader, with the modifiers of the drag.
    static void drag (MixFader& f, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        f.mouseDown (mouseAt (f, from, left));
        f.mouseDrag (mouseAt (f, to, mods.withFlags (juce::ModifierKeys::leftButtonModifier), from));
        f.mouseUp (mouseAt (f, to, mods, from));
    }

    PlovisProcessor processor;
    editortest::GestureCounter gestures { processor };
    int closes = 0;
};

TEST_F (MixFixture, OpensBelowAButtonNearTheTopAndAboveOneNearTheBottom)
{
    // The anchor's bottom is 69 + 18 = 87 and the card starts 8 px under it, at 95. Its right
    // edge, 860 + 412 = 1272, stays 8 px inside the editor.
    auto card = makeCard();
    EXPECT_EQ (card->getCard(), juce::Rectangle<float> (860.0f, 95.0f, 412.0f, 246.0f));

    const int expectedX[] { 876, 948, 1020, 1112, 1184 };
    const char* titles[] { "Letters", "Numbers", "Symbols", "Robot", "Pad" };
    ASSERT_EQ (card->getNumFaders(), 5);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (card->getFader (k).getBounds(), juce::Rectangle<int> (expectedX[k], 135, 72, 190));
        EXPECT_EQ (card->getFader (k).getTitle(), titles[k]);
    }
    EXPECT_EQ (card->getFader (3).getProperties()["qevHelpDescription"].toString(), "How loud the robot is.");

    // Below this anchor the card would end at 718 + 8 + 246 = 972, past the 816 px height, so it
    // goes above: 246 px of card and the 8 px gap make 254.
    auto low = makeCard ({ 600.0f, 700.0f, 48.0f, 18.0f });
    EXPECT_EQ (low->getCard().getY(), 700.0f - 254.0f);

    auto image = testsupport::paintToImage (*card);
    EXPECT_EQ (image.getPixelAt (1102, 200), PlovisUI::Palette::rule) << "the divider sits 10 px left of the Robot fader";
}

TEST_F (MixFixture, DecibelFadersShowAZeroMarkAndTheOthersNone)
{
    auto card = makeCard();

    for (int k = 0; k < 5; ++k)
    {
        auto& f = card->getFader (k);
        // In a dB range 0 lies inside, at 30 / 36 = 0.83. A level whose range starts at 0 gives
        // exactly 0 and gets no mark.
        const float zero = f.getParameter()->convertTo0to1 (0.0f);
        EXPECT_EQ (zero > 0.0f && zero < 1.0f, k < 3) << f.getTitle();
    }

    // The dB range -30..6 puts 0 dB five sixths of the way up: y 47.33 in a 190 px fader.
    auto& letters = card->getFader (0);
    // Puts the thumb at the bottom, so that what shows at y 47 is the mark and not the thumb.
    quilloxtest::setPlain (processor, "mixLetters", -30.0f);
    juce::Image image (juce::Image::ARGB, 72, 190, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        letters.paintEntireComponent (g, true);
    }
    EXPECT_GT (image.getPixelAt (26, 47).getBrightness(), 0.15f);
    EXPECT_LT (image.getPixelAt (26, 60).getBrightness(), 0.05f);
}

TEST_F (MixFixture, APressOnTheTrackJumpsThenDragsOneToOne)
{
    auto card = makeCard();
    auto& letters = card->getFader (0);

    // The expected texts fit 140 px of travel starting at y 24: the press gives 6 - 36 * 76 / 140
    // = -13.5 dB, and 14 px upwards add 36 * 14 / 140 = 3.6 dB.
    drag (letters, { 36.0f, 100.0f }, { 36.0f, 86.0f });
    EXPECT_EQ (valueText ("mixLetters"), "-9.9 dB");

    quilloxtest::setPlain (processor, "mixLetters", 0.0f);
    letters.mouseDown (mouseAt (letters, { 36.0f, 100.0f }, left));
    EXPECT_EQ (valueText ("mixLetters"), "-13.5 dB");
    // The same 14 px count for a fifth, 0.72 dB, so -13.54 becomes -12.82.
    letters.mouseDrag (mouseAt (letters, { 36.0f, 86.0f }, juce::ModifierKeys (juce::ModifierKeys::shiftModifier).withFlags (left),
                                juce::Point<float> { 36.0f, 100.0f }));
    EXPECT_EQ (valueText ("mixLetters"), "-12.8 dB") << "Shift drags five times finer";
    letters.mouseUp (mouseAt (letters, { 36.0f, 86.0f }, {}, juce::Point<float> { 36.0f, 100.0f }));

    // On the thumb (0 dB sits at y 47.33) a press does not jump.
    quilloxtest::setPlain (processor, "mixLetters", 0.0f);
    // Y 47 is a third of a pixel off the thumb's centre: a jump would set about 0.09 dB, which the
    // exact comparison would catch.
    letters.mouseDown (mouseAt (letters, { 36.0f, 47.0f }, left));
    letters.mouseUp (mouseAt (letters, { 36.0f, 47.0f }));
    EXPECT_EQ (plain ("mixLetters"), 0.0f);

    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);
}

TEST_F (MixFixture, DoubleClickResetsInsideThePressesGesture)
{
    auto card = makeCard();
    auto& letters = card->getFader (0);
    quilloxtest::setPlain (processor, "mixLetters", -20.0f);

    // The framework's order for a double-click: press, release, press, double-click, release.
    const juce::Point<float> at { 36.0f, 150.0f };
    letters.mouseDown (mouseAt (letters, at, left));
    letters.mouseUp (mouseAt (letters, at));
    // This second press opens a gesture, and the reset has to use it: a begin of its own would
    // bring the depth to 2.
    letters.mouseDown (mouseAt (letters, at, left, std::nullopt, 2));
    letters.mouseDoubleClick (mouseAt (letters, at, left, std::nullopt, 2));
    letters.mouseUp (mouseAt (letters, at, {}, std::nullopt, 2));

    EXPECT_EQ (valueText ("mixLetters"), "0 dB");
    EXPECT_EQ (gestures.deepest, 1) << "gestures never nest";
    EXPECT_EQ (gestures.begins, gestures.ends);

    // Without a press in progress the reset is a gesture of its own.
    quilloxtest::setPlain (processor, "mixLetters", -20.0f);
    letters.mouseDoubleClick (mouseAt (letters, at, {}, std::nullopt, 2));
    EXPECT_EQ (plain ("mixLetters"), 0.0f);
    EXPECT_EQ (gestures.begins, gestures.ends);
}

TEST_F (MixFixture, TheWheelNudgesByOnePercentAndIgnoresSidewaysScrolls)
{
    auto card = makeCard();
    auto& letters = card->getFader (0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 1.0f;
    letters.mouseWheelMove (mouseAt (letters, { 36.0f, 100.0f }), wheel);
    EXPECT_EQ (plain ("mixLetters"), 0.0f) << "a horizontal scroll leaves the level alone";
    EXPECT_EQ (gestures.begins, 0);

    wheel = {};
    // One percent of the 36 dB range is 0.36, and the expected 0.4 is that move on a 0.1 dB step.
    // The way back, 0.4 - 0.36 = 0.04, lands on 0.
    wheel.deltaY = 1.0f;
    letters.mouseWheelMove (mouseAt (letters, { 36.0f, 100.0f }), wheel);
    EXPECT_NEAR (plain ("mixLetters"), 0.4f, 1.0e-4f);

    wheel.deltaY = -1.0f;
    letters.mouseWheelMove (mouseAt (letters, { 36.0f, 100.0f }), wheel);
    EXPECT_NEAR (plain ("mixLetters"), 0.0f, 1.0e-4f);
}

TEST_F (MixFixture, AFaderWithoutATrackIgnoresPressesAndDrags)
{
    MixFader flat (processor.apvts, "mixLetters", "Letters", PlovisUI::Palette::accent);
    // Too low to leave any travel, so a position cannot be turned into a value and the level has
    // to stay put.
    flat.setBounds (0, 0, 72, 40);
    ASSERT_EQ (flat.trackLength(), 0.0f);

    drag (flat, { 36.0f, 24.0f }, { 36.0f, 10.0f });
    EXPECT_EQ (plain ("mixLetters"), 0.0f);
    EXPECT_EQ (gestures.begins, gestures.ends);
}

TEST_F (MixFixture, ClosingMidDragEndsTheGesture)
{
    auto card = makeCard();
    auto& letters = card->getFader (0);
    letters.mouseDown (mouseAt (letters, { 36.0f, 100.0f }, left));
    EXPECT_EQ (gestures.depth, 1);

    // No release will come any more, so destroying the card has to end the gesture the press
    // began.
    card.reset();
    EXPECT_EQ (gestures.depth, 0);
}

TEST_F (MixFixture, ValueTextsAndClosing)
{
    quilloxtest::setPlain (processor, "mixLetters", -30.0f);
    quilloxtest::setPlain (processor, "mixNumbers", 6.0f);
    quilloxtest::setPlain (processor, "robotLevel", 80.0f);
    quilloxtest::setPlain (processor, "pad", 0.0f);
    EXPECT_EQ (valueText ("mixLetters"), "off");
    EXPECT_EQ (valueText ("mixNumbers"), "+6.0 dB");
    EXPECT_EQ (valueText ("robotLevel"), "80");
    EXPECT_EQ (valueText ("pad"), "off");

    auto card = makeCard();
    card->mouseUp (mouseAt (*card, { 870.0f, 110.0f }));
    EXPECT_EQ (closes, 0) << "the card's empty area keeps it open";

    card->mouseUp (mouseAt (*card, { 10.0f, 10.0f }));
    EXPECT_EQ (closes, 1);

    // With Shift held the key is not consumed and asks for nothing, so the count goes from 1 to 2
    // through the plain Escape alone.
    EXPECT_FALSE (card->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (card->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
    EXPECT_TRUE (card->getWantsKeyboardFocus());
}
} // namespace
