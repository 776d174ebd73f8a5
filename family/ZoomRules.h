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

/** Shrinks a zoom in steps (1, 0.9, 0.85, 0.75, 0.6) until a design of the given
    size fits the display's user area less 80 pixels of height for the window frame
    and task bar. */
double fitZoomToDisplay (double zoom, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept;

/** The zoom as stored: rounded to two decimals. */
double roundZoom (double scale) noexcept;

struct SizeMenuItem
{
    int percent = 100;
    bool ticked = false;
};

/** The size menu's choices within the editor's limits, the current scale ticked. */
std::vector<SizeMenuItem> makeSizeMenuItems (double currentScale, double minScale, double maxScale);
} // namespace qev::detail
