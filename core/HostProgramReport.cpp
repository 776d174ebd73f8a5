#include "core/HostProgramReport.h"

void HostProgramReport::listenerAdded (juce::AudioProcessorListener* listener) noexcept
{
    if (listener == nullptr || numListeners >= maxListeners)
        return;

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
            listeners[(size_t) i] = listeners[(size_t) --numListeners];
            listeners[(size_t) numListeners] = nullptr;
            return;
        }
    }
}

void HostProgramReport::markChanged (int parameterIndex) noexcept
{
    if (parameterIndex >= 0 && parameterIndex < maxParameters)
        marked.fetch_or ((uint64_t) 1 << parameterIndex);
}

void HostProgramReport::reannounce (juce::AudioProcessor& processor) noexcept
{
    if (applied.exchange (false))
        blockRan = true;

    auto pending = marked.exchange (0);

    if (pending == 0 || numListeners == 0)
        return;

    const auto& parameters = processor.getParameters();

    for (int index = 0; pending != 0 && index < parameters.size(); ++index, pending >>= 1)
    {
        if ((pending & 1) == 0)
            continue;

        const float value = parameters.getUnchecked (index)->getValue();

        for (int i = 0; i < numListeners; ++i)
            listeners[(size_t) i]->audioProcessorParameterChanged (&processor, index, value);
    }
}
