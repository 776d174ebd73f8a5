#pragma once

#include "family/HostKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qev
{
/*  A plug-in editor whose whole content is laid out at one design size and shown
    scaled to the window, between a minimum and a maximum scale at the design's
    aspect ratio. The chosen scale is remembered per window name in the family's
    Window settings; the first opening shrinks it to fit the main display, and the
    window's corner grows it no further than it fits its own display.
    Message thread only.
*/
class ScaledEditor : public juce::AudioProcessorEditor
{
public:
    /** The content must already have its design size; it is shown, not owned. */
    ScaledEditor (juce::AudioProcessor& audioProcessor, juce::Component& contentToShow,
                  const juce::String& windowNameForZoom,
                  double minimumScale, double maximumScale, double defaultScale);

    void setScale (double scale);

    /** The scale the window shows now (1 while the design has no width). */
    double getCurrentScale() const noexcept;

    /** Pops up the list of window sizes that fit the editor's display next to the
        target; a choice made after the editor has gone does nothing. */
    void showSizeMenu (juce::Component& target);

    /** The size menu as it would be shown now. */
    juce::PopupMenu makeSizeMenu();

    void resized() override;

    int getDesignWidth() const noexcept { return baseWidth; }
    int getDesignHeight() const noexcept { return baseHeight; }

private:
    /** The size limits at the design's aspect ratio, and no larger than the size menu's
        sizes may be on the display the window is on. */
    class DisplayConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit DisplayConstrainer (ScaledEditor& owner) : editor (owner) {}

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

    private:
        ScaledEditor& editor;
    };

    juce::Component& shownContent;  // not owned: the derived editor builds it first
    juce::String windowName;
    double minScale, maxScale;
    int baseWidth, baseHeight;
    bool constructing = false;
    DisplayConstrainer constrainer { *this };
    hostwindows::KeepClickable keepClickable { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};
} // namespace qev
