#pragma once

#include "editor/EditorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PlovisProcessor;

/*  Everything the editor shows, laid out and drawn at the design size of 1280 x 816;
    the editor window scales it. It holds the theme the family header and footer draw
    with. Message thread.
*/
class PlovisContent : public juce::Component
{
public:
    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 816;

    explicit PlovisContent (PlovisProcessor& processor);
    ~PlovisContent() override;

    void paint (juce::Graphics& g) override;

    /** Opens the window-size menu next to the component given (the size button). */
    std::function<void (juce::Component&)> onSizeMenu;

    /** The window's scale in percent, as the footer's size button shows it. */
    void setSizePercent (int percent);
    int getSizePercent() const noexcept { return sizePercent; }

    const qev::family::Theme& getTheme() const noexcept { return theme; }

    // Where the header's pieces and the size button sit, in design coordinates.
    static juce::Rectangle<float> getWordmarkArea() noexcept { return { 16.0f, 16.0f, 115.92296f, 26.0f }; }
    static juce::Rectangle<float> getTitleArea() noexcept { return { 16.0f + 145.92296f, 13.0f, 240.0f, 20.0f }; }
    static juce::Rectangle<int> getSizeButtonArea() noexcept { return { 16 + 1164, 782 + 2, 84, 24 }; }

private:
    void paintHeading (juce::Graphics& g) const;
    void paintSizeButton (juce::Graphics& g) const;

    PlovisProcessor& processor;
    qev::family::Theme theme = PlovisUI::makeEditorTheme();
    int sizePercent = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovisContent)
};
