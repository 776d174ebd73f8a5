#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quilloxtest
{
/** Turns the host's message loop, where reports from the plug-in arrive. */
inline void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

/** Loads the built VST3 bundle through the framework's own VST3 hosting. */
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

    static void pump() { pumpMessages(); }
};

/** The host's parameter of this name, or null. */
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

/** The number of the program of this name, or -1. */
inline int programNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == name)
            return i;

    return -1;
}

/** Renders silent blocks with no MIDI, as a host does while its transport stands. */
inline void renderSilentBlocks (juce::AudioPluginInstance& plugin, int count, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < count; ++i)
        plugin.processBlock (buffer, midi);
}

/** The plug-in's own state tree, read back from the blob inside the host's state. */
inline juce::ValueTree pluginStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock blob;

    if (component == nullptr || ! blob.fromBase64Encoding (component->getAllSubText()) || blob.getSize() <= 17)
        return {};

    // The tag, its 0 and the version come first; the XML text ends at the next 0.
    const auto* text = static_cast<const char*> (blob.getData()) + 17;
    const auto parsed = juce::parseXML (juce::String::fromUTF8 (text, (int) strnlen (text, blob.getSize() - 17)));
    return parsed != nullptr ? juce::ValueTree::fromXml (*parsed) : juce::ValueTree();
}

/** The plain value the plug-in itself holds for a parameter identifier. */
inline float pluginValueOf (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto child = pluginStateOf (plugin).getChildWithProperty ("id", id);
    return child.isValid() ? (float) (double) child.getProperty ("value") : -1.0e9f;
}
} // namespace quilloxtest
