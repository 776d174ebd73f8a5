#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Makes sure that what a host hears of a program it applied is the processor's current values.

    The VST3 wrapper queues a parameter change reported off its message thread and hands it to
    the host with the next block. A program the host applies is reported that way, and a state
    restore or a host's own parameter change that follows before that block is not queued at all,
    so the queued program value would reach the host late and come back over the newer one. The
    first block therefore reports the parameters the program changed once more with their values
    at that moment, which replaces the queued ones.

    The listeners are the processor's, mirrored here so that the block can reach them without
    the framework's listener locks; the caller guards add, remove and reannounce with its engine
    lock.
*/
class HostProgramReport
{
public:
    /** Message thread, under the engine lock. */
    void listenerAdded (juce::AudioProcessorListener* listener) noexcept;
    void listenerRemoved (juce::AudioProcessorListener* listener) noexcept;

    /** The host's program changed this parameter (index in the processor's list). Any thread. */
    void markChanged (int parameterIndex) noexcept;

    /** The host's program change was reported; a wrapper listening sends that with the next
        block too. Message thread. */
    void programReported (int program) noexcept
    {
        if (numListeners > 0)
            unsentProgram = program;
    }

    /** The program reported since the last block, or -1 when that block has sent it; clears it. */
    int takeUnsentProgram() noexcept { return unsentProgram.exchange (-1); }

    /** Audio thread, under the engine lock: reports every marked parameter's current value. */
    void reannounce (juce::AudioProcessor& processor) noexcept;

private:
    static constexpr int maxListeners = 8;
    static constexpr int maxParameters = 64;

    std::array<juce::AudioProcessorListener*, maxListeners> listeners {};
    int numListeners = 0;
    std::atomic<uint64_t> marked { 0 };
    std::atomic<int> unsentProgram { -1 };
};
