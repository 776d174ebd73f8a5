#include "core/PlovisProcessor.h"
#include "core/UntrustedXml.h"

#include <cmath>
#include <cstring>
#include <utility>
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
    // The host handing back a program report that a restored state has since replaced is not
    // a new choice: the state stays, and the host hears again which program that is, once it
    // has finished setting its program parameter (the report timer picks the flag up).
    if (std::exchange (overtakenHostProgram, -1) == factoryBank.clampProgram (index))
    {
        programChanged = true;
        return;
    }

    loadProgram (index, true);
}

void PlovisProcessor::chooseProgram (int index)
{
    loadProgram (index, false);
}

void PlovisProcessor::loadProgram (int index, bool fromHost)
{
    loadingState = true;

    if (fromHost)
        factoryBank.selectForHost (index, [this] (int parameterIndex) { hostProgramReport.markChanged (parameterIndex); });
    else
        factoryBank.select (index);

    apvts.state.setProperty ("userPreset", "", nullptr);

    if (! getKeepText())
    {
        const int program = factoryBank.clampProgram (index);
        setText (program > 0 ? factoryTexts[program - 1] : juce::String (defaultText));
    }

    stateChanged = true;

    // Said at once, while the host is still setting its program parameter: the VST3 wrapper then
    // asks the host to read every parameter again, so that it shows the program's values.
    if (fromHost)
    {
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
        hostProgramReport.programReported (factoryBank.clampProgram (index));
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

    // A host program reported just before is still on its way to the host (the wrapper sends it
    // with the next block), and the host will hand it back.
    if (const int unsent = hostProgramReport.takeUnsentProgram(); unsent >= 0 && unsent != factoryBank.getCurrentIndex())
        overtakenHostProgram = unsent;

    stateChanged = true;
}
