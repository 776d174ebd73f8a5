#include "family/ZoomRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace qev::detail
{
namespace
{
// The outer optional says whether an override is active, the inner one what it reports: a set
// outer with an empty inner stands for having no display.
std::optional<std::optional<juce::Rectangle<int>>>& displayOverride()
{
    static std::optional<std::optional<juce::Rectangle<int>>> area;
    return area;
}
} // namespace

std::optional<juce::Rectangle<int>> getMainDisplayArea()
{
    if (displayOverride().has_value())
        return *displayOverride();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;

    return std::nullopt;
}

std::optional<juce::Rectangle<int>> getDisplayAreaFor (juce::Rectangle<int> screenBounds)
{
    if (displayOverride().has_value())
        return *displayOverride();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds))
        return display->userArea;

    return std::nullopt;
}

ScopedMainDisplayArea::ScopedMainDisplayArea (std::optional<juce::Rectangle<int>> area)
    : previous (displayOverride())
{
    displayOverride() = area;
}

ScopedMainDisplayArea::~ScopedMainDisplayArea()
{
    // Putting back the saved value instead of clearing it lets scopes nest, provided they end in
    // reverse order of creation.
    displayOverride() = previous;
}

double clampScale (double scale, double minScale, double maxScale) noexcept
{
    return scale < minScale ? minScale : std::min (scale, maxScale);
}

namespace
{
// The size menu's percentages, smallest first.
constexpr int sizePercents[] { 60, 75, 85, 100, 115, 125, 150, 175, 200 };

// The scales a window that does not fit shrinks to, largest first: the menu's sizes
// and 0.9, which the first opening has always offered.
constexpr double shrinkSteps[] { 2.0, 1.75, 1.5, 1.25, 1.15, 1.0, 0.9, 0.85, 0.75, 0.6 };

/** The width and height a window may take on a display, with room left for its frame and the task bar. */
juce::Point<double> roomOn (juce::Rectangle<int> userArea) noexcept
{
    return { 0.95 * userArea.getWidth(), (double) std::max (userArea.getHeight() - 80, 0) };
}
} // namespace

bool fitsDisplay (double scale, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept
{
    const auto room = roomOn (userArea);
    return baseWidth * scale <= room.x && baseHeight * scale <= room.y;
}

double largestFittingScale (int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept
{
    const auto room = roomOn (userArea);
    return std::min (room.x / baseWidth, room.y / baseHeight);
}

double fitZoomToDisplay (double zoom, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept
{
    if (fitsDisplay (zoom, baseWidth, baseHeight, userArea))
        return zoom;

    for (auto step : shrinkSteps)
        if (step < zoom && fitsDisplay (step, baseWidth, baseHeight, userArea))
            return step;

    // Nothing fits, so settle for 0.6, or the zoom itself if that is smaller; like the steps
    // above, this never enlarges.
    return std::min (zoom, 0.6);
}

double roundZoom (double scale) noexcept
{
    return (double) juce::roundToInt (scale * 100.0) / 100.0;
}

std::vector<SizeMenuItem> makeSizeMenuItems (double currentScale, double minScale, double maxScale,
                                             int baseWidth, int baseHeight,
                                             std::optional<juce::Rectangle<int>> userArea)
{
    std::vector<SizeMenuItem> items;

    for (auto percent : sizePercents)
    {
        const auto scale = percent / 100.0;

        // The tolerance keeps a size that equals a limit from being lost to floating-point
        // rounding.
        if (scale < minScale - 0.000001 || scale > maxScale + 0.000001)
            continue;

        // A size that would put the footer and the corner off the screen is not offered;
        // the smallest allowed stays, as the window cannot be any smaller.
        if (userArea.has_value() && ! items.empty() && ! fitsDisplay (scale, baseWidth, baseHeight, *userArea))
            break;

        // Ticked within half a percent: 1.153 ticks 115, while 1.12 ticks nothing.
        items.push_back ({ percent, std::abs (currentScale - scale) < 0.005 });
    }

    return items;
}
} // namespace qev::detail
