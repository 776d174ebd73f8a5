#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Tells a host the values of a program it applied through its program parameter.

    Off the VST3 wrapper's message thread (a host without an editor open on Linux) the wrapper
    queues a processor's parameter change and hands it to the host with the next block, so a
    program the host applies reaches the host late, and a state restore or a host's own
    parameter change that follows before that block (not queued at all) would be overwritten by
    it. The first block therefore reports the parameters the program changed once more, with
    their values at that moment, which replaces the queued ones.

    A host may show a program's values only once asked to read every parameter again. Asked at
    once, from the wrapper's thread, a host loading a session would read while it is still
    restoring values on its own thread, and keep a mix of old and new ones (so one saved session
    rendered differently from one load to the next). So the host is asked only after that first
    block, once it has applied what it had (mayAskHostToRead, on the message thread); a host that
    gives no blocks is asked at the message thread's next poll, never inside its own call.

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

    /** The bit of a parameter (its index in the processor's list) in a mask of changes; 0 for
        an index the mask cannot hold. */
    static uint64_t bitOf (int parameterIndex) noexcept
    {
        return parameterIndex >= 0 && parameterIndex < maxParameters ? (uint64_t) 1 << parameterIndex : 0;
    }

    /** Calls use (index) for each parameter whose bit is set in mask, below count. */
    template <typename Use>
    static void forEachIn (uint64_t mask, int count, Use&& use)
    {
        for (int index = 0; mask != 0 && index < count; ++index, mask >>= 1)
            if ((mask & 1) != 0)
                use (index);
    }

    /** The host applied a program, which changed the parameters in the mask. Any thread. */
    void programApplied (uint64_t changed) noexcept
    {
        marked.fetch_or (changed);
        applied = true;
    }

    /** The listeners, copied; under the engine lock. */
    auto copyListeners() const noexcept { return listeners; }

    /** Audio thread, under the engine lock, every block: reports every marked parameter's
        current value. */
    void reannounce (juce::AudioProcessor& processor) noexcept;

    /** Whether the host gives the processor blocks: from its prepare, and from any block, until
        it releases the processor or stops its processing. Any thread. */
    void setBlocksDue (bool due) noexcept { blocksDue = due; }

    /** True once for a host's program: after the first block that followed it, or, while no
        block is due, at the first poll after it. Message thread. */
    bool mayAskHostToRead() noexcept
    {
        if (blockRan.exchange (false))
            return true;

        // A host that gives no blocks (not yet prepared, or idle) would otherwise never be asked.
        return ! blocksDue.load() && applied.exchange (false);
    }

private:
    static constexpr int maxListeners = 8;
    static constexpr int maxParameters = 64;   // the bits of a mask

    std::array<juce::AudioProcessorListener*, maxListeners> listeners {};
    int numListeners = 0;
    std::atomic<uint64_t> marked { 0 };
    std::atomic<bool> applied { false }, blockRan { false }, blocksDue { false };
};
