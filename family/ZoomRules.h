#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace qev::detail
{
/*  The rules by which a scalable editor picks and offers its scale, kept apart from
    the window so that they can be checked for any screen.
*/

/** The user area of the main display, or none when no display is known. */
std::optional<juce::Rectangle<int>> getMainDisplayArea();

/** The user area of the display that shows most of the screen rectangle (the nearest
    one when none does), or none when no display is known. Reports what a
    ScopedMainDisplayArea sets while one lives. */
std::optional<juce::Rectangle<int>> getDisplayAreaFor (juce::Rectangle<int> screenBounds);

/** Makes getMainDisplayArea report a given screen (or none) while it lives. */
class ScopedMainDisplayArea
{
public:
    explicit ScopedMainDisplayArea (std::optional<juce::Rectangle<int>> area);
    ~ScopedMainDisplayArea();

private:
    std::optional<std::optional<juce::Rectangle<int>>> previous;
};

/** Limits a scale to [minScale, maxScale]. */
double clampScale (double scale, double minScale, double maxScale) noexcept;

/** Whether a design of the given size, at a scale, fits a display's user area with
    room for the window's frame: at most 95 % of its width, and its height less 80
    pixels for the title bar and the task bar. */
bool fitsDisplay (double scale, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept;

/** The largest scale at which a design (of a positive size) fits a display as
    fitsDisplay counts it. */
double largestFittingScale (int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept;

/** A zoom that fits the display: the zoom itself when it does, otherwise the largest
    smaller size of the size menu, or 0.9, that fits, and 0.6 (or the zoom, when
    smaller) when none does. */
double fitZoomToDisplay (double zoom, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept;

/** The zoom as stored: rounded to two decimals. */
double roundZoom (double scale) noexcept;

struct SizeMenuItem
{
    int percent = 100;
    bool ticked = false;
};

/** The size menu's choices within the editor's limits, the current scale ticked. With
    a display known, only the sizes that fit it, though always the smallest allowed. */
std::vector<SizeMenuItem> makeSizeMenuItems (double currentScale, double minScale, double maxScale,
                                             int baseWidth, int baseHeight,
                                             std::optional<juce::Rectangle<int>> userArea);
} // namespace qev::detail
