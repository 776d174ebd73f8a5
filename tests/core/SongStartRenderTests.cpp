#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace quilloxtest;

namespace
{
/** A host's transport at 120 bpm, its position in whole samples. */
struct HostTransport : juce::AudioPlayHead
{
    explicit HostTransport (double rate) : sampleRate (rate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature {});
        info.setIsPlaying (playing);
        info.setTimeInSamples (std::max<int64_t> (position, 0));
        info.setPpqPosition ((double) position / sampleRate * 2.0);
        return info;
    }

    double sampleRate;
    bool playing = false;
    int64_t position = 0;
};

struct SongEvent
{
    double seconds;
    juce::MidiMessage message;
};

/** The song: its first note sounds at its very start. */
std::vector<SongEvent> songEvents()
{
    return { { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
             { 0.45, juce::MidiMessage::noteOff (1, 60) },
             { 0.5, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90) },
             { 1.0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 110) },
             { 1.6, juce::MidiMessage::noteOff (1, 67) },
             { 1.6, juce::MidiMessage::noteOff (1, 64) } };
}

constexpr double songSeconds = 3.0;
constexpr float singEarly = 4.0f;   // the robot timing that reports 0.12 s of latency

struct Sound
{
    const char* program;
    double sampleRate;
    float robotTiming;
    float robot = -1.0f;   // -1 keeps the program's robot
};

juce::String describe (const Sound& s)
{
    return juce::String (s.program) + " at " + juce::String (s.sampleRate) + " Hz, robot timing "
           + juce::String (s.robotTiming) + ", robot " + juce::String (s.robot);
}

struct Export
{
    int preRollBeyondLatency;   // a host rolls at least the latency before the song's start
    int blockSize;
    int firstBlock;             // a first block of another length, 0 for none
    int handedEarly = 0;        // samples by which the host hands the events over before their
                                // time by its position, as one that rounds its position does
};

juce::String describe (const Export& e)
{
    return "pre-roll " + juce::String (e.preRollBeyondLatency) + " beyond the latency, blocks of "
           + juce::String (e.blockSize) + ", first block " + juce::String (e.firstBlock) + ", events handed "
           + juce::String (e.handedEarly) + " early";
}

int programNamed (PlovisProcessor& processor, const juce::String& name)
{
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i) == name)
            return i;
    return -1;
}

/** The song as a host exports it: the instance idles, its transport stopped, then the host
    pre-rolls and hands over the song's events as early as the latency the instance reports, so
    that its audio lines up with the song. Both channels of every sample from where the host
    hands over the song's start. */
std::vector<float> exportSong (const Sound& sound, const Export& e, int idleBlocks)
{
    auto processor = std::make_unique<PlovisProcessor>();
    processor->setCurrentProgram (programNamed (*processor, sound.program));
    setPlain (*processor, "robotTiming", sound.robotTiming);
    if (sound.robot >= 0.0f)
        setPlain (*processor, "robot", sound.robot);
    processor->prepareToPlay (sound.sampleRate, e.blockSize);

    HostTransport host (sound.sampleRate);
    processor->setPlayHead (&host);

    for (int i = 0; i < idleBlocks; ++i)
        renderBlock (*processor, e.blockSize);

    const int latency = processor->getLatencySamples();
    const auto events = songEvents();
    const auto songStart = -(int64_t) latency - e.handedEarly;   // where the host hands the song's start over
    const auto end = songStart + (int64_t) std::llround (songSeconds * sound.sampleRate);

    std::vector<float> out;
    host.playing = true;
    host.position = songStart - e.preRollBeyondLatency;

    for (int n = e.firstBlock > 0 ? e.firstBlock : e.blockSize; host.position < end; n = e.blockSize)
    {
        juce::MidiBuffer midi;

        for (const auto& event : events)
            if (const auto at = std::llround (event.seconds * sound.sampleRate) + songStart - host.position; at >= 0 && at < n)
                midi.addEvent (event.message, (int) at);

        const auto block = renderBlock (*processor, n, midi);

        for (int i = 0; i < n; ++i)
            if (host.position + i >= songStart && host.position + i < end)
                for (int channel = 0; channel < 2; ++channel)
                    out.push_back (block.getSample (channel, i));

        host.position += n;
    }

    processor->setPlayHead (nullptr);
    return out;
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const auto sample : samples)
        peak = std::max (peak, std::abs (sample));
    return peak;
}

/** "none" when both are the same sample for sample, else where they first differ. */
std::string firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return "lengths " + std::to_string (a.size()) + " and " + std::to_string (b.size());

    const auto [differing, unused] = std::mismatch (a.begin(), a.end(), b.begin());

    if (differing == a.end())
        return "none";

    const auto index = (size_t) (differing - a.begin());
    return "frame " + std::to_string (index / 2) + ", channel " + std::to_string (index % 2);
}

const Export hostExports[] {
    { 0, 512, 0 },
    { 1024, 512, 0 },
    { 1000, 512, 0 },      // a pre-roll that is no whole number of blocks
    { 1000, 480, 0 },
    { 2500, 1024, 0 },
    { 384, 1024, 384 },    // the first block cut short
    { 777, 1000, 640 },
    { 333, 64, 0 },
};

const Export earlyHostExports[] {
    { 1000, 512, 0, 3 },
    { 378, 1024, 384, 6 },
    { 0, 480, 0, 40 },
};
} // namespace

TEST (SongStartRender, ASongRendersTheSameHoweverLongTheInstanceIdledBeforeIt)
{
    // Programs with scatter, drift, the pad, reverb and a singing robot; without and with the
    // latency of "Sing early", at two rates.
    const Sound sounds[] {
        { "Space Whale", 48000.0, 2.0f },
        { "Space Whale", 48000.0, singEarly },
        { "Singing Machine", 48000.0, 2.0f },
        { "Singing Machine", 48000.0, singEarly },
        { "Singing Machine", 44100.0, singEarly },
    };

    for (const auto& sound : sounds)
    {
        SCOPED_TRACE (describe (sound));

        const auto exportIdle = [&sound] (const Export& e)
        {
            SCOPED_TRACE (describe (e));
            const auto reference = exportSong (sound, e, 1);
            ASSERT_GT (peakOf (reference), 0.01f) << "the song is heard";

            for (const int idleBlocks : { 0, 2, 37, 400 })
                EXPECT_EQ (firstDifference (exportSong (sound, e, idleBlocks), reference), "none")
                    << "after " << idleBlocks << " idle blocks";
        };

        for (const auto& e : hostExports)
            exportIdle (e);

        for (const auto& e : earlyHostExports)
            exportIdle (e);
    }
}

TEST (SongStartRender, ASongRendersTheSameWhateverPreRollAndBlocksTheHostRendersItIn)
{
    // A sound whose rendering does not hang on where the blocks fall (no pad, no reverb, beats
    // on whole samples): the song must then also come out the same whatever the host's pre-roll
    // and blocks, each after an idle of its own.
    const Sound sounds[] {
        { "Default", 48000.0, 2.0f },
        { "Default", 48000.0, singEarly },
    };

    for (const auto& sound : sounds)
    {
        SCOPED_TRACE (describe (sound));
        const auto reference = exportSong (sound, hostExports[0], 1);
        ASSERT_GT (peakOf (reference), 0.01f) << "the song is heard";

        int idleBlocks = 3;

        for (const auto& e : hostExports)
        {
            idleBlocks = idleBlocks * 7 % 101;
            EXPECT_EQ (firstDifference (exportSong (sound, e, idleBlocks), reference), "none")
                << describe (e) << ", after " << idleBlocks << " idle blocks";
        }
    }
}
