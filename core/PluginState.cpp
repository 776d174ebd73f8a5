#include "core/PlovisProcessor.h"
#include "core/HostProgramSync.h"
#include "core/UntrustedXml.h"

#include <cmath>
#include <cstring>
#include <string_view>

// The processor's programs and its saved state: the host's program interface over the factory
// bank, and the tagged blob the host keeps with its project. Message thread.

namespace
{
    constexpr const char* stateTag = "PLOVIS-STATE";
    constexpr int stateVersion = 1;

    /** The bytes of a zero-terminated string (or of the rest), after which the stream stands. */
    std::string_view readZeroTerminated (juce::MemoryInputStream& in)
    {
        const auto* start = static_cast<const char*> (in.getData()) + in.getPosition();
        const auto remaining = (size_t) in.getNumBytesRemaining();
        const auto* terminator = static_cast<const char*> (std::memchr (start, 0, remaining));
        const auto length = terminator != nullptr ? (size_t) (terminator - start) : remaining;

        in.skipNextBytes ((juce::int64) length + (terminator != nullptr ? 1 : 0));
        return { start, length };
    }
} // namespace

void PlovisProcessor::keepOnlyFiniteParameterValues (juce::ValueTree& tree) const
{
    // A stored "nan" or "inf" would pass straight into a parameter: such a value keeps the current one.
    for (auto child : tree)
    {
        if (! child.hasProperty ("value"))
            continue;

        const double value = child.getProperty ("value");

        if (std::isfinite (value))
            continue;

        if (auto* parameter = apvts.getParameter (child.getProperty ("id").toString()))
            child.setProperty ("value", parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        else
            child.removeProperty ("value", nullptr);
    }
}

int PlovisProcessor::getNumPrograms() { return factoryBank.getNumPrograms(); }
int PlovisProcessor::getCurrentProgram() { return factoryBank.getCurrentIndex(); }
const juce::String PlovisProcessor::getProgramName (int index) { return factoryBank.getName (index); }
void PlovisProcessor::changeProgramName (int, const juce::String&) {}

void PlovisProcessor::setCurrentProgram (int index)
{
    loadProgram (index, true);
}

void PlovisProcessor::chooseProgram (int index)
{
    loadProgram (index, false);
}

void PlovisProcessor::loadProgram (int index, bool fromHost)
{
    loadingState = true;

    uint64_t changed = 0;

    if (fromHost)
    {
        factoryBank.selectForHost (index, [&changed] (int parameterIndex) { changed |= HostProgramReport::bitOf (parameterIndex); });
    }
    else
    {
        factoryBank.select (index);
    }

    apvts.state.setProperty ("userPreset", "", nullptr);

    if (! getKeepText())
    {
        const int program = factoryBank.clampProgram (index);
        setText (program > 0 ? factoryTexts[program - 1] : juce::String (defaultText));
    }

    stateChanged = true;

    // The host hears of the program's values through hostProgramReport, after the next block.
    // Whatever it reads from the VST3 edit controller meanwhile is the program's already.
    if (fromHost)
    {
        withVst3Controller ([this, changed] (void* controller) { HostProgramSync::giveControllerValues (controller, *this, changed); });
        hostProgramReport.programApplied (changed);
    }
}

void PlovisProcessor::withVst3Controller (const std::function<void (void*)>& use)
{
    if (HostProgramSync::retainController == nullptr)
        return;

    // Retained under the lock that removeListener takes, so that the controller outlives its
    // use, which runs without the lock: the host may call back into us.
    void* controller = nullptr;
    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        for (auto* listener : hostProgramReport.copyListeners())
            if (listener != nullptr && (controller = HostProgramSync::retainController (*listener)) != nullptr)
                break;
    }

    if (controller != nullptr)
    {
        use (controller);
        HostProgramSync::releaseController (controller);
    }
}

void PlovisProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The stream trims the block to what it wrote when it goes out of scope.
    juce::MemoryOutputStream out (destData, false);
    out.writeString (stateTag);
    out.writeInt (stateVersion);

    if (const auto xml = apvts.copyState().createXml())
        out.writeString (xml->toString());
    else
        out.writeByte (0);
}

void PlovisProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A host's null pointer or negative size would otherwise be read as a huge block.
    if (data == nullptr || sizeInBytes <= 0)
        return;

    juce::MemoryInputStream in (data, (size_t) sizeInBytes, false);

    if (readZeroTerminated (in) != stateTag)
        return;

    in.readInt(); // the version: every version with a valid tree is applied

    const auto text = readZeroTerminated (in);
    const auto xml = Plovis::parseUntrustedXml (text.data(), text.size());
    const auto stateType = apvts.state.getType();

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    // A root written in another letter case is kept under our own type, so that later saves
    // and user presets still write "PLOVIS".
    if (tree.getType() != stateType)
    {
        juce::ValueTree renamed (stateType);
        renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = renamed;
    }

    keepOnlyFiniteParameterValues (tree);

    loadingState = true;
    apvts.replaceState (tree);
    ++stateGeneration;
    applyTextToEngine (getText());
    stateChanged = true;
}
