#include "core/SongTransport.h"

#include <algorithm>
#include <cmath>
#include <utility>

SongTransport::Block SongTransport::read (const Position& position, int numSamples, double sampleRate,
                                          int latencySamples) noexcept
{
    Block block;

    if (position.hasValue())
    {
        if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 1.0)
            block.tempo = *bpm;

        if (const auto sig = position->getTimeSignature(); sig.hasValue() && sig->numerator > 0 && sig->denominator > 0)
        {
            block.hasTimeSignature = true;
            block.numerator = sig->numerator;
            block.denominator = sig->denominator;
        }

        block.playing = position->getIsPlaying();

        if (const auto ppq = position->getPpqPosition(); block.playing && ppq.hasValue() && std::isfinite (*ppq))
        {
            block.hasPosition = true;
            block.jumpedBack = expectedPpqAtBlockEnd >= 0.0 && *ppq < expectedPpqAtBlockEnd - 0.01;
            block.hostSeconds = *ppq * 60.0 / block.tempo;
            expectedPpqAtBlockEnd = numSamples / sampleRate * block.tempo / 60.0 + *ppq;

            const auto loop = position->getLoopPoints();

            if (position->getIsLooping() && loop.hasValue() && loop->ppqEnd > loop->ppqStart
                && *ppq < loop->ppqEnd && expectedPpqAtBlockEnd > loop->ppqEnd + 1e-9)
            {
                const auto at = std::floor ((loop->ppqEnd - *ppq) * 60.0 / block.tempo * sampleRate);
                block.loopWrapSample = (int) juce::jlimit (0.0, (double) (numSamples - 1), at);
            }
        }
    }

    block.started = block.playing && ! hostWasPlaying;
    hostWasPlaying = block.playing;

    if (! block.playing)
        expectedPpqAtBlockEnd = -1.0;

    const bool wrapHandledLastBlock = std::exchange (loopWrapHandled, false);
    block.restartSong = block.started || (block.jumpedBack && ! wrapHandledLastBlock);

    if (block.started)
        clockRestartPending = true;

    if (clockRestartPending && block.playing)
        placeClockRestart (block, numSamples, sampleRate, latencySamples);

    return block;
}

void SongTransport::noteOnAt (Block& block, int sample, double sampleRate) noexcept
{
    // Only while the song's first audio is still awaited, in a later block or later in this one.
    if (! (clockRestartPending && block.playing) && block.clockRestartSample <= sample)
        return;

    clockRestartPending = false;
    block.clockRestartSample = sample;
    block.songSecondsAtClockRestart = block.hasPosition ? block.hostSeconds + sample / sampleRate : 0.0;
}

void SongTransport::placeClockRestart (Block& block, int numSamples, double sampleRate, int latencySamples) noexcept
{
    if (! block.hasPosition)
    {
        // Without a position the song starts where the host starts to play.
        clockRestartPending = false;
        block.clockRestartSample = 0;
        block.songSecondsAtClockRestart = 0.0;
        return;
    }

    // A host may roll a pre-roll of any length before the song's start, cut into blocks as it
    // likes, and one that compensates the latency hands over the song's first audio that much
    // before its start: the song's first audio is due where the position reaches -latency.
    const double dueSeconds = -latencySamples / sampleRate;
    const double samplesUntilDue = std::ceil ((dueSeconds - block.hostSeconds - 1.0e-9) * sampleRate);

    if (samplesUntilDue >= numSamples)
        return;

    clockRestartPending = false;
    block.clockRestartSample = (int) std::max (0.0, samplesUntilDue);

    // The song's time there is the due time itself, the same whatever the pre-roll, so that the
    // clock follow finds nothing to move; a host that starts later starts it at its position.
    block.songSecondsAtClockRestart = block.hostSeconds < dueSeconds + 0.5 / sampleRate ? dueSeconds : block.hostSeconds;
}
