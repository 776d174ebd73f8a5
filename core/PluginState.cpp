#include "core/PlovisProcessor.h"

// The processor's programs and its saved state: the host's program interface over the factory
// bank, and the tagged blob the host keeps with its project. Message thread.

namespace
{
    constexpr const char* stateTag = "PLOVIS-STATE";
    constexpr int stateVersion = 1;
} // namespace

int PlovisProcessor::getNumPrograms() { return factoryBank.getNumPrograms(); }
int PlovisProcessor::getCurrentProgram() { return factoryBank.getCurrentIndex(); }
const juce::String PlovisProcessor::getProgramName (int index) { return factoryBank.getName (index); }
void PlovisProcessor::changeProgramName (int, const juce::String&) {}

void PlovisProcessor::setCurrentProgram (int index)
{
    loadingState = true;

    factoryBank.select (index);
    apvts.state.setProperty ("userPreset", "", nullptr);

    if (! getKeepText())
    {
        const int program = factoryBank.clampProgram (index);
        setText (program > 0 ? factoryTexts[program - 1] : juce::String (defaultText));
    }

    stateChanged = true;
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

    if (in.readString() != stateTag)
        return;

    in.readInt(); // the version: every version with a valid tree is applied

    const auto xml = juce::parseXML (in.readString());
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

    loadingState = true;
    apvts.replaceState (tree);
    ++stateGeneration;
    applyTextToEngine (getText());
    stateChanged = true;
}
