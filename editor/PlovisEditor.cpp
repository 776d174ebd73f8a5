#include "editor/PlovisEditor.h"

#include "core/PlovisProcessor.h"
#include "family/ZoomRules.h"

#include <cmath>

PlovisEditor::PlovisEditor (PlovisProcessor& p)
    : PlovisContentHolder (p),
      qev::ScaledEditor (p, content, windowName, minimumScale, maximumScale, defaultEditorScale())
{
    juce::Desktop::getInstance().addFocusChangeListener (&keysToHost);

    content.onSizeMenu = [this] (juce::Component& target) { showSizeMenu (target); };

    // The base's first resize ran before this class existed, so the size button has
    // not heard of it yet.
    showSizePercent();
}

PlovisEditor::~PlovisEditor() = default;

void PlovisEditor::resized()
{
    qev::ScaledEditor::resized();
    showSizePercent();
}

void PlovisEditor::showSizePercent()
{
    content.setSizePercent (juce::roundToInt (getWidth() / (double) PlovisContent::designWidth * 100.0));
}

double PlovisEditor::defaultEditorScale()
{
    return defaultEditorScaleFor (qev::detail::getMainDisplayArea());
}

double PlovisEditor::defaultEditorScaleFor (std::optional<juce::Rectangle<int>> displayUserArea)
{
    if (! displayUserArea.has_value())
        return 1.0;

    auto s = std::min ((displayUserArea->getWidth() - 80) / (double) PlovisContent::designWidth,
                       (displayUserArea->getHeight() - 110) / (double) PlovisContent::designHeight);

    // Multiples of 0.05, rounded down unless just short of the next one.
    s = std::floor (s * 20.0 + 0.25) / 20.0;

    return s < minimumScale ? minimumScale : std::min (s, 1.25);
}
