#include "core/SongTransport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double rate = 48000.0;

/** A playing host's position, at 120 bpm, from a position in samples; none for a host that
    plays without one. */
SongTransport::Position playingAt (double samples, bool withPosition = true)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (120.0);
    info.setIsPlaying (true);

    if (withPosition)
        info.setPpqPosition (samples / rate * 2.0);

    return info;
}

struct Case
{
    const char* what;
    int latency;
    double firstPosition;     // where the host starts to play, in samples
    std::vector<int> blocks;  // the lengths of the blocks it then plays
    int restartBlock;         // the block in which the clock restarts
    int restartSample;
    double songSeconds;
    bool withPosition = true;
    int noteOnSample = -1;    // a note-on handed over in the first block, -1 for none
};
} // namespace

TEST (SongTransport, TheClockRestartsOnceWhereTheSongsFirstAudioIsDue)
{
    const Case cases[] {
        { "from the song's start", 0, 0.0, { 512, 512 }, 0, 0, 0.0 },
        { "after a pre-roll of whole blocks", 0, -1024.0, { 512, 512, 512 }, 2, 0, 0.0 },
        { "in the block that straddles the start", 0, -1000.0, { 512, 512, 512 }, 1, 488, 0.0 },
        { "at the latency before the start", 5760, -6150.0, { 384, 640, 1024 }, 1, 6, -0.12 },
        { "a pre-roll shorter than the latency", 5760, -1000.0, { 512, 512 }, 0, 0, -1000.0 / rate },
        { "a host that starts later in the song", 0, 96000.0, { 512, 512 }, 0, 0, 2.0 },
        { "a host without a position", 5760, 0.0, { 512, 512 }, 0, 0, 0.0, false },
        { "the first note handed over before the due point", 5760, -6150.0, { 384, 640 }, 0, 300, -5850.0 / rate, true, 300 },
        { "the first note a little before it in its block", 0, -100.0, { 512, 512 }, 0, 97, -3.0 / rate, true, 97 },
        { "a note after it", 0, -100.0, { 512, 512 }, 0, 100, 0.0, true, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SongTransport transport;
        transport.read (juce::AudioPlayHead::PositionInfo {}, 512, rate, c.latency);   // stopped
        double position = c.firstPosition;

        for (size_t block = 0; block < c.blocks.size(); ++block)
        {
            auto read = transport.read (playingAt (position, c.withPosition), c.blocks[block], rate, c.latency);

            if (block == 0 && c.noteOnSample >= 0)
                transport.noteOnAt (read, c.noteOnSample, rate);

            EXPECT_EQ (read.started, block == 0);

            if ((int) block == c.restartBlock)
            {
                EXPECT_EQ (read.clockRestartSample, c.restartSample);
                EXPECT_NEAR (read.songSecondsAtClockRestart, c.songSeconds, 1e-12);
            }
            else
            {
                EXPECT_EQ (read.clockRestartSample, -1) << "block " << block;
            }

            position += c.blocks[block];
        }
    }
}
