#pragma once

#include "family/InfoStrip.h"
#include "family/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qev::family
{
/*  The strip across the bottom of a family editor: the help strip takes the width and
    a small "SIZE" button at the right shows the window's size in percent and asks the
    editor for its size menu. It paints nothing itself. The theme and the root must
    outlive it. Message thread only.
*/
class Footer : public juce::Component
{
public:
    class SizeButton : public juce::Button
    {
    public:
        explicit SizeButton (const Theme& theme);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        /** The size the button shows, written by the editor after each resize. */
        void setPercent (int newPercent);
        int getPercent() const noexcept { return percent; }

    private:
        const Theme* theme;
        int percent = 100;
    };

    /** The help strip explains the children of root (the editor's content panel). */
    Footer (juce::Component& root, const Theme& theme);

    void resized() override;

    /** Called with the size button on every click; set by the editor. */
    std::function<void (juce::Component&)> onSizeClicked;

    InfoStrip& getInfoStrip() noexcept { return strip; }
    SizeButton& getSizeButton() noexcept { return sizeButton; }
    const SizeButton& getSizeButton() const noexcept { return sizeButton; }

private:
    const Theme* theme;
    InfoStrip strip;
    SizeButton sizeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Footer)
};
} // namespace qev::family
