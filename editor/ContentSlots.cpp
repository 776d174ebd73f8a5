/*
 * Connects the panel's slots to their parameters and measures choice rows. A slot looks its
 * parameter up once, at construction, and keeps the raw pointer, so the value tree's parameters
 * must outlive it.
 */
#include "editor/ContentSlots.h"

#include "family/InfoStrip.h"

namespace PlovisUI
{
void setHelp (juce::Component& component, const juce::String& name, const juce::String& description)
{
    qev::InfoStrip::setHelpText (component, name, description);
}

//==============================================================================
ParameterSlot::ParameterSlot (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& title)
    : juce::Component (title), parameter (state.getParameter (id)), parameterId (id)
{
}

// The cast gives null for a null parameter too, so a row with an unknown id counts as having no
// choices.
bool RowSlot::isChoice() const noexcept
{
    return dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr;
}

int RowSlot::measureValueWidth (const juce::Font& font) const
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);

    if (choice == nullptr)
        return 0;

    float widest = 0.0f;
    for (auto& text : choice->choices)
        widest = std::max (widest, font.getStringWidthFloat (text));

    // Rounded up so that the widest text still fits: 41.2 becomes 42.
    return (int) std::ceil (widest);
}

KnobSlot::KnobSlot (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& title,
                    juce::Colour accent, bool isAccented)
    : ParameterSlot (state, id, title), accentColour (accent), accented (isAccented)
{
}
} // namespace PlovisUI
