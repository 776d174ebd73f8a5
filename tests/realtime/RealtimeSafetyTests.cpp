/*
 * Sends notes, controllers, parameter changes and on-screen keys through the processor while the
 * sanitizer watches each block. There are no expectations on the sound: a test passes when no
 * block aborts the program. Parameter changes, loads and key clicks happen between blocks, outside
 * the real-time scope.
 */
#include "realtime/RealtimeBlocks.h"

#include <random>

using namespace quilloxtest;

TEST_F (RealtimeBlocks, NotesChordsHoldSustainAndTheWheel)
{
    blocks (4);
    block ({ on (60), on (64), on (67) });
    blocks (20);
    setPlain (processor, "chord", 6.0f);
    setPlain (processor, "keyLock", 1.0f);
    block ({ on (62), cc (1, 90), cc (64, 127) });
    blocks (20);
    // The keys go up while the sustain pedal (controller 64) is still down; it is lifted in a
    // later block, together with all-notes-off (controller 123).
    block ({ off (60), off (62), off (64), off (67), cc (1, 0) });
    setPlain (processor, "hold", 1.0f);
    block ({ on (72), off (72) });
    blocks (10);
    setPlain (processor, "hold", 0.0f);
    block ({ cc (64, 0), cc (123, 0) });
    blocks (40);
}

TEST_F (RealtimeBlocks, EveryRobotModeAndTheTransport)
{
    TestPlayHead head;
    processor.setPlayHead (&head);

    for (int robot = 0; robot <= 6; ++robot)
        for (int says = 0; says < 3; ++says)
            for (int timing = 0; timing < 5; ++timing)
            {
                setPlain (processor, "robot", (float) robot);
                setPlain (processor, "robotSays", (float) says);
                setPlain (processor, "robotTiming", (float) timing);
                // The counters form one running index from 0 to 104, so each combination passes
                // its own value, in steps of 0.5 up to 52.
                head.play ((robot * 15 + says * 5 + timing) * 0.5);
                block ({ on (60), on (19) });
                blocks (3);
                block ({ off (60) });
            }

    // The play head is local to this test and the processor outlives it, so the pointer must be
    // taken back.
    processor.setPlayHead (nullptr);
}

TEST_F (RealtimeBlocks, RandomStreamWithLoadsBetweenBlocks)
{
    std::mt19937 random (7);
    const auto pick = [&random] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); };

    for (int i = 0; i < 400; ++i)
    {
        // Draws 5 to 9 share the default case, so about half of the steps play notes. Case 4
        // changes the text without running a block.
        switch (pick (0, 9))
        {
            case 0: block ({ cc (64, pick (0, 1) * 127) }); break;
            case 1: block ({ cc (1, pick (0, 127)) }); break;
            case 2: block ({ cc (123, 0) }); break;
            case 3: processor.loadingState = true; block(); processor.stateChanged = true; break;
            case 4: processor.setText ("text " + juce::String (i)); break;
            default: block ({ on (pick (21, 108), pick (1, 127)), off (pick (21, 108)) }); break;
        }
    }
}

TEST_F (RealtimeBlocks, NotesPlayedOnScreenIncludingOverdueAndOverflowingOnes)
{
    auto& keys = processor.keyboardState;
    keys.noteOn (1, 60, 0.8f);
    block();

    // Released, then clicks well after it and more than the queue holds, all while no block runs.
    keys.noteOff (1, 60, 0.0f);
    juce::Thread::sleep (520);
    // The modulo keeps the keys within 40 to 79, and each pass makes two events, an on and an off.
    for (int i = 0; i < ScreenNoteQueue::capacity; ++i)
    {
        keys.noteOn (1, 40 + i % 40, 0.8f);
        keys.noteOff (1, 40 + i % 40, 0.0f);
    }
    block ({ on (64), off (64) });
    blocks (4);
}
