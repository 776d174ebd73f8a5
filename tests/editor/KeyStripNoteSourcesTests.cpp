/*
 * Checks that sound and lit keys agree when notes come from the host, from a chord or from clicks
 * on the strip, above all when clicks are made while no audio block runs. Each scenario builds its
 * own editor and processor, sends events, renders a block to let the processor act on them, and
 * refreshes the content before reading the lights. Sounding counts show what plays; lit keys also
 * show what is merely held.
 */
#include "editor/EditorTheme.h"
#include "ContentRig.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace controltest;
using contenttest::ContentRig;

// All messages get sample position 0. The buffer keeps the insertion order of events at the same
// position, so a pedal placed before a note-off takes effect first.
juce::MidiBuffer midiOf (const std::vector<juce::MidiMessage>& messages)
{
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    return midi;
}

// Summing over every note catches a hanging note wherever it is, not just on the key that was
// clicked.
int totalSounding (const PlovisProcessor& processor)
{
    int total = 0;
    for (const auto& count : processor.soundingCounts)
        total += count.load();
    return total;
}

bool anyKeyLit (const PlovisUI::KeyStrip& strip)
{
    return std::find (strip.litKeys.begin(), strip.litKeys.end(), true) != strip.litKeys.end();
}

/** A point low on a white key, below the black ones. */
juce::Point<float> onWhiteKey (const PlovisUI::KeyStrip& strip, int key)
{
    return { strip.getKeyBounds (key).getCentreX(), 40.0f };
}

// Both points are below the black keys, on keys 39 and 43, which are notes 60 and 64.
const juce::Point<float> c3 { 555.0f, 34.0f }, e3 { 603.0f, 34.0f };

TEST (KeyStripNoteSources, AKeyTheHostHoldsIsLitThoughTheKeyLockedChordDoesNotSoundItUntilTheHostLetsItGo)
{
    // What follows the held note: either the messages in a block or, when the host starts over, a
    // new prepareToPlay in their place. The last field says whether the key is still lit
    // afterwards.
    struct Case
    {
        const char* name;
        std::vector<juce::MidiMessage> then;
        bool hostStartsOver;
        bool stillLit;
    };
    const std::vector<Case> cases {
        { "its note-off", { juce::MidiMessage::noteOff (1, 61) }, false, false },
        { "a note-on at velocity 0", { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 0) }, false, false },
        { "with the pedal down, its note-off", { juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::noteOff (1, 61) }, false, false },
        { "all notes off on its channel", { juce::MidiMessage::allNotesOff (1) }, false, false },
        { "all sound off on its channel", { juce::MidiMessage::allSoundOff (1) }, false, false },
        { "the host starts over", {}, true, false },
        { "all notes off on another channel", { juce::MidiMessage::allNotesOff (2) }, false, true },
        { "the note-off on another channel", { juce::MidiMessage::noteOff (2, 61) }, false, true },
        { "held on a second channel too, the first lets go", { juce::MidiMessage::noteOn (2, 61, (juce::uint8) 90), juce::MidiMessage::noteOff (1, 61) }, false, true },
    };

    for (const auto& c : cases)
    {
        ContentRig rig;
        auto& strip = rig.content->keyStrip;
        rig.set ("keyLock", 1.0f);
        rig.set ("chord", 2.0f); // Major: C# in C major plays C E G

        rig.play (61);
        rig.content->refreshControls (0.016);
        // Note 61 itself is silent, because the locked key moves the chord to 60, 64 and 67. Key
        // 40 can thus be lit only because the host holds it.
        ASSERT_EQ (rig.processor->soundingCounts[61].load(), 0) << c.name;
        ASSERT_EQ (rig.processor->soundingCounts[60].load(), 1) << c.name;
        EXPECT_TRUE (strip.litKeys[40]) << c.name;
        EXPECT_EQ (strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f).getPixelAt (576, 10), PlovisUI::Palette::text)
            << c.name;

        if (c.hostStartsOver)
            rig.processor->prepareToPlay (ContentRig::sampleRate, ContentRig::blockSize);
        else
            rig.renderBlock (midiOf (c.then));

        rig.content->refreshControls (0.016);
        EXPECT_EQ (strip.litKeys[40], c.stillLit) << c.name;
    }
}

TEST (KeyStripNoteSources, ClicksMadeWhileNoBlockRunsPlayOnlyForTheirLastHalfSecond)
{
    ContentRig rig;
    auto& strip = rig.content->keyStrip;

    // White keys from E2 up, one click every 120 ms, and no block meanwhile.
    std::vector<int> keys;
    std::vector<juce::uint32> clickedAt;
    for (int key = 19; keys.size() < 12; ++key)
    {
        if (PlovisUI::KeyStrip::isBlackNote (key + PlovisUI::KeyStrip::lowestNote))
            continue;
        if (! keys.empty())
            juce::Thread::sleep (120);
        click (strip, onWhiteKey (strip, key));
        keys.push_back (key);
        clickedAt.push_back (juce::Time::getMillisecondCounter());
    }

    // The pedal holds what the resuming block starts, so it can be seen.
    rig.renderBlock (midiOf ({ juce::MidiMessage::controllerEvent (1, 64, 127) }));
    rig.content->refreshControls (0.016);

    int played = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Ages are counted back from the last click, and unsigned subtraction stays right even if
        // the millisecond counter wraps.
        const auto age = clickedAt.back() - clickedAt[i];
        const int note = keys[i] + PlovisUI::KeyStrip::lowestNote;
        const bool sounds = rig.processor->soundingCounts[(size_t) note].load() == 1;
        played += sounds ? 1 : 0;

        // Ages between 495 and 505 ms are left unchecked, since the time noted here is taken just
        // after the click and may differ slightly from the strip's own.
        if (age <= 495)
            EXPECT_TRUE (sounds) << "a click " << age << " ms before the last";
        else if (age >= 505)
            EXPECT_FALSE (sounds) << "a click " << age << " ms before the last";

        EXPECT_EQ (strip.litKeys[(size_t) keys[i]], sounds) << note;
    }
    // With at least 120 ms between clicks, only those about 0, 120, 240, 360 and 480 ms old can
    // play. That is at most 5, below the limit of 6.
    EXPECT_LT (played, (int) keys.size() / 2);
}

TEST (KeyStripNoteSources, NoClickMadeWhileNoBlockRunsLeavesANoteHangingOrEndsAnother)
{
    {
        SCOPED_TRACE ("a key that played, released while no block runs, with clicks long after");
        ContentRig rig;
        auto& strip = rig.content->keyStrip;
        press (strip, c3);
        rig.renderBlock();
        ASSERT_EQ (rig.processor->soundingCounts[60].load(), 1);

        release (strip, c3, c3);
        // The wait makes the release older than half a second. It must still end its note, as that
        // note did play, unlike a stale press, which is dropped.
        juce::Thread::sleep (600);
        click (strip, e3);
        rig.renderBlock();
        rig.content->refreshControls (0.016);
        EXPECT_EQ (totalSounding (*rig.processor), 0);
        EXPECT_FALSE (anyKeyLit (strip));
    }
    {
        SCOPED_TRACE ("a long press while no block runs, on the key the host holds");
        ContentRig rig;
        auto& strip = rig.content->keyStrip;
        // The host's note 60 is the only one sounding; the count must stay at 1 until the host
        // lets go.
        rig.play (60);
        press (strip, c3);
        juce::Thread::sleep (600);
        release (strip, c3, c3);
        rig.renderBlock();
        EXPECT_EQ (rig.processor->soundingCounts[60].load(), 1) << "the press never played, so its release ends nothing";
        rig.release (60);
        EXPECT_EQ (totalSounding (*rig.processor), 0);
    }
    {
        SCOPED_TRACE ("so many clicks that the queue fills, then a press and its release");
        ContentRig rig;
        auto& strip = rig.content->keyStrip;
        // A click is a press and a release, so about half the capacity in clicks fills the queue.
        // The counts on both sides of that point let the final press and release meet it nearly
        // full, just full and overfull. The rig is shared, so a note left hanging by one count
        // would also show in the next.
        for (int clicks = ScreenNoteQueue::capacity / 2 - 3; clicks <= ScreenNoteQueue::capacity / 2 + 1; ++clicks)
        {
            for (int i = 0; i < clicks; ++i)
                click (strip, e3);
            press (strip, c3);
            release (strip, c3, c3);

            rig.renderBlock();
            rig.renderBlock();
            rig.content->refreshControls (0.016);
            EXPECT_EQ (totalSounding (*rig.processor), 0) << clicks << " clicks";
            EXPECT_FALSE (anyKeyLit (strip)) << clicks << " clicks";
        }
    }
}
} // namespace
