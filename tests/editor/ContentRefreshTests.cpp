/*
 * Drives the content panel's frame refresh on a real processor and checks its effects on the
 * printout, the frame period, the view's clock, the controls and the latency reported to the host.
 * Where a test uses the rig's own panel, its frames come from direct calls: refreshControls with a
 * chosen time step, or timerCallback for a whole timed frame. The tests that open an editor first
 * drop the rig's panel and then work with the editor; there, snapshots or the running message loop
 * supply the painting and the ticks.
 */
#include "ContentRig.h"
#include "editor/PlovisEditor.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace
{
using contenttest::ContentRig;

// The first frame has no earlier text or program to compare with, so an event added before it has
// to survive. Each later change is followed by one refresh, which must leave the printout empty.
TEST (ContentRefresh, PrintoutStartsCleanAfterATextOrProgramChangeButNotOnTheFirstFrame)
{
    ContentRig rig;
    auto& printout = rig.content->printout;
    Plovis::ReadEvent read;
    read.rippleId = 60;
    read.charIndex = 1;
    read.character = 'a';

    printout.addEvent (read);
    rig.content->refreshControls (0.016);
    EXPECT_EQ (printout.getLines().size(), 1u) << "the first frame only records";

    rig.processor->setText ("x");
    rig.content->refreshControls (0.016);
    EXPECT_TRUE (printout.getLines().empty());

    printout.addEvent (read);
    rig.content->refreshControls (0.016);
    EXPECT_EQ (printout.getLines().size(), 1u);

    // With keepText set, the program change leaves the text at "x". The text is then the same as
    // in the last frame, so only the change of program can have emptied the printout.
    rig.processor->apvts.state.setProperty ("keepText", true, nullptr);
    rig.processor->setCurrentProgram (5);
    rig.content->refreshControls (0.016);
    EXPECT_EQ (rig.processor->getText(), "x");
    EXPECT_TRUE (printout.getLines().empty());
}

TEST (ContentRefresh, TimerDropsTo33WhileFramesCostOver5MsAndReturnsBelow2Point5)
{
    ContentRig rig;
    auto& content = *rig.content;
    content.startTimer (16);

    // Each frame costs its real refresh plus 6 ms of painting reported by the window.
    int frame = 0;
    // A frame moves the average a twentieth of the way to its cost, so after n frames of 6 ms it
    // is 6 * (1 - 0.95^n): about 4.95 after 34 and 5.004 after 35. The refresh's own cost can only
    // make it cross sooner.
    for (; frame < 200 && content.getTimerInterval() == 16; ++frame)
    {
        const double before = content.getAverageCostMs();
        content.addPaintTime (0.006);
        content.timerCallback();

        if (content.getTimerInterval() == 33)
        {
            EXPECT_GT (content.getAverageCostMs(), 5.0);
            EXPECT_LE (before, 5.0) << "switched one frame late";
        }
        else
        {
            EXPECT_LE (content.getAverageCostMs(), 5.0);
        }
    }
    ASSERT_EQ (content.getTimerInterval(), 33);
    EXPECT_LE (frame, 35);  // from an average of 0 it takes 35 frames at exactly 6 ms

    // No painting now: back to 16 only once the average is below 2.5.
    for (frame = 0; frame < 400 && content.getTimerInterval() == 33; ++frame)
    {
        content.timerCallback();
        // Comparing the two conditions for equality catches a switch that comes too early as well
        // as one that comes too late.
        EXPECT_EQ (content.getTimerInterval() == 16, content.getAverageCostMs() < 2.5);
    }
    EXPECT_EQ (content.getTimerInterval(), 16);

    // Between the two thresholds the period stays where it is.
    for (int i = 0; i < 40; ++i)
    {
        // The average starts just under 2.5 and nears 4 ms: after 40 frames it is about 3.8 if the
        // refresh itself costs next to nothing. That lies between the thresholds, so the period of
        // 16 has to stay.
        content.addPaintTime (0.004);
        content.timerCallback();
    }
    EXPECT_EQ (content.getTimerInterval(), 16);
    content.stopTimer();
}

TEST (ContentRefresh, AFrameNeverStepsTimeByMoreThanATenthOfASecond)
{
    ContentRig rig;
    // The sleep outlasts the 0.1 s limit, so the first step is cut to exactly 0.1 and can be
    // compared exactly.
    juce::Thread::sleep (150);  // a stall since construction
    rig.content->timerCallback();
    EXPECT_DOUBLE_EQ (rig.content->fieldView.getViewTime(), 0.1);

    // However slowly the next frame comes (a loaded machine, a sanitizer build), it too steps at most 0.1 s.
    juce::Thread::sleep (150);
    rig.content->timerCallback();
    EXPECT_LE (rig.content->fieldView.getViewTime(), 0.2 + 1e-9);
    rig.content->stopTimer();
}

TEST (ContentRefresh, RobotSettingsChooseTheSharedRowAndQuietTheRestartButton)
{
    // vibrato means that autoVibratoRow is shown and intonationRow hidden, or the reverse when
    // false. In these cases the row follows the timing alone: 2, 3 and 4 show vibrato, 0 and 1
    // intonation, even with the robot off.
    struct Case { int robot, timing; bool quiet; bool vibrato; };
    const Case cases[] = {
        { 1, 4, false, true },   // Doris, Sing early
        { 1, 1, true, false },   // Doris, Natural
        { 0, 2, true, true },    // Off, Sing
        { 1, 3, true, true },    // Doris, Arp
        { 1, 0, true, false },   // Doris, On the beat
    };

    ContentRig rig;
    for (const auto& c : cases)
    {
        rig.set ("robot", (float) c.robot);
        rig.set ("robotTiming", (float) c.timing);
        rig.content->refreshControls (0.0);
        EXPECT_EQ (rig.content->restartButton.quiet, c.quiet) << c.robot << " " << c.timing;
        EXPECT_EQ (rig.content->autoVibratoRow.isVisible(), c.vibrato) << c.robot << " " << c.timing;
        EXPECT_NE (rig.content->intonationRow.isVisible(), c.vibrato) << c.robot << " " << c.timing;
    }

    rig.set ("followTempo", 1.0f);
    rig.content->refreshControls (0.0);
    EXPECT_TRUE (rig.content->tempoKnob->dimmed);
    rig.set ("followTempo", 0.0f);
    rig.content->refreshControls (0.0);
    EXPECT_FALSE (rig.content->tempoKnob->dimmed);
}

TEST (ContentRefresh, KeysLightWhileHeldOrSoundingAndTheTextBoxFollowsTheProcessor)
{
    ContentRig rig;
    auto& content = *rig.content;

    rig.processor->keyboardState.noteOn (1, 60, 1.0f);
    content.refreshControls (0.0);
    // The strip's index is the note number less 21: note 60 is key 39, and note 64 below is key
    // 43.
    EXPECT_TRUE (content.keyStrip.litKeys[39]);
    rig.processor->keyboardState.noteOff (1, 60, 0.0f);
    content.refreshControls (0.0);
    EXPECT_FALSE (content.keyStrip.litKeys[39]);

    rig.processor->soundingCounts[64] = 1;
    content.refreshControls (0.0);
    EXPECT_TRUE (content.keyStrip.litKeys[43]);
    rig.processor->soundingCounts[64] = 0;

    rig.processor->setText ("from elsewhere");
    content.refreshControls (0.0);
    EXPECT_EQ (content.textBox.getText(), "from elsewhere");
}

TEST (ContentRefresh, EveryPaintPassIsTimedEvenOfTheFieldAlone)
{
    ContentRig rig;
    rig.content.reset();
    std::unique_ptr<PlovisEditor> editor (dynamic_cast<PlovisEditor*> (rig.processor->createEditorIfNeeded()));
    auto& content = editor->content;
    content.stopTimer();
    // A tick takes the paint time gathered so far and sets it back to zero, so what is read after
    // the snapshot belongs to the snapshot alone.
    content.timerCallback();
    ASSERT_EQ (content.getPaintMsSinceLastTick(), 0.0);

    // A repaint of the field alone is timed too.
    editor->createComponentSnapshot (content.fieldView.getBounds(), true, 1.0f);
    const auto painted = content.getPaintMsSinceLastTick();
    EXPECT_GT (painted, 0.0);

    const auto before = content.getAverageCostMs();
    content.timerCallback();
    EXPECT_EQ (content.getPaintMsSinceLastTick(), 0.0);
    // The frame's cost is the painting plus the refresh, so the average rises at least a twentieth
    // of the way towards the painting alone. From 1 ms with 3 ms painted, it must reach 1.1.
    EXPECT_GE (content.getAverageCostMs(), before + 0.05 * (painted - before) - 1e-9);
    editor.reset();
}

//==============================================================================
// The whole editor on the real processor, its timer running in the message loop.
TEST (ContentInTheEditor, NotesLightTheFieldAndPrintWhileTheLoopRuns)
{
    ContentRig rig ("the river remembers every stone it has passed over");
    rig.content.reset();

    std::unique_ptr<PlovisEditor> editor (dynamic_cast<PlovisEditor*> (rig.processor->createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);
    auto& content = editor->content;
    auto& view = content.fieldView;

    std::vector<Plovis::ReadEvent> passed;
    // The panel's own handler is kept and called from the new one; without it nothing would reach
    // the printout checked below.
    auto print = view.onRead;
    view.onRead = [&] (const Plovis::ReadEvent& e)
    {
        passed.push_back (e);
        print (e);
    };

    // Real time: each block is rendered when its audio would be due.
    const auto pumpBlock = [&]
    {
        // A block of 512 samples at 48 kHz lasts about 10.7 ms, so 10 ms of message loop per block
        // keeps close to real time.
        rig.renderBlock();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    };

    rig.play (48);
    rig.play (67);
    for (int block = 0; block < 200 && passed.size() < 12; ++block)
        pumpBlock();

    ASSERT_GE (passed.size(), 4u);
    // Searched from the end for the latest read that names a cell, since getLevel needs a cell to
    // look up.
    const auto lit = std::find_if (passed.rbegin(), passed.rend(), [] (auto& e) { return e.isRead() && e.charIndex >= 0; });
    ASSERT_NE (lit, passed.rend());
    EXPECT_GT (view.getLevel (lit->charIndex), 6);

    const auto& lines = content.printout.getLines();
    ASSERT_FALSE (lines.empty());
    // A line such as "'r' 0x72  AH  C#3" matches: the character, its code in hex, the sound in
    // capitals and the note, with two spaces between the last three.
    EXPECT_TRUE (std::regex_match (lines[0].info.toStdString(), std::regex ("'.+' 0x[0-9A-F]{2,}  [A-Z ]+  [A-G]#?-?[0-9]"))) << lines[0].info;

    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = testsupport::getTestHome().getChildFile ("editor-with-ripple.png");
    file.deleteFile();
    {
        // The stream lives in its own block so that its buffer is written out before the size is
        // read. The old file is deleted first because JUCE's stream appends to an existing one.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, out));
    }
    EXPECT_GT (file.getSize(), 10000);

    editor.reset();
}
TEST (ContentInTheEditor, ReportsAskedForOffTheMessageThreadReachTheHostWhileTheEditorIsOpenAndAfterItCloses)
{
    ContentRig rig;
    auto& processor = *rig.processor;
    auto* timing = processor.apvts.getParameter ("robotTiming");
    ASSERT_NE (timing, nullptr);

    // As a host automating the timing from its audio thread: only a flag is set there.
    const auto setTimingFromAnotherThread = [timing] (float plain)
    {
        // The join makes sure the value is set before the test goes on. It also holds up the
        // message thread, so setting the parameter must not wait for that thread.
        std::thread ([timing, plain] { timing->setValueNotifyingHost (timing->convertTo0to1 (plain)); }).join();
    };
    const auto latencyAfterTheLoopRuns = [&processor] (int expected)
    {
        // Waits at most 50 turns of 10 ms and returns the latency as it then is, so a failed
        // expectation shows the actual value.
        for (int turn = 0; turn < 50 && processor.getLatencySamples() != expected; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return processor.getLatencySamples();
    };

    rig.content.reset();

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);  // the reports already asked for
        setTimingFromAnotherThread (4.0f); // "Sing early"
        // 5760 samples are 120 ms at 48 kHz.
        EXPECT_EQ (latencyAfterTheLoopRuns (5760), 5760);
    }

    // The editor is gone by now, so this report has to get through without one. Going back to 0
    // makes it a visible change from 5760.
    setTimingFromAnotherThread (0.0f);
    EXPECT_EQ (latencyAfterTheLoopRuns (0), 0);
}
} // namespace
