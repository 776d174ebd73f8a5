/*
 * Renders one short song through freshly loaded plug-in instances and demands exactly equal
 * samples from each. One test varies the order in which a host prepares, restores, selects a
 * program and idles; the other varies how far the transport rolls before the song. In both, the
 * first render for a program becomes the reference and later ones are compared with it. The
 * transport object is shared: the plug-in reads it during a block, while the export and pre-roll
 * loops move it between blocks.
 */
#include "host/HostedPlugin.h"

#include <algorithm>
#include <functional>
#include <vector>

using quilloxtest::HostedPlugin;
using quilloxtest::parameterNamed;
using quilloxtest::renderSilentBlocks;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** The host's transport, played from the start of the song as an export does. */
struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (playing);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / rate);
        // Two quarter notes pass per second at 120 bpm, so sample 48000 is one second and quarter
        // note 2.0. Change the factor together with the tempo above.
        info.setPpqPosition ((double) samples / rate * 2.0);
        return info;
    }

    bool playing = false;
    // Start of the next block, relative to the song's start; negative during a pre-roll.
    int64_t samples = 0;
};

/** A few bars of notes from the top of the song; every sample of both channels. */
std::vector<float> exportSong (juce::AudioPluginInstance& plugin, Transport& transport)
{
    // Rewinds to 0 by itself, so a caller that has just rolled a pre-roll flows straight into the
    // song.
    transport.playing = true;
    transport.samples = 0;

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 160; ++block)
    {
        juce::MidiBuffer midi;
        // Event times are offsets within the block: the first note falls on song sample 4 * 512 +
        // 10 = 2058. Keys 67 and 55 get no note-off of their own and sound until the all-notes-off
        // in block 100.
        if (block == 4)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), 200);
        }
        if (block == 50)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        if (block == 70)
            midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 120), 300);
        if (block == 100)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        plugin.processBlock (buffer, midi);
        // Advanced only after the block, because the plug-in must see the position of the block's
        // first sample.
        transport.samples += blockSize;

        // Each block adds 512 samples of channel 0, then 512 of channel 1. The failure message in
        // the call-order test decodes an index by this layout.
        for (int channel = 0; channel < 2; ++channel)
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);
    }

    transport.playing = false;
    return out;
}

/** The index of the first sample that differs, or the size when none does. */
size_t firstDifferingSample (const std::vector<float>& a, const std::vector<float>& b)
{
    // The comparison is exact, with no tolerance, and a NaN counts as different even from another
    // NaN. With both ends given, it stops at the shorter vector instead of reading past it.
    const auto [differing, unused] = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
    return (size_t) (differing - a.begin());
}

// The host calls an order is built from, bound to one instance. It holds references, so the
// plug-in and the session must outlive the run.
struct Steps
{
    juce::AudioPluginInstance& plugin;
    const juce::MemoryBlock& session;
    int program;

    void prepare() const { plugin.prepareToPlay (rate, blockSize); }
    void restore() const { plugin.setStateInformation (session.getData(), (int) session.getSize()); }
    void replayProgram() const { plugin.setCurrentProgram (program); }
    void idle (int blocks) const { renderSilentBlocks (plugin, blocks, blockSize); }
    void turnMessageLoop() const { quilloxtest::pumpMessages(); }
};

struct Order
{
    const char* name;
    std::function<void (const Steps&)> run;
};

// Each order prepares once and restores once; the rest is what hosts add around that. The first
// entry supplies the reference. Where the program is selected after the restore, the same samples
// are still expected, so selecting the saved program again must not undo the session's edit.
const Order orders[] {
    { "prepare, restore", [] (const Steps& s) { s.prepare(); s.restore(); } },
    { "restore, prepare", [] (const Steps& s) { s.restore(); s.prepare(); } },
    { "prepare, restore, program", [] (const Steps& s) { s.prepare(); s.restore(); s.replayProgram(); } },
    { "program, restore, prepare", [] (const Steps& s) { s.replayProgram(); s.restore(); s.prepare(); } },
    { "program, prepare, blocks, restore", [] (const Steps& s) { s.replayProgram(); s.prepare(); s.idle (9); s.restore(); } },
    { "prepare, restore, blocks", [] (const Steps& s) { s.prepare(); s.restore(); s.idle (7); } },
    { "restore, blocks, prepare, blocks", [] (const Steps& s) { s.restore(); s.idle (5); s.prepare(); s.idle (60); } },
    { "prepare, blocks, program, restore, blocks",
      [] (const Steps& s) { s.prepare(); s.idle (3); s.replayProgram(); s.turnMessageLoop(); s.restore(); s.idle (1); } },
};
} // namespace

TEST_F (HostedPlugin, ASavedSessionRendersTheSameSamplesWhateverTheCallOrder)
{
    // Programs with scatter, drift, reverb, shimmer, echo, the pad and a robot, each edited.
    for (const char* programName : { "Cathedral Computer", "Space Whale", "Docking Sequence", "Doris On The Line" })
    {
        SCOPED_TRACE (programName);
        juce::MemoryBlock session;
        int program = -1;
        {
            auto source = load (rate, blockSize);
            ASSERT_NE (source, nullptr);
            program = quilloxtest::programNamed (*source, programName);
            // Rejects both -1, for a name that was not found, and 0, the default program.
            ASSERT_GT (program, 0);

            source->prepareToPlay (rate, blockSize);
            source->setCurrentProgram (program);
            renderSilentBlocks (*source, 2);
            parameterNamed (*source, "Reverb")->setValueNotifyingHost (0.55f);
            renderSilentBlocks (*source, 2);
            pump();
            source->getStateInformation (session);
        }

        // Kept per program and empty until the first order's first copy has rendered.
        std::vector<float> reference;

        for (const auto& order : orders)
        {
            SCOPED_TRACE (order.name);

            // Each order twice, so that a render is also compared with one of its own kind.
            for (int copy = 0; copy < 2; ++copy)
            {
                // A new instance for every render, so that no voices, echoes or random state carry
                // over from the last one.
                auto plugin = load (rate, blockSize);
                ASSERT_NE (plugin, nullptr);
                Transport transport;
                plugin->setPlayHead (&transport);

                order.run ({ *plugin, session, program });
                // Delivers whatever the order left waiting in the message loop, so that it cannot
                // arrive during the export.
                pump();
                const auto rendered = exportSong (*plugin, transport);
                // The transport is declared after the plug-in and so is destroyed first; the
                // plug-in must let go of it before that.
                plugin->setPlayHead (nullptr);

                if (reference.empty())
                {
                    reference = rendered;
                    // Without this check, renders that were all silent would match each other and
                    // pass.
                    float peak = 0.0f;
                    for (const auto sample : reference)
                        peak = std::max (peak, std::abs (sample));
                    ASSERT_GT (peak, 0.01f) << "the song is heard";
                    continue;
                }

                ASSERT_EQ (rendered.size(), reference.size());
                const auto firstDifference = firstDifferingSample (rendered, reference);
                // Index 1300, for example, reads as block 1300 / 1024 = 1, channel 1300 / 512 % 2
                // = 0, sample 1300 % 512 = 276.
                EXPECT_EQ (firstDifference, rendered.size()) << "first differing sample (block, channel, sample): "
                                                             << firstDifference / (2 * blockSize) << ", "
                                                             << firstDifference / blockSize % 2 << ", "
                                                             << firstDifference % blockSize;
            }
        }
    }
}

TEST_F (HostedPlugin, ASongRendersTheSameWhateverPreRollTheHostRollsBeforeIt)
{
    // A host may roll its transport a little before the song's start (its position negative
    // then), and by how much varies from one export to the next.
    for (const char* programName : { "Docking Sequence", "Space Whale" })
    {
        SCOPED_TRACE (programName);
        std::vector<float> reference;

        // The 0 comes first, so the reference has no pre-roll. The others cover a full block plus
        // a part (768 is 512 + 256, 752 is 512 + 240) and a single short block.
        for (const int preRoll : { 0, 768, 752, 100 })
        {
            SCOPED_TRACE (preRoll);
            auto plugin = load (rate, blockSize);
            ASSERT_NE (plugin, nullptr);
            Transport transport;
            plugin->setPlayHead (&transport);
            plugin->prepareToPlay (rate, blockSize);
            plugin->setCurrentProgram (quilloxtest::programNamed (*plugin, programName));
            renderSilentBlocks (*plugin, 5, blockSize);
            pump();

            transport.playing = true;
            juce::MidiBuffer noMidi;

            for (int rolled = 0; rolled < preRoll;)
            {
                // The last block is cut short so that the pre-roll ends exactly at the song's
                // start. For 768, the blocks are 512 samples at -768 and 256 at -256, and the song
                // follows at 0.
                const int n = std::min (blockSize, preRoll - rolled);
                juce::AudioBuffer<float> buffer (2, n);
                transport.samples = rolled - preRoll;
                plugin->processBlock (buffer, noMidi);
                rolled += n;
            }

            const auto rendered = exportSong (*plugin, transport);
            plugin->setPlayHead (nullptr);

            if (reference.empty())
            {
                reference = rendered;
                continue;
            }

            ASSERT_EQ (rendered.size(), reference.size());
            EXPECT_EQ (firstDifferingSample (rendered, reference), rendered.size()) << "first differing sample of the song";
        }
    }
}
