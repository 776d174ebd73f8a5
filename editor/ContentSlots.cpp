#include "editor/ContentSlots.h"

#include "family/FamilyFonts.h"
#include "family/Wordmark.h"

namespace PlovisUI
{
void setHelp (juce::Component& component, const juce::String& name, const juce::String& description)
{
    component.getProperties().set ("qevHelpName", name);
    component.getProperties().set ("qevHelpDescription", description);
}

//==============================================================================
HeaderSlot::HeaderSlot (const qev::family::Theme& t, juce::String titleText, juce::String taglineText)
    : theme (t), title (std::move (titleText)), tagline (std::move (taglineText))
{
    addAndMakeVisible (pill);
    addAndMakeVisible (infoButton);
}

void HeaderSlot::resized()
{
    const auto w = getWidth(), h = getHeight();
    pill.setBounds ((w - 400) / 2, (h - 34) / 2, 400, 34);
    infoButton.setBounds (w - 30, (h - 30) / 2, 30, 30);
}

void HeaderSlot::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> wordmark { 0.0f, 16.0f, 115.92296f, 26.0f };
    qev::family::drawWordmark (g, wordmark, theme.text);

    g.setColour (theme.rule.brighter (0.3f));
    g.fillRect (wordmark.getRight() + 14.0f, wordmark.getY(), 1.0f, wordmark.getHeight());

    const juce::Rectangle<float> titleArea { 145.92296f, 13.0f, 240.0f, 20.0f };
    g.setColour (theme.text);
    g.setFont (qev::getTitleFont (17.0f).withExtraKerningFactor (0.18f));
    g.drawText (title, titleArea, juce::Justification::centredLeft, false);

    g.setColour (theme.accent);
    g.setFont (qev::getFamilyFont (8.5f, 2).withExtraKerningFactor (0.22f));
    g.drawText (tagline.toUpperCase(), titleArea.withY (titleArea.getY() + 20.0f).withHeight (12.0f),
                juce::Justification::centredLeft, false);
}

//==============================================================================
FooterSlot::FooterSlot (const qev::family::Theme& t) : theme (t)
{
    addAndMakeVisible (sizeButton);
    sizeButton.setInterceptsMouseClicks (false, false);
}

void FooterSlot::setSizePercent (int percent)
{
    if (percent == sizePercent)
        return;

    sizePercent = percent;
    repaint (getSizeButtonBounds());
}

void FooterSlot::mouseDown (const juce::MouseEvent& e)
{
    sizeButton.setBounds (getSizeButtonBounds());

    if (getSizeButtonBounds().contains (e.getPosition()) && onSizeClicked != nullptr)
        onSizeClicked (sizeButton);
}

void FooterSlot::paint (juce::Graphics& g)
{
    const auto area = getSizeButtonBounds().toFloat();
    const auto labelWidth = 32.0f;

    g.setColour (theme.text.withAlpha ((juce::uint8) 191));
    g.setFont (qev::getLabelFont (10.0f).withExtraKerningFactor (0.16f));
    g.drawText ("SIZE", area.withTrimmedLeft (10.0f).withWidth (labelWidth), juce::Justification::centredLeft, false);

    g.setColour (theme.dimText);
    g.setFont (qev::getMonoFont (10.0f, false));
    g.drawText (juce::String (sizePercent) + "%", area.withTrimmedLeft (10.0f + labelWidth),
                juce::Justification::centredLeft, false);
}

//==============================================================================
ParameterSlot::ParameterSlot (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& title)
    : juce::Component (title), parameter (state.getParameter (id)), parameterId (id)
{
}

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

    return (int) std::ceil (widest);
}

KnobSlot::KnobSlot (juce::AudioProcessorValueTreeState& state, const juce::String& id, const juce::String& title,
                    juce::Colour accent, bool isAccented)
    : ParameterSlot (state, id, title), accentColour (accent), accented (isAccented)
{
}
} // namespace PlovisUI
