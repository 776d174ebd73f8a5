#include "family/ScaledEditor.h"

#include "family/WindowSettings.h"
#include "family/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace qev
{
ScaledEditor::ScaledEditor (juce::AudioProcessor& audioProcessor, juce::Component& contentToShow,
                            const juce::String& windowNameForZoom,
                            double minimumScale, double maximumScale, double defaultScale)
    : juce::AudioProcessorEditor (audioProcessor),
      shownContent (contentToShow),
      windowName (windowNameForZoom),
      minScale (minimumScale),
      maxScale (maximumScale),
      baseWidth (contentToShow.getWidth()),
      baseHeight (contentToShow.getHeight())
{
    addAndMakeVisible (shownContent);

    constrainer.setFixedAspectRatio (baseWidth > 0 && baseHeight > 0 ? (double) baseWidth / baseHeight : 0.0);
    constrainer.setSizeLimits (juce::roundToInt (baseWidth * minScale), juce::roundToInt (baseHeight * minScale),
                               juce::roundToInt (baseWidth * maxScale), juce::roundToInt (baseHeight * maxScale));
    setConstrainer (&constrainer);
    setResizable (true, true);

    auto zoom = getStoredZoom (windowName, defaultScale);

    // Shrinking to fit the display is not the user's choice, so that first resize
    // stores nothing. Without a known display the zoom is applied, and stored, as read.
    if (auto displayArea = detail::getMainDisplayArea())
    {
        zoom = detail::fitZoomToDisplay (zoom, baseWidth, baseHeight, *displayArea);
        constructing = true;
    }

    setScale (std::max (zoom, minScale));
    constructing = false;
}

void ScaledEditor::DisplayConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                                    bool isStretchingBottom, bool isStretchingRight)
{
    const auto maxWidth = getMaximumWidth(), maxHeight = getMaximumHeight();
    const auto baseWidth = editor.baseWidth, baseHeight = editor.baseHeight;

    // A window already larger than fits (brought over from a bigger display) may not grow,
    // but can still be made smaller.
    if (baseWidth > 0 && baseHeight > 0)
        if (const auto area = detail::getDisplayAreaFor (editor.getScreenBounds()))
        {
            const auto s = detail::largestFittingScale (baseWidth, baseHeight, *area);
            const auto fitWidth = (int) std::floor (baseWidth * s), fitHeight = (int) std::floor (baseHeight * s);
            setMaximumWidth (juce::jlimit (getMinimumWidth(), maxWidth, std::max (fitWidth, previousBounds.getWidth())));
            setMaximumHeight (juce::jlimit (getMinimumHeight(), maxHeight, std::max (fitHeight, previousBounds.getHeight())));
        }

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
    setMaximumWidth (maxWidth);
    setMaximumHeight (maxHeight);
}

void ScaledEditor::setScale (double scale)
{
    const auto s = detail::clampScale (scale, minScale, maxScale);
    setSize (juce::roundToInt (baseWidth * s), juce::roundToInt (baseHeight * s));
}

double ScaledEditor::getCurrentScale() const noexcept
{
    return baseWidth > 0 ? (double) getWidth() / baseWidth : 1.0;
}

void ScaledEditor::resized()
{
    // A collapsed window or a design without width has no usable scale: keep the
    // content as it was and remember nothing.
    if (getWidth() <= 0 || baseWidth <= 0)
    {
        constructing = false;
        return;
    }

    const auto s = (double) getWidth() / baseWidth;

    // The content always lays itself out at its design size; only its transform
    // follows the window.
    shownContent.setTransform (juce::AffineTransform::scale ((float) s));
    shownContent.setBounds (0, 0, baseWidth, baseHeight);

    if (! constructing)
        storeZoom (windowName, detail::roundZoom (s));

    constructing = false;
}

juce::PopupMenu ScaledEditor::makeSizeMenu()
{
    juce::PopupMenu menu;
    juce::Component::SafePointer<ScaledEditor> editor (this);

    const auto displayArea = detail::getDisplayAreaFor (getScreenBounds());

    for (auto item : detail::makeSizeMenuItems (getCurrentScale(), minScale, maxScale, baseWidth, baseHeight, displayArea))
    {
        const auto scale = item.percent / 100.0;
        menu.addItem (juce::String (item.percent) + "%", true, item.ticked, [editor, scale]
        {
            if (editor != nullptr)
                editor->setScale (scale);
        });
    }

    return menu;
}

void ScaledEditor::showSizeMenu (juce::Component& target)
{
    makeSizeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));
}
} // namespace qev
