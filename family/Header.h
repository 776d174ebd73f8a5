#pragma once

#include "family/PresetPill.h"
#include "family/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qev::family
{
/*  The round "i" at the header's right edge, which opens the product's About card.
    Message thread only.
*/
class InfoButton : public juce::Button
{
public:
    explicit InfoButton (const Theme& theme);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const Theme* theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoButton)
};

/*  The strip across the top of a family editor: the maker's wordmark, a thin rule,
    the product title with its tagline, the preset pill in the middle and the "i"
    button at the right. It paints no background. The theme must outlive it.
    Message thread only.
*/
class Header : public juce::Component
{
public:
    Header (const Theme& theme, juce::String title, juce::String tagline, PresetPillCallbacks callbacks);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Called by the "i" button; set by the product. */
    std::function<void()> onAbout;

    // The product places its own widgets against these and replaces the pill's help.
    PresetPill& getPresetPill() noexcept { return pill; }
    PresetPill& getPill() noexcept { return pill; }
    InfoButton& getInfoButton() noexcept { return infoButton; }

    static constexpr float wordmarkWidth = 115.92296f;

    /** Where the title column starts for a header of this width. */
    static float titleColumnX (float width) noexcept;

private:
    const Theme* theme;
    juce::String title, tagline;
    PresetPill pill;
    InfoButton infoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
} // namespace qev::family
