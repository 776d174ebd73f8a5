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
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SongTransport transport;
        transport.read (juce::AudioPlayHead::PositionInfo {}, 512, rate, c.latency);   // stopped
        double position = c.firstPosition;

        for (size_t block = 0; block < c.blocks.size(); ++block)
        {
            const auto read = transport.read (playingAt (position, c.withPosition), c.blocks[block], rate, c.latency);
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
