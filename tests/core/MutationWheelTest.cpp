#include "ProcessorTestSupport.h"

#include "engine/Field.h"

#include <gtest/gtest.h>

using namespace quilloxtest;

namespace
{
    // The editor's side: its own copy of the field, which learns of changed cells only from the
    // mutation events it takes out of the processor's ring.
    struct EditorFieldCopy
    {
        explicit EditorFieldCopy (const char* utf8) : layout (field.setText (utf8)) {}

        void drain (PlovisProcessor& p)
        {
            for (const auto& e : ProcessorTest::drainReadEvents (p))
                if (e.isMutation)
                    layout->cellCodePoints[(size_t) e.charIndex] = (int32_t) e.character;
        }

        Plovis::Field field;
        std::unique_ptr<Plovis::FieldText> layout;
    };

    juce::MidiBuffer modWheel (int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, value), 0);
        return midi;
    }

    const std::vector<int32_t>& engineCells (const PlovisProcessor& p) { return p.getEngine().field.text->cellCodePoints; }
}

TEST (MutationWheel, TheEditorsFieldFollowsEveryChangeWhileTheWheelRisesAndFallsBack)
{
    ProcessorTest::PreparedProcessor prepared (48000, 2048);
    auto& p = *prepared.processor;
    setPlain (p, "modWheel", 2.0f);   // "Mutate"
    p.setText ("ab");
    EditorFieldCopy editor ("ab");
    ProcessorTest::drainReadEvents (p);

    // Wheel up until the engine remembers as many changed cells as it can.
    renderBlock (p, 2048, modWheel (127));

    while (p.getEngine().mutation.getMutatedCells().size() < Plovis::FieldMutation::listCapacity)
    {
        renderBlock (p, 2048);
        editor.drain (p);
        ASSERT_EQ (editor.layout->cellCodePoints, engineCells (p));
    }

    // Halfway down: half the list goes back, the most recent first.
    renderBlock (p, 2048, modWheel (64));
    editor.drain (p);
    EXPECT_EQ (editor.layout->cellCodePoints, engineCells (p));

    // At rest, the whole list and the full restore would ask for thousands of changes in the first
    // block, more than the ring holds; capped, each block's changes reach the editor.
    renderBlock (p, 2048, modWheel (0));
    editor.drain (p);
    ASSERT_EQ (editor.layout->cellCodePoints, engineCells (p));

    for (int block = 0; block < 200 && ! p.getEngine().mutation.getMutatedCells().empty(); ++block)
    {
        renderBlock (p, 2048);
        editor.drain (p);
        ASSERT_EQ (editor.layout->cellCodePoints, engineCells (p)) << block;
    }

    for (int block = 0; block < 20; ++block)
        renderBlock (p, 2048);

    editor.drain (p);
    EXPECT_TRUE (p.getEngine().mutation.getMutatedCells().empty());
    EXPECT_FALSE (p.getEngine().mutation.isMutated());
    EXPECT_EQ (editor.layout->cellCodePoints, Plovis::Field().setText ("ab")->cellCodePoints);
    EXPECT_EQ (engineCells (p), editor.layout->cellCodePoints);
}
