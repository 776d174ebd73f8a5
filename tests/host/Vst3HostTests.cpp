/*
 * Checks what a host sees of the built VST3 bundle: its description, parameters, programs, saved
 * state, latency and sound. Each test loads its own instances, so nothing carries over between
 * them. Changes that the plug-in reports back reach the host through the message loop, so the
 * tests turn it before they read such values. Parameters are addressed by position, with the
 * plug-in's own at 0 to 45 and the wrapper's after them.
 */
#include "host/HostedPlugin.h"

#include <cmath>

using quilloxtest::HostedPlugin;

// When no plug-in is found in the bundle, the description is a default one and the name check
// fails.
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
    // Pins positions as well as names, so moving a parameter fails here. The multiplication sign
    // is a separate literal because a hex escape would otherwise swallow the digit 1 that follows
    // it.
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
        // The default goes through the host's own text conversion. The expected text is decoded as
        // UTF-8 because one entry is not plain ASCII.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), juce::String::fromUTF8 (e.defaultText)) << e.name;
    }

    // The wrapper adds its own after ours.
    EXPECT_EQ (parameters[46]->getName (100), "Bypass");
}

// No note is ever sent, so the output must be exactly zero, not merely quiet. The block sizes run
// from a single sample to 4096.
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
                // Each sample is checked before the magnitude, since a NaN can slip through the
                // comparisons that find a peak.
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < block; ++s)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, s)));
                EXPECT_EQ (buffer.getMagnitude (0, block), 0.0f);
            }

            plugin->releaseResources();
            pump();
        }
}

TEST_F (HostedPlugin, ListsTheFactoryPrograms)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // The count and the names at both ends together catch a program added, removed or moved across
    // the ends, which would shift the numbers hosts select by.
    EXPECT_EQ (plugin->getNumPrograms(), 162);
    EXPECT_EQ (plugin->getProgramName (0), "Default");
    EXPECT_EQ (plugin->getProgramName (1), "Ship Computer");
    EXPECT_EQ (plugin->getProgramName (160), "Morse SOS");
    EXPECT_EQ (plugin->getProgramName (161), "System Failure");
}

TEST_F (HostedPlugin, StateRestoresIntoASecondInstance)
{
    auto source = load();
    ASSERT_NE (source, nullptr);

    source->setCurrentProgram (116); // "Piano Ostinato"
    pump();
    EXPECT_EQ (source->getCurrentProgram(), 116);

    // The user then turns every control away from its default.
    auto& parameters = source->getParameters();
    // A default below 0.5 goes to 1 and any other goes to 0, so 0.3 becomes 1 and 0.5 becomes 0.
    // Each value then differs from its default, and a parameter the restore missed would show in
    // the fresh target. The loop stops before the wrapper's Bypass.
    for (int i = 0; i < 46; ++i)
        parameters[i]->setValueNotifyingHost (parameters[i]->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    pump();

    juce::MemoryBlock hostState;
    source->getStateInformation (hostState);

    // The host keeps our blob, base64-encoded, as the component state.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    ASSERT_NE (xml, nullptr);
    const auto* component = xml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock blob;
    ASSERT_TRUE (blob.fromBase64Encoding (component->getAllSubText()));
    ASSERT_GT (blob.getSize(), 17u);
    // Twelve characters, a zero and a four-byte little-endian 1 make 17 bytes. The length is
    // passed because the literal holds zeros, which would otherwise end it early.
    EXPECT_EQ (juce::MemoryBlock (blob.getData(), 17), juce::MemoryBlock ("PLOVIS-STATE\0\x01\0\0\0", 17));

    auto target = load();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (hostState.getData(), (int) hostState.getSize());
    pump();

    const auto& restored = target->getParameters();
    for (int i = 0; i < 46; ++i)
        EXPECT_FLOAT_EQ (restored[i]->getValue(), parameters[i]->getValue()) << parameters[i]->getName (100);

    // The program number must survive although every value was edited after it was selected.
    EXPECT_EQ (target->getCurrentProgram(), 116);
}

// The lead is 5760 samples at 48000 Hz, or 0.12 s. Going back to another timing must take the
// latency away again.
TEST_F (HostedPlugin, SingEarlyReportsItsLeadAsLatency)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    pump();
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    auto* robotTiming = plugin->getParameters()[35];
    // Confirms that position 35 is still the right parameter before the test turns it.
    ASSERT_EQ (robotTiming->getName (100), "Robot Timing");

    robotTiming->setValueNotifyingHost (robotTiming->getValueForText ("Sing early"));
    // The latency is read only after the message loop has turned, so that the plug-in's report can
    // reach the host.
    pump();
    EXPECT_EQ (plugin->getLatencySamples(), 5760);

    robotTiming->setValueNotifyingHost (robotTiming->getValueForText ("Natural"));
    pump();
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    plugin->releaseResources();
}

TEST_F (HostedPlugin, PlaysNotesAndFallsSilentOnceTheTailHasPassed)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        constexpr int block = 512;
        auto plugin = load (rate, block);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, block);

        // A chord held for a second, then the tail the plug-in reports, then a second more.
        const int blocksPerSecond = (int) std::ceil (rate / block);
        const int keyUpBlock = 1 + blocksPerSecond;
        // At 48000 Hz a second is 93.75 blocks, rounded up to 94, so the keys go up in block 95.
        // The 10 s tail takes 938 blocks and ends at block 1033, and the loop runs 94 more.
        // Rounding up keeps the silence check from starting early.
        const int tailEndBlock = keyUpBlock + (int) std::ceil (plugin->getTailLengthSeconds() * rate / block);

        juce::AudioBuffer<float> buffer (2, block);
        double loudestWhilePlaying = 0.0, loudestAfterTail = 0.0;
        bool finite = true;

        for (int b = 0; b < tailEndBlock + blocksPerSecond; ++b)
        {
            juce::MidiBuffer midi;
            for (int key : { 57, 60, 64 })
            {
                if (b == 1)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 100);
                if (b == keyUpBlock)
                    midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
            }

            plugin->processBlock (buffer, midi);

            // Gathered into one flag and checked after the loop, so a bad sample gives one failure
            // instead of thousands.
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < block; ++s)
                    finite = finite && std::isfinite (buffer.getSample (c, s));

            const double level = std::max (buffer.getMagnitude (0, 0, block), buffer.getMagnitude (1, 0, block));
            // The blocks between key-up and the end of the tail count towards neither peak, as the
            // sound may still be fading there; they are only checked for finite samples.
            if (b <= keyUpBlock)
                loudestWhilePlaying = std::max (loudestWhilePlaying, level);
            if (b >= tailEndBlock)
                loudestAfterTail = std::max (loudestAfterTail, level);
        }

        EXPECT_TRUE (finite);
        EXPECT_GT (loudestWhilePlaying, 0.01) << "the notes are heard";
        EXPECT_LT (loudestWhilePlaying, 1.0);
        // The limit is about -100 dB relative to full scale, so a tiny residue is allowed here.
        EXPECT_LT (loudestAfterTail, 1.0e-5) << "silence once the tail has passed";

        plugin->releaseResources();
        pump();
    }
}
