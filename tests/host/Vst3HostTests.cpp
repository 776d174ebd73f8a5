#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
/** Loads the built VST3 bundle once through the framework's own VST3 hosting. */
class HostedPlugin : public ::testing::Test
{
protected:
    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, QUILLOX_VST3_BUNDLE);

        if (found.isEmpty())
            return {};

        juce::String error;
        auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    static juce::PluginDescription describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, QUILLOX_VST3_BUNDLE);
        return found.isEmpty() ? juce::PluginDescription() : *found[0];
    }

    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }
};
} // namespace

TEST_F (HostedPlugin, DescribesAnInstrumentWithMidiInAndStereoOut)
{
    const auto description = describe();
    EXPECT_EQ (description.name, "QUILLOX");
    EXPECT_EQ (description.manufacturerName, "Orvalle");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 10.0);
}

TEST_F (HostedPlugin, ListsTheParametersByNameAndText)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 48);

    struct Expected { int index; const char* name; const char* defaultText; };
    const Expected expected[] = {
        { 0, "Read", "Nearest first" }, { 1, "Timing", "Lock to beat" }, { 2, "Follow Song", "On" },
        { 4, "Tempo", "120 bpm" }, { 5, "Speed", "1/16" }, { 6, "Loop", "16" }, { 7, "Scatter", "off" },
        { 12, "Flip", "off" }, { 15, "Voice", "Digital" }, { 20, "Decay", "\xc3\x97" "1.00" },
        { 21, "Bits", "clean" }, { 23, "Tone", "7.9k" }, { 26, "Reverb Size", "6.3 s" }, { 28, "Echo", "30" },
        { 29, "Output", "0.0 dB" }, { 33, "Robot", "Off" }, { 35, "Robot Timing", "On the beat" },
        { 40, "Low", "off" }, { 41, "Mud", "off" }, { 45, "Mix Symbols", "0 dB" },
    };

    for (const auto& e : expected)
    {
        auto* p = parameters[e.index];
        EXPECT_EQ (p->getName (100), e.name) << e.index;
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), juce::String::fromUTF8 (e.defaultText)) << e.name;
    }

    // The wrapper adds its own after ours.
    EXPECT_EQ (parameters[46]->getName (100), "Bypass");
}

TEST_F (HostedPlugin, RendersFiniteSilenceAtEveryRateAndBlockSize)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int block : { 1, 64, 512, 4096 })
        {
            auto plugin = load (rate, block);
            ASSERT_NE (plugin, nullptr);
            plugin->prepareToPlay (rate, block);

            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;

            for (int i = 0; i < 8; ++i)
            {
                plugin->processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < block; ++s)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
                EXPECT_EQ (buffer.getMagnitude (0, block), 0.0f);
            }

            plugin->releaseResources();
            pump();
        }
}
