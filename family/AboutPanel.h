#pragma once

#include "family/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qev::family
{
/** Escape with none of Shift, Ctrl (Command) and Alt: the key that closes a card. */
bool isPlainEscape (const juce::KeyPress& key);

/** What the About card shows, filled by the product. Empty texts are left out. */
struct AboutInfo
{
    juce::String productName;
    juce::String tagline;
    juce::String version;
    juce::String description;
    juce::String smallPrint;
    juce::String reviewUrl;   // empty: no review link
};

/*  The family's About card: covers the editor content, dims it and shows the
    product's name, version and credits in a centred card, with a link to the review
    page. A click outside the card or Escape asks the owner to close it through
    onClose. The theme must outlive it. Message thread only.
*/
class AboutPanel : public juce::Component
{
public:
    AboutPanel (const Theme& theme, AboutInfo info);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Set by the owner; called to close the panel. */
    std::function<void()> onClose;

    /** Opens the review page; the default browser unless replaced (tests never start one). */
    std::function<void (const juce::URL&)> openLink = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };

    juce::Rectangle<float> getCardBounds() const;
    int getDescriptionHeight() const;
    juce::Rectangle<float> getReviewLinkBounds() const;

    /** The small print's box, between the version line and the maker line. */
    juce::Rectangle<float> getSmallPrintBounds() const;

    bool isLinkHovered() const noexcept { return linkHovered; }
    const AboutInfo& getInfo() const noexcept { return info; }

    static constexpr float cardWidth = 520.0f;
    static constexpr const char* linkText = "Finding it useful? Leave a review";
    static constexpr const char* makerText = "Made by Orvalle";

private:
    bool isOnLink (juce::Point<float> p) const;

    bool linkHovered = false;
    const Theme* theme;
    AboutInfo info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
} // namespace qev::family
