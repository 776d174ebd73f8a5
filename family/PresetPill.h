#pragma once

#include "family/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace qev::family
{
/*  Everything the preset pill knows about presets, handed over by the product. Any of
    them may be empty: the pill then shows nothing (or "INIT") and ignores presses.
*/
struct PresetPillCallbacks
{
    std::function<juce::String()> category;
    std::function<juce::String()> name;
    std::function<bool()> isChanged;
    std::function<void (int)> step;                  // -1 or +1
    std::function<void (juce::Component&)> showMenu; // placed at the pill given
};

/** Strokes a small open chevron centred on (x, y): -1 points left, +1 right, 0 down. */
void drawChevron (juce::Graphics& g, float x, float y, int direction, juce::Colour colour);

/*  The pill in the middle of the header: category and name of the current preset
    (with " *" once changed), arrows at both ends that step through the presets and a
    middle that opens the list. It polls its callbacks every 200 ms and after every
    press. Message thread only.
*/
class PresetPill : public juce::Component,
                   public juce::Timer
{
public:
    enum class Zone { none, left, middle, right };

    PresetPill (const Theme& theme, PresetPillCallbacks callbacks);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** The zone an x position in the pill falls into; the arrows light up exactly
        where a press steps. */
    static Zone zoneAt (float x, float width) noexcept;

    /** The zone under the pointer, none while it is elsewhere. */
    Zone getHoverZone() const noexcept;

    const juce::String& getShownName() const noexcept { return shownName; }
    const juce::String& getShownCategory() const noexcept { return shownCategory; }

    /** The category as painted: upper case, "INIT" when there is none. */
    juce::String getCategoryLabel() const;

private:
    void trackPointer (const juce::MouseEvent& e);

    const Theme* theme;
    PresetPillCallbacks callbacks;
    juce::String shownName, shownCategory;
    std::optional<float> pointerX;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPill)
};
} // namespace qev::family
