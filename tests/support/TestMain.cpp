#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test program runs with the framework initialised, so message-thread classes work headless.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
