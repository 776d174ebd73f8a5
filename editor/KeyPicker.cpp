/*
 * Draws a card for choosing a root, a scale and a lock flag, and writes the picks to the parameter
 * tree. resized() places the card from the anchor, and the cell methods derive their rectangles
 * from it, so painting and hit-testing share one geometry. The marked root lives in selectedRoot,
 * while the scale and the lock are read from the tree at each paint. mouseUp() turns a click into
 * parameter writes, then repaints or ends in close(), which hands over to onClose.
 */
#include "editor/KeyPicker.h"

#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "editor/KeyBox.h"
#include "family/AboutPanel.h"

namespace PlovisUI
{
namespace
{
constexpr float cardWidth = 488.0f, cardHeight = 280.0f;

// Gives the display text for a choice index. A null parameter and one of another type both fail
// the cast, and like an index outside the list they give an empty string, so the cell is drawn
// without text.
juce::String choiceText (juce::RangedAudioParameter* parameter, int index)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        if (index >= 0 && index < choice->choices.size())
            return choice->choices[index];

    return {};
}
} // namespace

KeyPicker::KeyPicker (juce::AudioProcessorValueTreeState& parameterTree, juce::Rectangle<float> keyBoxBounds,
                      juce::Colour accent, juce::String lock, juce::String root, juce::String mode, int32_t marked)
    : tree (parameterTree),
      anchor (keyBoxBounds),
      accentColour (accent),
      lockId (std::move (lock)),
      rootId (std::move (root)),
      modeId (std::move (mode)),
      selectedRoot (marked)
{
    setWantsKeyboardFocus (true);
}

void KeyPicker::resized()
{
    // Centred under the anchor, with 8 px kept free at the sides. In a width of 1000, an anchor
    // centred at 900 gives x = 656, cut to 1000 - 488 - 8 = 504; one centred at 100 gives -144,
    // raised to 8.
    auto x = anchor.getCentreX() - cardWidth / 2.0f;
    x = x < 8.0f ? 8.0f : juce::jmin (x, (float) getWidth() - cardWidth - 8.0f);
    card = { x, anchor.getBottom() + 8.0f, cardWidth, cardHeight };
}

// The click area of a root. Twelve cells of 38 px fill the 456 px inside the card's 16 px padding
// without gaps.
juce::Rectangle<float> KeyPicker::getRootCell (int i) const noexcept
{
    return { card.getX() + 16.0f + 38.0f * (float) i, card.getY() + 16.0f + 24.0f, 38.0f, 34.0f };
}

// The drawn box, 2 px inside getRootCell() on each side, so a click in the visible gap between two
// boxes still picks a root.
juce::Rectangle<float> KeyPicker::getRootBox (int i) const noexcept
{
    return { card.getX() + 16.0f + 38.0f * (float) i + 2.0f, card.getY() + 16.0f + 26.0f, 34.0f, 30.0f };
}

juce::Rectangle<float> KeyPicker::getScaleCell (int i) const noexcept
{
    // Filled column by column, five rows deep: index 7 lands in column 1 (7 / 5), row 2 (7 % 5).
    const float cw = innerWidth() / 2.0f;
    return { card.getX() + 16.0f + (float) (i / 5) * cw, card.getY() + 16.0f + 80.0f + (float) (i % 5) * 26.0f, cw, 26.0f };
}

juce::Rectangle<float> KeyPicker::getLockRow() const noexcept
{
    return { card.getX() + 16.0f, card.getY() + 16.0f + 222.0f, innerWidth(), 26.0f };
}

float KeyPicker::plainValue (const juce::String& id) const
{
    // The raw value is in the parameter's own units, so a choice gives its index and a bool gives
    // 0 or 1. An unknown id reads as 0.
    auto* value = tree.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

void KeyPicker::paint (juce::Graphics& g)
{
    // Hover isn't stored but worked out from the pointer at each paint; with the pointer
    // elsewhere, nothing counts as hovered.
    const auto pointer = isMouseOver (true) ? std::optional (getMouseXYRelative().toFloat()) : std::nullopt;
    const auto hovered = [&pointer] (juce::Rectangle<float> r) { return pointer.has_value() && r.contains (*pointer); };

    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.setColour (Palette::surface);
    g.fillRect (card);
    g.setColour (Palette::dimText);
    g.drawRect (card, 1.0f);

    const float x0 = card.getX() + 16.0f, y0 = card.getY() + 16.0f, inner = innerWidth();
    const juce::Rectangle<float> title { x0, y0, inner, 16.0f };
    g.setColour (Palette::lightText);
    g.setFont (getDisplayFont (10.0f).withExtraKerningFactor (0.2f));
    g.drawText ("THE SONG'S KEY", title, juce::Justification::centredLeft, true);
    g.setColour (Palette::dimText);
    g.setFont (getDisplayFont (10.0f).withExtraKerningFactor (0.12f));
    g.drawText ("PICK A NOTE, THEN A SCALE", title, juce::Justification::centredRight, true);

    auto* rootParameter = tree.getParameter (rootId);
    g.setFont (getDisplayFont (12.5f));

    for (int i = 0; i < numRoots; ++i)
    {
        const auto box = getRootBox (i);
        // The mark follows selectedRoot, not the root parameter, so it shows the root that the
        // next scale click will apply.
        const bool selected = i == selectedRoot, over = hovered (box);

        g.setColour (selected ? accentColour.withAlpha ((juce::uint8) 0x29) : over ? Palette::rule : Palette::background);
        g.fillRect (box);
        g.setColour (selected ? accentColour : over ? Palette::dimText : Palette::rule);
        g.drawRect (box, 1.0f);
        g.setColour (selected ? accentColour : Palette::text.withAlpha (over ? 1.0f : 0.8f));
        g.drawText (choiceText (rootParameter, i), box, juce::Justification::centred, false);
    }

    g.setColour (Palette::dimText);
    g.setFont (getDisplayFont (10.0f).withExtraKerningFactor (0.12f));
    g.drawText ("SCALE", juce::Rectangle<float> { x0, y0 + 64.0f, 100.0f, 14.0f }, juce::Justification::centredLeft, false);

    auto* modeParameter = tree.getParameter (modeId);
    const int currentMode = juce::roundToInt (plainValue (modeId));
    g.setFont (getDisplayFont (11.5f));

    for (int i = 0; i < numScales; ++i)
    {
        const auto cell = getScaleCell (i);
        const bool current = i == currentMode, over = hovered (cell);

        if (current || over)
        {
            g.setColour (current ? accentColour.withAlpha ((juce::uint8) 0x1f) : Palette::rule);
            g.fillRect (cell.reduced (2.0f));
        }

        g.setColour (current ? accentColour : over ? Palette::text : Palette::text.withAlpha ((juce::uint8) 0xbf));
        g.drawText (choiceText (modeParameter, i), cell.withTrimmedLeft (10.0f).withTrimmedRight (10.0f),
                    juce::Justification::centredLeft, true);
    }

    const auto row = getLockRow();
    const bool locked = plainValue (lockId) > 0.5f, rowHovered = hovered (row);
    const juce::Rectangle<float> lockBox { row.getX(), row.getY() + 3.0f, 54.0f, 20.0f };

    if (locked)
    {
        g.setColour (Palette::text);
        g.fillRect (lockBox);
    }
    else
    {
        g.setColour (rowHovered ? Palette::dimText : Palette::rule);
        g.drawRect (lockBox, 1.0f);
    }

    g.setColour (locked ? Palette::background : Palette::lightText);
    g.setFont (getDisplayFont (10.5f).withExtraKerningFactor (0.12f));
    g.drawText ("LOCK", lockBox, juce::Justification::centred, false);

    g.setColour (rowHovered ? Palette::text : Palette::lightText);
    g.setFont (getDisplayFont (11.5f));
    g.drawText ("every note moved into the key, whatever you play", row.withTrimmedLeft (66.0f),
                juce::Justification::centredLeft, true);
}

void KeyPicker::mouseMove (const juce::MouseEvent&)
{
    // Hover is only worked out in paint(), so a move has to trigger one for the highlight to
    // follow.
    repaint();
}

void KeyPicker::close()
{
    if (onClose != nullptr)
        onClose();
}

void KeyPicker::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position;

    if (! card.contains (p))
    {
        // onClose may remove this component, so close() is the last step on its path and no member
        // is touched afterwards.
        close();
        return;
    }

    // A root is applied at once and stays marked for the scale that follows.
    for (int i = 0; i < numRoots; ++i)
        if (getRootCell (i).contains (p))
        {
            selectedRoot = i;
            setParameter (tree, rootId, (float) i);
            repaint();
            return;
        }

    for (int i = 0; i < numScales; ++i)
        if (getScaleCell (i).contains (p))
        {
            // The marked root may come from the constructor without ever being clicked, so it is
            // written here along with the scale.
            setParameter (tree, rootId, (float) selectedRoot);
            setParameter (tree, modeId, (float) i);
            close();
            return;
        }

    // A click on the card that hits no root, scale or lock row falls through and leaves the card
    // open.
    if (getLockRow().contains (p))
    {
        setParameter (tree, lockId, plainValue (lockId) > 0.5f ? 0.0f : 1.0f);
        repaint();
    }
}

bool KeyPicker::keyPressed (const juce::KeyPress& key)
{
    // Returning false passes other keys on to the parent components.
    if (! qev::family::isPlainEscape (key))
        return false;

    close();
    return true;
}
} // namespace PlovisUI
