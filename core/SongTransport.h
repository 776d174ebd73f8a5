#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The host's transport as the song clock reads it, once per block on the audio thread.

    It tells the block loop the tempo, the host's position for the clock follow, whether the song
    starts again at the block's start, and the samples inside the block where the engine's clock
    restarts (where the song's first audio is due, or at its first note when the host hands that
    over sooner) and where a host loop wraps. The block loop
    renders up to each of those samples and acts there. Plain data; allocates nothing.
*/
class SongTransport
{
public:
    using Position = juce::Optional<juce::AudioPlayHead::PositionInfo>;

    struct Block
    {
        double tempo = 120.0;
        bool playing = false;
        bool hasPosition = false;        // playing, with a position in quarter notes
        double hostSeconds = 0.0;        // the host's position at the block's first sample
        bool started = false;            // the host began to play with this block
        bool jumpedBack = false;
        bool restartSong = false;        // started, or jumped back other than by a wrap just made
        bool hasTimeSignature = false;
        int numerator = 4, denominator = 4;

        /** Where the engine's clock starts afresh, -1 for nowhere in this block, and the song's
            time in seconds there. */
        int clockRestartSample = -1;
        double songSecondsAtClockRestart = 0.0;

        int loopWrapSample = -1;         // where the host's loop wraps, -1 for nowhere
    };

    /** Reads the block's position. latencySamples is the latency last reported to the host: a
        host that compensates it hands over the song's first audio that much before the song's
        start. */
    Block read (const Position& position, int numSamples, double sampleRate, int latencySamples) noexcept;

    /** A note-on at this sample of the block. The first one the host hands over before the song's
        first audio is due starts the song there: a host whose position runs a little behind what
        it hands over (one that rounds its position, say) hands the song's first note over a few
        samples before the position reaches the due point. */
    void noteOnAt (Block& block, int sample, double sampleRate) noexcept;

    /** The block loop restarted the song at the loop wrap; the next block, which starts before
        where this one was expected to end, is then no jump back to restart for. */
    void loopWrapped() noexcept { loopWrapHandled = true; }

private:
    void placeClockRestart (Block& block, int numSamples, double sampleRate, int latencySamples) noexcept;

    bool hostWasPlaying = false;
    bool clockRestartPending = false;    // the song started from silence, its first audio not yet due
    bool loopWrapHandled = false;
    double expectedPpqAtBlockEnd = -1.0; // -1 when none
};
