/*
 * Plays the on-screen key strip and the wheel bar with simulated mouse events, first as single
 * components and then inside the whole editor content. A press changes the processor's keyboard
 * state or wheel value, a rendered block turns keyboard changes into sounding counts, and a
 * refresh brings the result back to the lit keys or the shown value. Tests of sound and light
 * therefore go in that order: mouse event, block, refresh, then the check or the painted image.
 */
#include "editor/EditorTheme.h"
#include "editor/KeyStrip.h"
#include "editor/WheelBar.h"
#include "ContentRig.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace controltest;

/** Every note-on and note-off the keyboard state passes on, as "+60" and "-60". */
struct NoteLog : juce::MidiKeyboardState::Listener
{
    explicit NoteLog (juce::MidiKeyboardState& s) : state (s) { state.addListener (this); }
    ~NoteLog() override { state.removeListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.add ("+" + juce::String (note));
        channels.add (channel);
        lastVelocity = velocity;
    }

    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.add ("-" + juce::String (note));
        channels.add (channel);
    }

    juce::MidiKeyboardState& state;
    juce::StringArray events;
    juce::Array<int> channels;
    float lastVelocity = 0.0f;
};

class KeyStripTest : public ControlTest
{
protected:
    KeyStripTest()
    {
        // The processor has to be prepared before the first block. The width gives each of the 52
        // white keys 24 px.
        processor.prepareToPlay (48000.0, 512);
        strip->setSize (1248, 44);
        strip->isNoteSounding = [this] (int note) { return processor.soundingCounts[(size_t) note].load() >= 1; };
    }

    // The MIDI buffer is empty, so whatever starts or stops in this block came from the strip.
    void renderBlock()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** What the content's refresh does each frame. */
    void lightKeys()
    {
        // Key k is MIDI note k + 21, so key 39 is note 60. A key lights when its note is held or
        // when it sounds, which covers latched and chord notes that nobody holds.
        for (int k = 0; k < PlovisUI::KeyStrip::numKeys; ++k)
            strip->litKeys[(size_t) k] = processor.isNoteDown (k + 21) || strip->isNoteSounding (k + 21);
    }

    juce::Image paint() { return strip->createComponentSnapshot (strip->getLocalBounds(), true, 1.0f); }

    // Held by pointer so that a test can destroy the strip in the middle of a press. The processor
    // belongs to the base class and outlives it.
    std::unique_ptr<PlovisUI::KeyStrip> strip = std::make_unique<PlovisUI::KeyStrip> (processor.keyboardState);
    NoteLog log { processor.keyboardState };
};

TEST_F (KeyStripTest, KeysSitWhereTheirRipplesStartOnTheField)
{
    struct Case { float x, y; int key; };
    // White key 39 spans x 552 to 576, and black key 40 overlaps it from 568.56 down to y = 27.28.
    // So x = 570 is the black key at y = 10 but the white one at y = 35. Points off the strip go
    // to the nearest key, 0 or 87 at the ends.
    for (auto c : { Case { 564.0f, 40.0f, 39 }, Case { 576.0f, 10.0f, 40 }, Case { 570.0f, 35.0f, 39 },
                    Case { 570.0f, 10.0f, 40 }, Case { -50.0f, 20.0f, 0 }, Case { 5000.0f, 20.0f, 87 },
                    Case { 12.0f, -30.0f, 0 }, Case { 1236.0f, 90.0f, 87 } })
        EXPECT_EQ (strip->keyAt ({ c.x, c.y }), c.key) << c.x << ", " << c.y;

    EXPECT_EQ (strip->getKeyBounds (39), juce::Rectangle<float> (552.0f, 0.0f, 24.0f, 44.0f));
    const auto black = strip->getKeyBounds (40);
    EXPECT_FLOAT_EQ (black.getX(), 568.56f);
    EXPECT_FLOAT_EQ (black.getHeight(), 27.28f);
}

TEST_F (KeyStripTest, APressPlaysTheNoteIntoTheProcessorSofterAtTheTopAndTheReleaseStopsIt)
{
    // Velocity grows with the distance from the top edge: 0.35 at y = 0 and 1.0 at y = 44, the
    // full height.
    press (*strip, { 564.0f, 0.0f });
    EXPECT_EQ (log.events.joinIntoString (" "), "+60");
    EXPECT_EQ (log.channels[0], 1);
    EXPECT_FLOAT_EQ (log.lastVelocity, 0.35f);

    renderBlock();
    EXPECT_EQ (processor.soundingCounts[60].load(), 1);

    release (*strip, { 564.0f, 0.0f }, { 564.0f, 0.0f });
    // The sounding count falls only once a block has taken in the release.
    renderBlock();
    EXPECT_EQ (processor.soundingCounts[60].load(), 0);
    // The mask 0xffff asks about all 16 channels at once.
    EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xffff, 60));

    press (*strip, { 564.0f, 44.0f });
    EXPECT_FLOAT_EQ (log.lastVelocity, 1.0f);
    release (*strip, { 564.0f, 44.0f }, { 564.0f, 44.0f });
}

TEST_F (KeyStripTest, ADragIsAGlissandoEndingEachNoteAsTheNextStarts)
{
    const juce::Point<float> start { 564.0f, 40.0f };
    strip->mouseDown (mouseAt (*strip, start, leftButton));
    // At y = 40 the pointer is below the black keys, so only white keys play. The move to 570
    // stays on key 39 and adds no event; 588, 612 and 636 reach notes 62, 64 and 65.
    for (float x : { 570.0f, 588.0f, 612.0f, 636.0f })
        strip->mouseDrag (mouseAt (*strip, { x, 40.0f }, leftButton, start));
    strip->mouseUp (mouseAt (*strip, { 636.0f, 40.0f }, {}, start));

    EXPECT_EQ (log.events.joinIntoString (" "), "+60 -60 +62 -62 +64 -64 +65 -65");
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xffff, note)) << note;
    EXPECT_EQ (strip->getHeldKey(), -1);

    // Beyond either end the strip plays its end keys.
    strip->mouseDown (mouseAt (*strip, { 600.0f, 40.0f }, leftButton));
    // Far left is held at key 0, note 21, and far right at key 87, note 108.
    strip->mouseDrag (mouseAt (*strip, { -300.0f, 40.0f }, leftButton, juce::Point<float> (600.0f, 40.0f)));
    strip->mouseDrag (mouseAt (*strip, { 3000.0f, 40.0f }, leftButton, juce::Point<float> (600.0f, 40.0f)));
    strip->mouseUp (mouseAt (*strip, { 3000.0f, 40.0f }, {}, juce::Point<float> (600.0f, 40.0f)));
    EXPECT_TRUE (log.events.joinIntoString (" ").endsWith ("+21 -21 +108 -108"));
}

TEST_F (KeyStripTest, ClosingTheEditorMidPressLeavesNoNoteHanging)
{
    press (*strip, { 564.0f, 40.0f });
    ASSERT_TRUE (processor.keyboardState.isNoteOn (1, 60));

    // Destroying the strip has to end the note it holds, as no mouse-up will come. The block after
    // it shows that the processor hears of it too.
    strip.reset();
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
    renderBlock();
    EXPECT_EQ (processor.soundingCounts[60].load(), 0);
}

TEST_F (KeyStripTest, TheStripShowsWhatSoundsIncludingLatchedAndChordNotes)
{
    const juce::Point<float> c3 { 555.0f, 34.0f };
    auto image = paint();
    EXPECT_EQ (image.getPixelAt (555, 34), juce::Colour (0xff26262b));
    EXPECT_EQ (image.getPixelAt (576, 10), juce::Colour (0xff040405));

    setPlain (processor, "hold", 1.0f);
    setPlain (processor, "chord", 2.0f);  // Major
    // The click is already released when the block runs, so only the hold parameter keeps the
    // notes going. The major chord on note 60 adds 64 and 67, which are keys 43 and 46.
    click (*strip, c3);
    renderBlock();
    lightKeys();

    EXPECT_TRUE (strip->litKeys[39]);
    EXPECT_TRUE (strip->litKeys[43]);
    EXPECT_TRUE (strip->litKeys[46]);
    EXPECT_FALSE (strip->litKeys[40]);
    EXPECT_EQ (paint().getPixelAt (555, 34), PlovisUI::Palette::text) << "the latched note stays lit after release";
}

TEST_F (KeyStripTest, TheKeyUnderThePointerIsHighlightedAndOnlyCKeysAreLabelled)
{
    strip->mouseMove (mouseAt (*strip, { 560.0f, 34.0f }));
    EXPECT_EQ (strip->getHoverKey(), 39);
    EXPECT_EQ (paint().getPixelAt (555, 34), juce::Colour (0xff5e5e61));
    strip->mouseExit (mouseAt (*strip, { 560.0f, 60.0f }));
    EXPECT_EQ (strip->getHoverKey(), -1);

    const auto image = paint();
    // Finds the highest red value in a strip of rows near the bottom of the keys. A label is far
    // brighter than the bare key, whose red is 0x26, so the thresholds tell the two apart without
    // relying on exact glyph pixels.
    const auto brightest = [&] (int x0, int x1)
    {
        int b = 0;
        for (int y = 28; y < 42; ++y)
            for (int x = x0; x < x1; ++x)
                b = std::max (b, (int) image.getPixelAt (x, y).getRed());
        return b;
    };
    EXPECT_GT (brightest (554, 574), 0x60) << "C3 is labelled";
    EXPECT_LT (brightest (580, 596), 0x40) << "D3 is not";
}

//==============================================================================
class WheelBarTest : public ControlTest
{
protected:
    WheelBarTest()
    {
        bar.setSize (18, 38);
        bar.getValue = [this] { return processor.modWheelValue.load(); };
        // The clamp keeps the stored value within 0 to 1 whatever the bar passes in.
        bar.setValue = [this] (float v) { processor.modWheelValue.exchange (juce::jlimit (0.0f, 1.0f, v)); };
    }

    PlovisUI::WheelBar bar;
};

TEST_F (WheelBarTest, APressSetsTheValueFromItsHeight)
{
    struct Case { float y, value; };
    // The travel is 32 px, from 1 at y = 3 to 0 at y = 35, so y = 19 gives (35 - 19) / 32 = 0.5.
    // Heights beyond either end are held at the limit.
    for (auto c : { Case { 3.0f, 1.0f }, Case { 35.0f, 0.0f }, Case { 19.0f, 0.5f }, Case { -10.0f, 1.0f }, Case { 60.0f, 0.0f } })
    {
        press (bar, { 9.0f, c.y });
        EXPECT_FLOAT_EQ (processor.modWheelValue.load(), c.value) << c.y;
        EXPECT_FLOAT_EQ (bar.getShownValue(), c.value) << c.y;
    }

    // A drag sets the value from where the pointer is, not from how far it moved: (35 - 27) / 32 =
    // 0.25.
    bar.mouseDrag (mouseAt (bar, { 9.0f, 27.0f }, leftButton, juce::Point<float> (9.0f, 60.0f)));
    EXPECT_FLOAT_EQ (processor.modWheelValue.load(), 0.25f);
}

TEST_F (WheelBarTest, TheValueIsTheOneTheSnapshotReads)
{
    press (bar, { 9.0f, 19.0f });
    EXPECT_DOUBLE_EQ (processor.snapshotSettings (120.0).wheelScramble, 0.5);

    // At this height a plain press would set 1, so 0 can only come from the reset.
    doubleClick (bar, { 9.0f, 3.0f });
    EXPECT_FLOAT_EQ (processor.modWheelValue.load(), 0.0f) << "a double-click returns the wheel to rest";
    EXPECT_DOUBLE_EQ (processor.snapshotSettings (120.0).wheelScramble, 0.0);
}

TEST_F (WheelBarTest, TheBarFollowsTheControllerAndIgnoresTinyMoves)
{
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Controller 1 is the modulation wheel, and its 7-bit value 64 becomes 64 / 127.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);
    processor.processBlock (buffer, midi);

    bar.refresh();
    EXPECT_NEAR (bar.getShownValue(), 64.0f / 127.0f, 1.0e-6f);

    processor.modWheelValue = 0.5f;
    bar.refresh();
    // The step of 0.0015 is too small to show. The next value differs from this one by only 0.001
    // but from the shown 0.5 by 0.0025, so following it proves that the comparison is with the
    // shown value. Slow movement therefore adds up instead of being lost.
    processor.modWheelValue = 0.5015f;
    bar.refresh();
    EXPECT_FLOAT_EQ (bar.getShownValue(), 0.5f);
    processor.modWheelValue = 0.5025f;
    bar.refresh();
    EXPECT_FLOAT_EQ (bar.getShownValue(), 0.5025f);
}

TEST_F (WheelBarTest, TheFillRisesToTheValueUnderAMarker)
{
    processor.modWheelValue = 0.5f;
    bar.refresh();
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);

    // At 0.5 the marker sits around y = 19. Above it the surface is bare, and below it the accent
    // is laid over the surface at alpha 0x38; the tolerance of 2 allows for rounding in the blend.
    EXPECT_EQ (image.getPixelAt (9, 10), PlovisUI::Palette::surface);
    EXPECT_EQ (image.getPixelAt (9, 18), PlovisUI::Palette::accent);
    const auto fill = image.getPixelAt (9, 28);
    const auto expected = PlovisUI::Palette::surface.interpolatedWith (PlovisUI::Palette::accent, 0x38 / 255.0f);
    EXPECT_NEAR (fill.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (fill.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (fill.getBlue(), expected.getBlue(), 2);
}
//==============================================================================
TEST (KeysAndWheelInTheEditor, TheStripPlaysIntoTheProcessorAndLightsWhatSounds)
{
    contenttest::ContentRig rig;
    auto& strip = rig.content->keyStrip;
    ASSERT_EQ (strip.getBounds(), juce::Rectangle<int> (16, 732, 1248, 44));

    press (strip, { 555.0f, 34.0f });
    rig.renderBlock();
    EXPECT_EQ (rig.processor->soundingCounts[60].load(), 1);
    release (strip, { 555.0f, 34.0f }, { 555.0f, 34.0f });
    rig.renderBlock();
    // The lights change only in a refresh, so it has to follow the block that ended the note.
    rig.content->refreshControls (0.016);
    EXPECT_FALSE (strip.litKeys[39]);

    // A note from MIDI lights its key at the next frame.
    rig.play (64);
    rig.content->refreshControls (0.016);
    EXPECT_TRUE (strip.litKeys[43]);
    EXPECT_EQ (strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f).getPixelAt (603, 34), PlovisUI::Palette::text);
    rig.release (64);
    rig.content->refreshControls (0.016);
    EXPECT_FALSE (strip.litKeys[43]);

    // Closing the editor mid-press releases the note.
    press (strip, { 555.0f, 34.0f });
    // Only the content goes away. The processor stays with the rig, so a further block can show
    // that the note has ended.
    rig.content.reset();
    rig.renderBlock();
    EXPECT_EQ (rig.processor->soundingCounts[60].load(), 0);
}

TEST (KeysAndWheelInTheEditor, TheWheelBarSetsTheValueTheSnapshotReadsAndFollowsTheController)
{
    contenttest::ContentRig rig;
    auto& bar = rig.content->wheelBar;
    ASSERT_EQ (bar.getBounds(), juce::Rectangle<int> (1042, 446, 18, 38));

    press (bar, { 9.0f, 3.0f });
    EXPECT_DOUBLE_EQ (rig.processor->snapshotSettings (120.0).wheelScramble, 1.0);

    juce::MidiBuffer midi;
    // The press left the wheel at 1, so a controller value of 0 has to replace it and reach the
    // bar at the next refresh.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
    rig.renderBlock (midi);
    rig.content->refreshControls (0.016);
    EXPECT_FLOAT_EQ (bar.getShownValue(), 0.0f);
}
} // namespace
