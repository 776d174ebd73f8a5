/*
 * Draws a piano keyboard and plays it with the mouse. getKeyBounds() is the one source of key
 * geometry, used by both paint() and keyAt(), so what is seen is what is hit. Mouse handlers turn
 * positions into keys through keyAt(), and playAt() and releaseHeldKey() keep at most one mouse
 * note on in the shared keyboard state, with heldKey remembering which. Keys count from 0, and
 * adding lowestNote gives the MIDI note.
 */
#include "editor/KeyStrip.h"

#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"
#include "engine/Field.h"

namespace PlovisUI
{
namespace
{
    // Note-on and note-off must use the same channel, because the keyboard state tracks notes per
    // channel.
    constexpr int screenChannel = 1;

    const juce::Colour whiteKey { 0xff26262b }, blackKey { 0xff040405 };
} // namespace

KeyStrip::KeyStrip (juce::MidiKeyboardState& state) : juce::Component ("Keys"), keyboardState (state)
{
}

KeyStrip::~KeyStrip()
{
    releaseHeldKey();
}

bool KeyStrip::isBlackNote (int note) noexcept
{
    // The second modulo keeps negative notes in range: -1 gives 11, a white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

float KeyStrip::getKeyCentre (int key) const noexcept
{
    return (float) (Plovis::noteToFieldX (key + lowestNote) * getWidth());
}

juce::Rectangle<float> KeyStrip::getKeyBounds (int key) const noexcept
{
    // The key width is a 52nd of the strip, one share per white key. At 1040 px a white key is 20
    // px wide and a black one 12.4 px, centred on its own note position.
    const float kw = getKeyWidth(), fx = getKeyCentre (key), h = (float) getHeight();

    if (isBlackNote (key + lowestNote))
        return { fx - 0.31f * kw, 0.0f, 0.62f * kw, 0.62f * h };

    return { fx - kw / 2.0f, 0.0f, kw, h };
}

int KeyStrip::keyAt (juce::Point<float> position) const noexcept
{
    // Rectangle::contains() leaves out the right and bottom edges, so the point is held half a
    // pixel inside them. The inner max keeps the upper limit from going below 0 on an empty strip.
    const juce::Point<float> p (juce::jlimit (0.0f, std::max ((float) getWidth() - 0.5f, 0.0f), position.x),
                                juce::jlimit (0.0f, std::max ((float) getHeight() - 0.5f, 0.0f), position.y));

    // Black keys lie over the white ones, so they are tried first.
    for (int key = 0; key < numKeys; ++key)
        if (isBlackNote (key + lowestNote) && getKeyBounds (key).contains (p))
            return key;

    for (int key = 0; key < numKeys; ++key)
        if (getKeyBounds (key).contains (p))
            return key;

    // A point that no key covers goes to the first or last key, so the result is a valid index for
    // any position.
    return p.x < (float) getWidth() / 2.0f ? 0 : numKeys - 1;
}

void KeyStrip::releaseHeldKey()
{
    if (heldKey >= 0)
        keyboardState.noteOff (screenChannel, heldKey + lowestNote, 0.0f);

    // Clearing the key makes a second call harmless, as the destructor may follow a mouseUp().
    heldKey = -1;
}

void KeyStrip::playAt (juce::Point<float> position)
{
    releaseHeldKey();
    // heldKey is set before the note-on and is what the later note-off is built from.
    heldKey = keyAt (position);

    // Soft at the top edge, full at the bottom.
    const float velocity = juce::jlimit (0.0f, 1.0f, position.y / (float) std::max (getHeight(), 1)) * 0.65f + 0.35f;
    keyboardState.noteOn (screenChannel, heldKey + lowestNote, velocity);
}

void KeyStrip::setHoverKey (int key)
{
    if (key != hoverKey)
    {
        hoverKey = key;
        repaint();
    }
}

//==============================================================================
void KeyStrip::paint (juce::Graphics& g)
{
    const float kw = getKeyWidth(), h = (float) getHeight();

    // White keys are painted first, so that the black ones drawn next lie over them.
    for (int key = 0; key < numKeys; ++key)
    {
        if (isBlackNote (key + lowestNote))
            continue;

        const auto bounds = getKeyBounds (key);
        g.setColour (litKeys[(size_t) key] ? Palette::text : (key == hoverKey ? whiteKey.brighter (0.35f) : whiteKey));
        g.fillRect (bounds.getX(), 0.0f, std::max (kw - 1.5f, 0.0f), h);
    }

    for (int key = 0; key < numKeys; ++key)
    {
        if (! isBlackNote (key + lowestNote))
            continue;

        const auto bounds = getKeyBounds (key);
        g.setColour (litKeys[(size_t) key] ? Palette::text : (key == hoverKey ? blackKey.brighter (0.6f) : blackKey));
        g.fillRect (bounds);
        g.setColour (Palette::background);
        g.drawRect (bounds.getX() - 0.5f, 0.0f, bounds.getWidth() + 1.0f, bounds.getHeight(), 1.0f);
    }

    g.setFont (getDisplayFont (9.5f));
    // The Cs from note 24 to note 108, the last key. 24 / 12 - 2 names the lowest C0, and note 60
    // becomes C3.
    for (int note = 24; note <= 108; note += 12)
    {
        const int key = note - lowestNote;
        const float fx = getKeyCentre (key);
        g.setColour (litKeys[(size_t) key] ? Palette::background : Palette::lightText);
        g.drawText ("C" + juce::String (note / 12 - 2), juce::Rectangle<float> (fx - kw / 2.0f - 4.0f, 0.0f, kw + 8.0f, h - 4.0f),
                    juce::Justification::centredBottom, false);
    }

    g.setColour (Palette::rule);
    g.drawRect (getLocalBounds(), 1);
}

//==============================================================================
void KeyStrip::mouseMove (const juce::MouseEvent& e)
{
    setHoverKey (keyAt (e.position));
}

void KeyStrip::mouseExit (const juce::MouseEvent&)
{
    setHoverKey (-1);
}

void KeyStrip::mouseDown (const juce::MouseEvent& e)
{
    playAt (e.position);
    setHoverKey (heldKey);
}

void KeyStrip::mouseDrag (const juce::MouseEvent& e)
{
    // A glissando: the old note ends as the new one starts.
    if (keyAt (e.position) != heldKey)
        playAt (e.position);

    setHoverKey (heldKey);
}

void KeyStrip::mouseUp (const juce::MouseEvent& e)
{
    releaseHeldKey();
    // keyAt() would bring an outside point to an edge key, so a release off the strip must clear
    // the hover instead.
    setHoverKey (getLocalBounds().toFloat().contains (e.position) ? keyAt (e.position) : -1);
}
} // namespace PlovisUI
