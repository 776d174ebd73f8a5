/*
 * Keeps a gapless array of listeners and, once per block, sends them the current values of
 * whatever parameters were marked since the last one.
 */
#include "core/HostProgramReport.h"

void HostProgramReport::listenerAdded (juce::AudioProcessorListener* listener) noexcept
{
    if (listener == nullptr || numListeners >= maxListeners)
        return;

    // A listener held twice would hear each value twice, and one removal would leave a stale
    // pointer.
    for (int i = 0; i < numListeners; ++i)
        if (listeners[(size_t) i] == listener)
            return;

    listeners[(size_t) numListeners++] = listener;
}

void HostProgramReport::listenerRemoved (juce::AudioProcessorListener* listener) noexcept
{
    for (int i = 0; i < numListeners; ++i)
    {
        if (listeners[(size_t) i] == listener)
        {
            // The last entry fills the gap: removing A from A, B, C leaves C, B. Unused slots stay
            // null, since copyListeners hands out the array without its count.
            listeners[(size_t) i] = listeners[(size_t) --numListeners];
            listeners[(size_t) numListeners] = nullptr;
            return;
        }
    }
}

void HostProgramReport::reannounce (juce::AudioProcessor& processor) noexcept
{
    blocksDue.store (true, std::memory_order_relaxed);

    // Read before the mask: programApplied sets the bits first, so seeing the flag means they are
    // in.
    if (applied.exchange (false))
        blockRan = true;

    const auto pending = marked.exchange (0);

    if (pending == 0 || numListeners == 0)
        return;

    const auto& parameters = processor.getParameters();

    forEachIn (pending, parameters.size(), [&] (int index)
    {
        const float value = parameters.getUnchecked (index)->getValue();

        for (int i = 0; i < numListeners; ++i)
            listeners[(size_t) i]->audioProcessorParameterChanged (&processor, index, value);
    });
}
