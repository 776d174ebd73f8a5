/*
 * Shows help for whatever component lies under the mouse. Components carry their help as
 * properties; a timer finds the pointer, searches down from the root to the deepest component
 * there and climbs back up to the nearest one with help. The texts found are stored and painted
 * later, so no pointer to the component is kept between ticks. The on/off state lives in settings
 * shared by the strips, whose change messages update the button and the text.
 */
#include "family/InfoStrip.h"

#include "family/FamilyFonts.h"

namespace qev
{
namespace
{
const juce::Identifier helpNameProperty { "qevHelpName" };
const juce::Identifier helpDescriptionProperty { "qevHelpDescription" };

bool carriesHelp (const juce::Component& component)
{
    // The key counts, not its content: a component with an empty name still ends the upward
    // search, and paint() then shows the hint.
    return component.getProperties().contains (helpNameProperty);
}
} // namespace

//==============================================================================
InfoStrip::HelpButton::HelpButton() : juce::Button ("Info")
{
    setTitle ("Info");
}

void InfoStrip::HelpButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, juce::Colours::transparentBlack, highlighted, down);

    // These colours serve a button that has no InfoStrip above it. Otherwise the strip's colours
    // are fetched at each paint, so ones assigned after construction are picked up.
    juce::Colour accent { 0xff9b7fe8 }, glyph { 0xffe8e8ec };

    if (auto* strip = findParentComponentOfClass<InfoStrip>())
    {
        accent = strip->accent;
        glyph = strip->glyph;
    }

    // While help is on, hovering does not change the glyph's colour; while it is off, hovering
    // raises the opacity from 60 to 90 percent.
    if (getToggleState())
        g.setColour (accent.brighter (0.3f));
    else
        g.setColour (glyph.withAlpha ((juce::uint8) (highlighted ? 230 : 153)));

    g.setFont (getFamilyFont (13.0f, 2));
    g.drawText ("?", getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
InfoStrip::InfoStrip (juce::Component& rootToExplain)
    : root (rootToExplain),
      settings (detail::InfoSettings::getShared())
{
    locatePointer = [this] { return locateDesktopPointer (root); };

    // The click changes the shared setting, not the button. The button's lit state follows in
    // changeListenerCallback(), as it does when the change comes from elsewhere.
    helpButton.onClick = [this] { settings->toggle(); };
    helpButton.setToggleState (settings->isEnabled(), juce::dontSendNotification);
    setHelpText (helpButton, "Info",
                 "Shows what the control under the mouse does. Click to switch it off or on in every plugin that has it.");
    addAndMakeVisible (helpButton);

    settings->addChangeListener (this);

    // The strip takes no clicks itself; its button does.
    setInterceptsMouseClicks (false, true);
    // The pointer is polled about 15 times a second, so the explained components need no mouse
    // listeners.
    startTimer (66);
}

InfoStrip::~InfoStrip()
{
    stopTimer();
    // The settings object can outlive this strip when another strip holds it, and would then call
    // a deleted listener.
    settings->removeChangeListener (this);
}

void InfoStrip::setHelpText (juce::Component& component, const juce::String& name, const juce::String& description)
{
    auto& properties = component.getProperties();
    properties.set (helpNameProperty, name);
    // Texts can be replaced at any time; the next tick compares them with those on show and
    // repaints if they differ.
    properties.set (helpDescriptionProperty, description);
}

juce::Component* InfoStrip::findDeepestComponentAt (juce::Component& component, juce::Point<int> point)
{
    auto* current = &component;

    for (;;)
    {
        juce::Component* next = nullptr;

        // Children are stored back to front, so counting down finds the frontmost one first.
        for (int i = current->getNumChildComponents(); --i >= 0;)
        {
            auto* child = current->getChildComponent (i);
            const auto bounds = child->getBounds();

            if (! child->isVisible() || ! bounds.contains (point))
                continue;

            // A child that takes clicks must also pass its own hitTest, so a point in a part it
            // leaves open falls through to the sibling behind.
            bool clicksSelf = false, clicksChildren = false;
            child->getInterceptsMouseClicks (clicksSelf, clicksChildren);

            // Labels and read-outs that ignore clicks still explain what they sit in.
            if (! clicksSelf || child->hitTest (point.x - bounds.getX(), point.y - bounds.getY()))
            {
                next = child;
                break;
            }
        }

        if (next == nullptr)
            return current;

        // The point moves into the child's coordinates for the next level: (120, 40) in a child at
        // (100, 30) becomes (20, 10).
        point -= next->getPosition();
        current = next;
    }
}

juce::Component* InfoStrip::findHelpComponentAt (juce::Component& root, juce::Point<int> point)
{
    // The climb stops before the root, so help set on the root itself is not shown.
    for (auto* c = findDeepestComponentAt (root, point); c != nullptr && c != &root; c = c->getParentComponent())
        if (carriesHelp (*c))
            return c;

    return nullptr;
}

std::optional<juce::Point<int>> InfoStrip::locateDesktopPointer (juce::Component& root)
{
    if (! root.isShowing())
        return {};

    const auto screen = juce::Desktop::getMousePosition();
    auto* under = juce::Desktop::getInstance().findComponentAt (screen);

    // Over another window or a popup menu: nothing of ours is under the pointer.
    if (under == nullptr || ! (under == &root || root.isParentOf (under)))
        return {};

    // A null source means the point is in screen coordinates; the search from the root needs it
    // relative to the root.
    const auto local = root.getLocalPoint (nullptr, screen);

    if (! root.getLocalBounds().contains (local))
        return {};

    return local;
}

void InfoStrip::timerCallback()
{
    juce::Component* explained = nullptr;

    if (locatePointer != nullptr)
        if (const auto point = locatePointer())
            explained = findHelpComponentAt (root, *point);

    // The "?" explains itself even while help is off.
    const bool show = settings->isEnabled() || explained == &helpButton;

    // Both stay empty while help is off, so moving the mouse over other controls then causes no
    // repaint.
    juce::String name, description;

    if (explained != nullptr && show)
    {
        name = explained->getProperties()[helpNameProperty].toString();
        description = explained->getProperties()[helpDescriptionProperty].toString();
    }

    // show is compared too because the texts can be empty before and after a switch, when just the
    // hint has to appear or vanish.
    if (name == helpName && description == helpDescription && show == showingHelp)
        return;

    helpName = name;
    helpDescription = description;
    showingHelp = show;
    repaint (textArea);
}

void InfoStrip::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Sending no notification keeps this update from acting as a click, which would toggle the
    // setting again.
    helpButton.setToggleState (settings->isEnabled(), juce::dontSendNotification);
    timerCallback();
    repaint();
}

void InfoStrip::resized()
{
    // At width 300 the button takes 22, the gap 12 and the text the remaining 266. At width 10 the
    // button is centred on the narrow column, starting at -6, and the text area is empty.
    const int column = juce::jmin (getWidth(), 22);
    helpButton.setBounds ((column - 22) / 2, (getHeight() - 22) / 2, 22, 22);

    const int gap = juce::jmin (12, getWidth() - column);
    textArea = { column + gap, 0, getWidth() - column - gap, getHeight() };
}

juce::TextLayout InfoStrip::buildHelpLayout (const juce::String& name, const juce::String& description, float maxWidth,
                                             float nameHeight, float descriptionHeight,
                                             juce::Colour nameColour, juce::Colour descriptionColour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centredLeft);
    string.setWordWrap (juce::AttributedString::byWord);
    string.setLineSpacing (0.0f);
    // Name and description form one string, so they share a line and wrap together.
    string.append (name.toUpperCase() + "   ", getLabelFont (nameHeight), nameColour);
    string.append (description, getFamilyFont (descriptionHeight, 0), descriptionColour);

    juce::TextLayout layout;
    layout.createLayout (string, maxWidth);
    return layout;
}

void InfoStrip::paint (juce::Graphics& g)
{
    const int ruleX = helpButton.getRight() + 12;
    g.setColour (rule);
    // The rule comes before the early return, so it stays visible while help is off.
    g.fillRect (ruleX, 0, juce::jmax (getWidth() - ruleX, 0), 1);

    if (textArea.isEmpty() || ! showingHelp)
        return;

    if (helpName.isNotEmpty())
        paintHelp (g);
    else
        paintHint (g);
}

void InfoStrip::paintHelp (juce::Graphics& g) const
{
    const auto width = (float) textArea.getWidth();
    auto layout = buildHelpLayout (helpName, helpDescription, width, 11.0f, 12.5f, accent, text);

    // A text that would wrap gets a second, smaller try.
    if (layout.getNumLines() > 1)
        layout = buildHelpLayout (helpName, helpDescription, width, 10.0f, 11.5f, accent, text);

    const auto area = textArea.toFloat();
    // A layout taller than the strip is limited to its height, which makes the centring offset
    // zero instead of negative.
    const auto lineHeight = juce::jmin (area.getHeight(), layout.getHeight());
    layout.draw (g, { area.getX(), area.getY() + (area.getHeight() - lineHeight) / 2.0f, width, lineHeight });
}

void InfoStrip::paintHint (juce::Graphics& g) const
{
    g.setColour (text.withAlpha ((juce::uint8) 140));
    const auto large = getFamilyFont (12.0f, 0);

    if (large.getStringWidthFloat (hintText) <= (float) textArea.getWidth())
    {
        g.setFont (large);
        g.drawText (hintText, textArea, juce::Justification::centredLeft, false);
        return;
    }

    g.setFont (getFamilyFont (11.0f, 0));
    // The smaller font may use two lines; a minimum scale of 1 keeps the letters from being
    // squeezed.
    g.drawFittedText (hintText, textArea, juce::Justification::centredLeft, 2, 1.0f);
}
} // namespace qev
