#pragma once

#include "family/InfoSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace qev
{
/*  The family's hover help: a one-line strip that, about fifteen times a second, shows
    the help name and description of the control under the pointer, and a "?" button
    that switches hover help on or off in every family plug-in at once. Components
    explain themselves by carrying the two help properties set with setHelpText.
    Message thread only.
*/
class InfoStrip : public juce::Component,
                  public juce::Timer,
                  public juce::ChangeListener
{
public:
    /*  The "?" at the strip's left end. Its toggle state mirrors the shared switch and
        is only ever set without notification; a click asks the switch to flip.
    */
    class HelpButton : public juce::Button
    {
    public:
        HelpButton();

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    /** Explains the descendants of root (the editor's content panel), which must
        outlive the strip. */
    explicit InfoStrip (juce::Component& root);
    ~InfoStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Gives a component its help; the description may be empty. */
    static void setHelpText (juce::Component& component, const juce::String& name, const juce::String& description);

    /** The component that explains a point in root coordinates: the deepest one there or
        the nearest of its ancestors carrying help, never the root itself. */
    static juce::Component* findHelpComponentAt (juce::Component& root, juce::Point<int> point);

    /** The deepest visible descendant under a point; components that ignore clicks are
        found by their bounds, and children's transforms are not applied. */
    static juce::Component* findDeepestComponentAt (juce::Component& component, juce::Point<int> point);

    static juce::TextLayout buildHelpLayout (const juce::String& name, const juce::String& description, float maxWidth,
                                             float nameHeight, float descriptionHeight,
                                             juce::Colour nameColour, juce::Colour descriptionColour);

    /** Where the pointer is over the root, in root coordinates, or nothing when it is over
        another window, a menu or outside the root. Looks at the desktop by default; a
        window-less root in a test is never under the desktop's pointer, so tests set this. */
    std::function<std::optional<juce::Point<int>>()> locatePointer;

    static std::optional<juce::Point<int>> locateDesktopPointer (juce::Component& root);

    juce::Colour accent { 0xff9b7fe8 };  // help names
    juce::Colour text   { 0xff85878f };  // descriptions and the hint
    juce::Colour rule   { 0xff2f3137 };  // the line along the top
    juce::Colour glyph  { 0xffe8e8ec };  // the "?" while help is off

    static constexpr const char* hintText = "Point at any control to see what it does. Double-click a knob to reset it.";

    const juce::String& getHelpName() const noexcept { return helpName; }
    const juce::String& getHelpDescription() const noexcept { return helpDescription; }
    bool isShowingHelp() const noexcept { return showingHelp; }
    HelpButton& getHelpButton() noexcept { return helpButton; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

private:
    void paintHelp (juce::Graphics& g) const;
    void paintHint (juce::Graphics& g) const;

    juce::Component& root;
    std::shared_ptr<detail::InfoSettings> settings;
    HelpButton helpButton;
    juce::Rectangle<int> textArea;
    juce::String helpName, helpDescription;
    bool showingHelp = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoStrip)
};
} // namespace qev
