// Every factory program played block by block inside the real-time context, with the message
// thread's work (program, state and text changes) between blocks; and the host automating the
// robot timing from its audio thread.

#include "realtime/RealtimeBlocks.h"

#include <thread>

using namespace quilloxtest;

namespace
{

/** Plays each program: notes, a chord, sustain, the wheel, hold and all-notes-off. */
class EveryProgram : public RealtimeBlocks
{
public:
    void play (int variant)
    {
        block ({ on (60, 30 + variant % 90), on (64), on (67) });
        blocks (3);
        block ({ cc (1, 100), on (48) });
        blocks (2);
        block ({ cc (64, 127), off (60), off (64), off (67) });
        setPlain (processor, "chord", (float) (variant % 7));
        block ({ on (55), cc (1, 20) });
        blocks (2);
        block ({ off (55), off (48), cc (64, 0) });
        setPlain (processor, "hold", 1.0f);
        block ({ on (72), off (72), on (19) });
        blocks (2);
        setPlain (processor, "hold", 0.0f);
        block ({ cc (123, 0) });
        blocks (2);
    }
};

/** Tells the processor a parameter changed, as the framework's parameter adapter does on the
    thread that set the value. The adapter calls it inside the parameter's own listener lock,
    which the framework takes on the host's audio thread and which is not the processor's. */
void tellParameterChanged (PlovisProcessor& processor, const juce::String& id, float plainValue)
{
    auto& listener = (juce::AudioProcessorValueTreeState::Listener&) processor;
    listener.parameterChanged (id, plainValue);
}
} // namespace

TEST_F (EveryProgram, EachFactoryProgramWithItsOwnRobotAndThenAnother)
{
    const int programs = processor.getNumPrograms();
    ASSERT_GT (programs, 1);

    for (int program = 0; program < programs; ++program)
    {
        processor.setCurrentProgram (program);
        blocks (2);   // the load's fade, then all notes off
        play (program);

        // A different robot, what it says and its timing for each program, so that across the
        // bank every combination is played.
        const int combination = program % 90;
        setPlain (processor, "robot", (float) (1 + combination / 15));
        setPlain (processor, "robotSays", (float) (combination / 5 % 3));
        setPlain (processor, "robotTiming", (float) (combination % 5));
        setPlain (processor, "modWheel", (float) (program % 6));
        play (program + 1);
    }
}

TEST_F (EveryProgram, StateLoadsAndTextChangesBetweenBlocks)
{
    juce::MemoryBlock saved;
    processor.setCurrentProgram (processor.getNumPrograms() / 2);
    processor.getStateInformation (saved);

    const juce::String texts[] {
        "", "a", juce::String::repeatedString ("the quick brown fox 123 !? ", 400),
        juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb5")),
        "one two three four five six seven eight nine ten"
    };

    for (int round = 0; round < 3; ++round)
    {
        for (const auto& text : texts)
        {
            processor.setText (text);
            play (round);
            block ({ on (62), on (65) });
            processor.setText (text + " more");   // while the notes play
            blocks (3);
        }

        processor.setCurrentProgram (1 + round * 40);
        block ({ on (50) });
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
        blocks (2);
        play (round);
    }
}

TEST_F (EveryProgram, HostAutomatesTheRobotTimingFromItsAudioThread)
{
    setPlain (processor, "robot", 2.0f);
    auto* timing = processor.apvts.getParameter ("robotTiming");
    const juce::String timingId ("robotTiming");

    for (int step = 0; step < 10; ++step)
    {
        // Earlier reports are delivered first, so that a post from the audio thread would be made.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        // The host's audio thread sets and announces the value right before the block.
        std::thread audio ([&]
        {
            const float plain = (float) (step % 5);
            {
                RealtimeScope scope;
                timing->setValue (timing->convertTo0to1 (plain));
                tellParameterChanged (processor, timingId, plain);
            }
            block ({ on (60 + step), off (59 + step) });
        });
        audio.join();
    }
}
