/*
 * Exercises the view that shows which characters the engine is reading, from the arrival of an
 * event to its light, word hold, wave and printout line. Events either come from notes played on
 * the real engine or are injected with positions relative to the last block's start;
 * refreshControls then runs one frame, and rig.passedOn records what the view hands on. A block is
 * rendered before events are injected, since their times are measured against it. Further tests
 * cover the scramble, the idle hint, the drawn image and playing notes with the mouse.
 */
#include "ContentRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using contenttest::ContentRig;

// An integer rate lets tests write offsets in seconds as whole samples: c + 3 * sr is three
// seconds after c.
constexpr int sr = (int) ContentRig::sampleRate;

// Plays a note on the real engine and shows each frame right after each block, so the
// view's playhead sits at the block's start plus the few microseconds since it ended.
TEST (FieldViewPlaying, LightsEachReadWhenItsAudioIsHeardAndPassesItOnInOrder)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    rig.content->refreshControls (0.0);  // lays the text out

    rig.play (60);
    // This index runs on across blocks, so each event is examined once, in the frame that passed
    // it on, while its glow is still fresh.
    size_t checked = 0;
    std::set<int> litCells;

    for (int block = 0; block < 400; ++block)
    {
        if (block == 60)
            rig.release (60);
        else
            rig.renderBlock();

        const auto& info = rig.processor->getTransportInfo();
        rig.content->refreshControls (0.016);
        // Taken after the frame, so it can only overestimate the playhead the view used: a stamp
        // 0.5 ms old gives sr / 2000 samples. An event beyond the block start plus this, with one
        // sample for rounding, was shown too early.
        const double elapsedSamples = (juce::Time::getMillisecondCounterHiRes() - info.timeStampMs.load()) / 1000.0 * sr;

        for (; checked < rig.passedOn.size(); ++checked)
        {
            const auto& e = rig.passedOn[checked];
            // Begins are not passed on; only reads and ends are.
            ASSERT_FALSE (e.isRippleBegin);

            if (e.isRippleEnd)
                continue;

            // Shown no earlier than heard. (The engine holds a read back until no quick
            // key-up can take it back, so some arrive already due.)
            EXPECT_LE ((double) e.samplePosition, (double) rig.blockStart() + elapsedSamples + 1.0);
            ASSERT_GE (e.charIndex, 0);
            EXPECT_EQ (e.character, (uint32_t) view.displayedCharacter (e.charIndex));
            EXPECT_GE (view.getGlow (e.charIndex), 0.5f) << "cell " << e.charIndex;

            if (checked > 0 && ! rig.passedOn[checked - 1].isRippleEnd)
                EXPECT_GE (e.samplePosition, rig.passedOn[checked - 1].samplePosition);

            // Cells stay in the set for good, since a cell once read may still be fading. The
            // check below samples every seventh cell and skips those in the set.
            litCells.insert (e.charIndex);
        }

        // A cell no read has reached keeps no light of its own.
        for (int cell = 0; cell < view.getField().cellCount; cell += 7)
            if (litCells.count (cell) == 0)
                ASSERT_EQ (view.getGlow (cell), 0.0f) << cell;
    }

    ASSERT_GE (rig.passedOn.size(), 3u);
    EXPECT_EQ (std::count_if (rig.passedOn.begin(), rig.passedOn.end(), [] (auto& e) { return e.isRippleEnd; }), 1);
    EXPECT_TRUE (rig.passedOn.back().isRippleEnd);
    EXPECT_EQ (rig.passedOn.back().rippleId, 60);

    // The printout shows the note's line with the last read's details.
    const auto& lines = rig.content->printout.getLines();
    ASSERT_FALSE (lines.empty());
    // Searching from the back steps over the end. With at least three events and just one end
    // among them, there is a read to be found.
    const auto lastRead = *std::find_if (rig.passedOn.rbegin(), rig.passedOn.rend(), [] (auto& e) { return ! e.isRippleEnd; });
    EXPECT_EQ (lines[0].note, 60);
    // The sound code is padded to two upper-case hex digits, so 10 prints as 0x0A.
    EXPECT_EQ (lines[0].info, "'" + juce::String::charToString ((juce::juce_wchar) lastRead.character) + "' 0x"
                                  + juce::String::toHexString (lastRead.soundCode).toUpperCase().paddedLeft ('0', 2) + "  "
                                  + PlovisUI::soundName (lastRead.soundKind).toUpperCase() + "  " + PlovisUI::noteName (lastRead.playedNote));
    EXPECT_TRUE (PlovisUI::PrintoutView::lineText (lines[0]).endsWith (juce::String::charToString ((juce::juce_wchar) lastRead.character)));
    EXPECT_FALSE (lines[0].isBusy());
}

TEST (FieldViewPlaying, ABeginShowsOnlyAsAWaveFromTheNotesColumn)
{
    ContentRig rig;
    rig.renderBlock();
    // The two flags are begin and end, in that order.
    rig.inject (ContentRig::flagged (rig.blockStart(), 60, true, false));
    rig.content->refreshControls (0.016);

    const auto& sources = rig.content->fieldView.getSurface().getSources();
    ASSERT_EQ (sources.size(), 1u);
    EXPECT_EQ (sources[0].rippleId, 60);
    EXPECT_NEAR (sources[0].x, 80.5 * 8.333333333333334, 1e-9);
    // Nothing is passed on, yet the hint goes: a begin counts as activity even though no read has
    // lit a cell.
    EXPECT_TRUE (rig.passedOn.empty());
    EXPECT_FALSE (rig.content->fieldView.showsIdleHint());
}

TEST (FieldViewRelease, EventsAreShownOnTimeDiscardedWhenFarAheadAndLateOnesKeepTheirLastingEffects)
{
    ContentRig rig ("abc");
    auto& view = rig.content->fieldView;
    rig.renderBlock();
    rig.content->refreshControls (0.0);

    const auto c = rig.blockStart();
    // Five events around the playhead: a begin 3 s late, a read due now, a read 3 s ahead, then a
    // text change and an end, both 2 s late.
    rig.inject (ContentRig::flagged (c - 3 * sr, 61, true, false));
    rig.inject (ContentRig::read (c, 60, 1, 'b'));
    rig.inject (ContentRig::read (c + 3 * sr, 60, 2, 'c'));

    auto mutation = ContentRig::read (c - 2 * sr, 0, 0, 'Q');
    mutation.isMutation = true;
    rig.inject (mutation);
    rig.inject (ContentRig::flagged (c - 2 * sr, 61, false, true));
    rig.content->refreshControls (0.016);

    // Only the due read and the late end are passed on, in the order injected although the end's
    // time is earlier. The mutation changes cell 0 without being passed on, and the read 3 s ahead
    // is dropped instead of waiting, so nothing is pending.
    ASSERT_EQ (rig.passedOn.size(), 2u);
    EXPECT_EQ (rig.passedOn[0].charIndex, 1);
    EXPECT_EQ (rig.passedOn[0].character, (uint32_t) 'b');
    // A ripple end more than a second late still frees its printout line.
    EXPECT_TRUE (rig.passedOn[1].isRippleEnd);
    EXPECT_EQ (rig.passedOn[1].rippleId, 61);
    EXPECT_EQ (view.displayedCharacter (0), 'Q');
    EXPECT_EQ (view.getNumPending(), 0u);

    for (int i = 0; i < 20; ++i)
        rig.content->refreshControls (0.016);
    EXPECT_EQ (rig.passedOn.size(), 2u);
}

TEST (FieldViewRelease, AReadWaitsForTheFirstFrameWhosePlayheadHasReachedIt)
{
    ContentRig rig;
    rig.renderBlock();
    const auto due = rig.blockStart() + 2000;
    rig.inject (ContentRig::read (due, 60, 9));

    for (int block = 0; block < 10 && rig.passedOn.empty(); ++block)
    {
        // The block start is a lower bound for this frame's playhead, and the clock read after the
        // frame gives an upper one. A held event must therefore lie after the first, and a shown
        // one not after the second.
        const auto start = rig.blockStart();
        const auto& info = rig.processor->getTransportInfo();
        rig.content->refreshControls (0.016);
        const double playhead = (double) start + (juce::Time::getMillisecondCounterHiRes() - info.timeStampMs.load()) / 1000.0 * sr;

        if (rig.passedOn.empty())
            EXPECT_GT ((double) due, (double) start) << "held past its time";
        else
            EXPECT_LE ((double) due, playhead + 1.0) << "shown early";

        rig.renderBlock();
    }

    ASSERT_EQ (rig.passedOn.size(), 1u);
    EXPECT_GE (rig.content->fieldView.getGlow (9), 0.5f);
}

TEST (FieldViewRelease, LostRippleEndsStillEndTheirWavesWordsAndLines)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    rig.renderBlock();
    const auto c = rig.blockStart();

    auto spoken = ContentRig::read (c, 60, 3);
    spoken.wordIndex = 0;
    rig.inject (ContentRig::flagged (c, 60, true, false));
    rig.inject (spoken);
    rig.content->refreshControls (0.016);
    // 1e9 stands for no end in sight; a real release time is in seconds of view time and here
    // stays far below 1e8.
    ASSERT_EQ (view.getHoldUntil (3), 1e9);
    ASSERT_TRUE (rig.content->printout.getLines().at (0).isBusy());

    // The end arrives with a time far ahead of the playhead (a host that jumped back), so
    // it is never shown; its effects must happen anyway.
    rig.inject (ContentRig::flagged (c + 5 * sr, 60, false, true));
    rig.content->refreshControls (0.016);

    EXPECT_LT (view.getHoldUntil (3), 1e8);
    EXPECT_FALSE (rig.content->printout.getLines().at (0).isBusy());
    for (auto& s : view.getSurface().getSources())
        EXPECT_FALSE (s.active);

    // An end among the oldest of more than 4000 waiting events goes the same way.
    rig.inject (ContentRig::flagged (c, 62, true, false));
    rig.inject (ContentRig::read (c, 62, 5));
    rig.content->refreshControls (0.016);
    ASSERT_TRUE (rig.content->printout.getLines().at (0).isBusy());

    // One second ahead is near enough to wait, so this end is queued ahead of the reads that
    // follow.
    rig.inject (ContentRig::flagged (c + sr, 62, false, true));
    // With the end, 3 batches of 1500 make 4501 waiting events. The list keeps 4000, so the oldest
    // 501 go, the end first among them, and its printout line must still be freed.
    for (int batch = 0; batch < 3; ++batch)
    {
        for (int i = 0; i < 1500; ++i)
            rig.inject (ContentRig::read (c + sr + 1 + i, 63, 7));
        rig.content->refreshControls (0.0);
    }

    EXPECT_EQ (view.getNumPending(), 4000u);
    EXPECT_FALSE (rig.content->printout.getLines().at (0).isBusy());
}

TEST (FieldViewRelease, ARippleReusingALiveIdIsToldApart)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    rig.renderBlock();
    const auto c = rig.blockStart();

    rig.inject (ContentRig::flagged (c, 60, true, false));
    rig.inject (ContentRig::read (c, 60, 1));
    rig.inject (ContentRig::flagged (c, 60, true, false));  // the key again while the old ripple reads on
    rig.inject (ContentRig::read (c, 60, 2));
    rig.inject (ContentRig::flagged (c, 60, false, true));  // the old one ends
    rig.content->refreshControls (0.016);

    // Two reads and one end. The read before the second begin keeps 60, while the one after it
    // carries a new id whose value isn't fixed, only that it differs.
    ASSERT_EQ (rig.passedOn.size(), 3u);
    EXPECT_EQ (rig.passedOn[0].rippleId, 60);
    const auto second = rig.passedOn[1].rippleId;
    EXPECT_NE (second, 60);
    EXPECT_EQ (rig.passedOn[2].rippleId, 60);

    // Only the old ripple's wave stops.
    const auto isActive = [&view] (int id)
    {
        const auto& sources = view.getSurface().getSources();
        return std::any_of (sources.begin(), sources.end(), [id] (auto& s) { return s.rippleId == id && s.active; });
    };
    EXPECT_FALSE (isActive (60));
    EXPECT_TRUE (isActive (second));

    // The new ripple's line stays busy until its own end.
    const auto& printout = rig.content->printout;
    const auto busy = std::count_if (printout.getLines().begin(), printout.getLines().end(), [] (auto& l) { return l.isBusy(); });
    EXPECT_EQ (busy, 1);

    // This end still says 60. With the first ripple gone it belongs to the second, and is passed
    // on under the replaced id.
    rig.inject (ContentRig::flagged (c, 60, false, true));
    rig.content->refreshControls (0.016);
    EXPECT_EQ (rig.passedOn.back().rippleId, second);
    EXPECT_FALSE (isActive (second));
}

TEST (FieldViewWords, ASpokenWordStaysLitUntilItsLastRippleEnds)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    rig.renderBlock();
    const auto c = rig.blockStart();

    for (auto [id, cell] : { std::pair { 60, 10 }, { 64, 11 } })
    {
        rig.inject (ContentRig::flagged (c, id, true, false));
        auto e = ContentRig::read (c, id, cell);
        e.wordIndex = 3;
        rig.inject (e);
    }
    rig.inject (ContentRig::flagged (c, 60, false, true));
    rig.content->refreshControls (0.016);
    // Cell 10 stays held though its own ripple has ended, because ripple 64 still speaks the same
    // word.
    EXPECT_EQ (view.getHoldUntil (10), 1e9);
    EXPECT_EQ (view.getHoldUntil (11), 1e9);

    rig.inject (ContentRig::flagged (c, 64, false, true));
    rig.content->refreshControls (0.016);
    // The hold ends 0.25 s after the view time as it was before this frame's 0.016 step. If the
    // time is now 0.032, that is 0.016 + 0.25 = 0.266.
    EXPECT_NEAR (view.getHoldUntil (10), view.getViewTime() - 0.016 + 0.25, 1e-9);

    auto next = ContentRig::read (c, 67, 12);
    next.wordIndex = 3;
    rig.inject (next);
    next.wordIndex = 4;
    next.charIndex = 13;
    rig.inject (next);
    rig.content->refreshControls (0.016);
    // Ripple 67 has gone on to word 4, so word 3 loses its hold without an end, and only cell 13
    // is held.
    EXPECT_LE (view.getHoldUntil (12), view.getViewTime());
    EXPECT_EQ (view.getHoldUntil (13), 1e9);
}

TEST (FieldViewShow, ScrambleFollowsTheWheelWhenItScrambles)
{
    ContentRig rig ("a");
    auto& view = rig.content->fieldView;
    // The modWheel setting and the wheel's own value are separate; further down, setting just the
    // value to 0 brings the plain text back.
    rig.set ("modWheel", 1.0f);
    rig.processor->modWheelValue = 1.0f;
    rig.content->refreshControls (0.0);

    const juce::juce_wchar unshifted[] = { 'l', 'S', 0x2248, 0x2248, '(', 0x2593, 0x2592, 0x2586 };
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ (view.displayedCharacter (cell), unshifted[cell]) << cell;

    rig.set ("rotate", 1.0f);
    rig.content->refreshControls (0.0);
    const juce::juce_wchar shifted[] = { 0xE7, 'x', 0xDC, 0xD4, 0xC5, 0x2582, 0x2587, 0x2592 };
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ (view.displayedCharacter (cell), shifted[cell]) << cell;

    rig.processor->modWheelValue = 0.0f;
    rig.content->refreshControls (0.0);
    EXPECT_EQ (view.displayedCharacter (0), 'a');

    rig.processor->setText ("a b");
    rig.processor->modWheelValue = 1.0f;
    rig.content->refreshControls (0.0);
    EXPECT_EQ (view.displayedCharacter (1), ' ');
}

TEST (FieldViewShow, IdleHintShowsAtFirstGoesWithAReadAndReturnsWhenAllIsQuiet)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    EXPECT_TRUE (view.showsIdleHint());

    rig.renderBlock();
    rig.inject (ContentRig::read (rig.blockStart(), 60, 4));
    rig.content->refreshControls (0.016);
    EXPECT_FALSE (view.showsIdleHint());

    // At most 200 frames of 0.1 s, so 20 s. The check on the view time then makes sure the hint
    // didn't come back within the first 6.
    for (int i = 0; i < 200 && ! view.showsIdleHint(); ++i)
        rig.content->refreshControls (0.1);
    EXPECT_TRUE (view.showsIdleHint());
    EXPECT_GT (view.getViewTime(), 6.0);
}

// A read's light fades to nothing at all, not to a denormal float that the frames would
// keep multiplying for good: at 60 frames a second the decay keeps halving less than once
// a frame, so the smallest float would round back to itself.
TEST (FieldViewShow, AFadedReadLeavesNoLightBehind)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;

    rig.renderBlock();
    rig.inject (ContentRig::read (rig.blockStart(), 60, 4));
    rig.content->refreshControls (1.0 / 60.0);
    ASSERT_GT (view.getGlow (4), 0.5f);

    for (int frame = 0; frame < 60 * 30; ++frame)
        rig.content->refreshControls (1.0 / 60.0);

    EXPECT_EQ (view.getGlow (4), 0.0f);
    EXPECT_TRUE (view.showsIdleHint());
}

TEST (FieldViewShow, RainDrawsFromItsOwnGenerator)
{
    ContentRig rig;
    const auto& first = rig.content->fieldView.getRain (0);
    const auto& last = rig.content->fieldView.getRain (174);
    EXPECT_NEAR (first.speed, 2.014422594, 1e-6);
    EXPECT_NEAR (first.phase, 39.035730757, 1e-5);
    EXPECT_NEAR (first.trail, 5.421098872, 1e-6);
    EXPECT_NEAR (last.speed, 3.379811178, 1e-6);
    EXPECT_NEAR (last.phase, 14.165036403, 1e-5);
    EXPECT_NEAR (last.trail, 8.900721351, 1e-6);
}

TEST (FieldViewShow, ImagesFollowThePixelScale)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    rig.content->refreshControls (0.016);

    view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (view.getFrameImage().getBounds(), juce::Rectangle<int> (0, 0, 1248, 237));
    // The image is made at the pixel scale instead of being stretched: 1248 by 237 doubles to 2496
    // by 474.
    view.createComponentSnapshot (view.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (view.getFrameImage().getBounds(), juce::Rectangle<int> (0, 0, 2496, 474));
}

TEST (FieldViewShow, CellsRedrawnFrameByFrameMatchAFieldDrawnWhole)
{
    ContentRig rig ("the river remembers every stone it has passed over");
    auto& view = rig.content->fieldView;

    for (float scale : { 1.0f, 2.0f })
    {
        rig.play (40);
        rig.play (76);
        for (int frame = 0; frame < 60; ++frame)
        {
            rig.renderBlock();
            rig.renderBlock();
            rig.content->refreshControls (1.0 / 60.0);
            // Taking a snapshot paints the view, so each frame updates the image on top of the
            // previous one.
            view.createComponentSnapshot (view.getLocalBounds(), true, scale);
        }

        // juce::Image shares its pixels between copies, so without createCopy the full redraw
        // could paint over the picture it is compared with.
        const auto incremental = view.getFrameImage().createCopy();
        view.forceFullRedraw();
        view.createComponentSnapshot (view.getLocalBounds(), true, scale);
        const auto whole = view.getFrameImage();

        ASSERT_EQ (incremental.getBounds(), whole.getBounds());
        int lit = 0, differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                const auto a = incremental.getPixelAt (x, y), b = whole.getPixelAt (x, y);
                differing += a != b ? 1 : 0;
                // Two empty images would match as well, so lit pixels are counted to show there
                // was something to draw.
                lit += a.getBrightness() > 0.5f ? 1 : 0;
            }

        EXPECT_EQ (differing, 0) << scale;
        EXPECT_GT (lit, 20) << scale;
    }
}

//==============================================================================
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
{
    // The press position is p as well, even for drags, so the event tells where the pointer is now
    // but not how far it has moved.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent (source, p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p,
                             juce::Time::getCurrentTime(), 1, false);
}

TEST (FieldViewMouse, ClicksPlayLowNotesLeftAndHighRightSoftAtTheTop)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    auto& keys = rig.processor->keyboardState;
    const float w = (float) view.getWidth(), h = (float) view.getHeight();

    EXPECT_EQ (view.noteAtX (0.0f), 21);
    // w is one past the last pixel and still gives the top note; 21 to 108 is the range of an
    // 88-key piano.
    EXPECT_EQ (view.noteAtX (w), 108);

    view.mouseDown (mouseAt (view, { 0.0f, 0.0f }));
    EXPECT_TRUE (keys.isNoteOn (1, 21));
    const int heldNote = view.noteAtX (3.0f);
    view.mouseDrag (mouseAt (view, { 3.0f, h }));  // same note: nothing new
    EXPECT_EQ (heldNote, 21);
    EXPECT_TRUE (keys.isNoteOn (1, 21));

    view.mouseDrag (mouseAt (view, { w, h }));
    EXPECT_FALSE (keys.isNoteOn (1, 21));
    EXPECT_TRUE (keys.isNoteOn (1, 108));

    view.mouseUp (mouseAt (view, { w, h }));
    EXPECT_FALSE (keys.isNoteOn (1, 108));
}

TEST (FieldViewMouse, ClosingTheEditorWhileANoteIsHeldReleasesIt)
{
    ContentRig rig;
    auto& view = rig.content->fieldView;
    view.mouseDown (mouseAt (view, { view.getWidth() * 0.5f, 10.0f }));
    // The note is worked out now, since view dangles once the content is reset.
    const int note = view.noteAtX (view.getWidth() * 0.5f);
    ASSERT_TRUE (rig.processor->keyboardState.isNoteOn (1, note));

    // No mouseUp comes, so destroying the content has to release the note. The processor outlives
    // it, so its keyboard state can still be read.
    rig.content.reset();
    EXPECT_FALSE (rig.processor->keyboardState.isNoteOn (1, note));
}
} // namespace
