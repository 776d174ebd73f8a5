#include "family/ZoomRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace qev::detail
{
namespace
{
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

ScopedMainDisplayArea::ScopedMainDisplayArea (std::optional<juce::Rectangle<int>> area)
    : previous (displayOverride())
{
    displayOverride() = area;
}

ScopedMainDisplayArea::~ScopedMainDisplayArea()
{
    displayOverride() = previous;
}

double clampScale (double scale, double minScale, double maxScale) noexcept
{
    return scale < minScale ? minScale : std::min (scale, maxScale);
}

double fitZoomToDisplay (double zoom, int baseWidth, int baseHeight, juce::Rectangle<int> userArea) noexcept
{
    const auto availableWidth = (double) userArea.getWidth();
    const auto availableHeight = (double) std::max (userArea.getHeight() - 80, 0);

    for (auto step : { 1.0, 0.9, 0.85, 0.75, 0.6 })
        if (baseWidth * zoom > 0.95 * availableWidth || baseHeight * zoom > availableHeight)
            zoom = std::min (step, zoom);

    return zoom;
}

double roundZoom (double scale) noexcept
{
    return (double) juce::roundToInt (scale * 100.0) / 100.0;
}

std::vector<SizeMenuItem> makeSizeMenuItems (double currentScale, double minScale, double maxScale)
{
    std::vector<SizeMenuItem> items;

    for (auto percent : { 60, 75, 85, 100, 115, 125, 150, 175, 200 })
    {
        const auto scale = percent / 100.0;

        if (scale < minScale - 0.000001 || scale > maxScale + 0.000001)
            continue;

        items.push_back ({ percent, std::abs (currentScale - scale) < 0.005 });
    }

    return items;
}
} // namespace qev::detail
