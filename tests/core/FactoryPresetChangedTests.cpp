/*
 * Selects factory programs, edits parameters through the processor and then asks its bank whether
 * the program counts as changed.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using quilloxtest::setPlain;

namespace
{
struct FactoryPresetChanged : ::testing::Test
{
    // Must stay ahead of the two references, which are bound through it in order of declaration.
    std::unique_ptr<PlovisProcessor> owner = std::make_unique<PlovisProcessor>();
    PlovisProcessor& processor = *owner;
    Plovis::FactoryBank& bank = processor.factoryBank;
};

TEST_F (FactoryPresetChanged, AFreshlySelectedProgramIsUnchanged)
{
    for (const int program : { 0, 1, 80, 161 })
    {
        SCOPED_TRACE (program);
        processor.setCurrentProgram (program);
        EXPECT_FALSE (bank.isFactoryPresetChanged());
    }
}

TEST_F (FactoryPresetChanged, OnlyTheParametersProgramsSetCount)
{
    processor.setCurrentProgram (12);

    // Parameters that programs leave alone never mark a program as changed.
    for (const char* id : { "output", "keyRoot", "mixLetters", "chord", "hold" })
    {
        SCOPED_TRACE (id);
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (1.0f - parameter->getValue());
        EXPECT_FALSE (bank.isFactoryPresetChanged());
    }

    // Goes to the other side of the present tempo, so the edit is a real move: a normalised 0.7
    // leads to 61, 0.3 to 179.
    setPlain (processor, "tempo", processor.apvts.getParameter ("tempo")->getValue() > 0.5f ? 61.0f : 179.0f);
    EXPECT_TRUE (bank.isFactoryPresetChanged());
}

TEST_F (FactoryPresetChanged, DefaultComparesAgainstTheDefaultsAndAFilterSkipsToo)
{
    processor.setCurrentProgram (0);
    setPlain (processor, "xor", 1.0f);
    EXPECT_TRUE (bank.isFactoryPresetChanged());

    // Returning true leaves a parameter out of the comparison; xor is the one edit made here, so
    // no difference remains.
    bank.filter = [] (const juce::String& id) { return id == "xor"; };
    EXPECT_FALSE (bank.isFactoryPresetChanged());
}

} // namespace
