/*
 * Draws the key's name beside a lock toggle and turns presses into either a parameter change or a
 * call to open the picker. The box keeps no copy of the values: painting reads them from the
 * parameters, and the attachments only ask for a repaint when one changes. Painting and hit
 * testing share the same bounds functions, so what is drawn and what reacts stay aligned.
 */
#include "editor/KeyBox.h"

#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"

namespace PlovisUI
{
namespace
{
constexpr int labelWidth = 34;
constexpr int lockWidth = 54;

juce::String choiceName (juce::RangedAudioParameter* parameter)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return choice->getCurrentChoiceName();

    // A null parameter also fails the cast above and ends here as an empty string.
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
}

std::unique_ptr<juce::ParameterAttachment> attachRepainting (juce::RangedAudioParameter* parameter, juce::Component& owner,
                                                             juce::UndoManager* undoManager)
{
    if (parameter == nullptr)
        return nullptr;

    // The callback holds the owner by reference, so the attachment must not outlive it; the box
    // keeps its attachments as members for that reason.
    auto attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [&owner] (float) { owner.repaint(); }, undoManager);
    attachment->sendInitialUpdate();
    return attachment;
}
} // namespace

void setParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue)
{
    auto* parameter = tree.getParameter (id);

    if (parameter == nullptr)
        return;

    // The begin and end calls bracket the change so that the host can record it as one edit. The
    // host works in 0..1, hence the conversion from the plain value.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

juce::String currentKeyName (juce::AudioProcessorValueTreeState& tree)
{
    return choiceName (tree.getParameter ("keyRoot")) + " " + choiceName (tree.getParameter ("keyMode"));
}

KeyBox::KeyBox (juce::AudioProcessorValueTreeState& parameterTree)
    : tree (parameterTree),
      keyLock (tree.getParameter ("keyLock")),
      keyRoot (tree.getParameter ("keyRoot")),
      keyMode (tree.getParameter ("keyMode"))
{
    // The outline of the key field depends on the mouse, so entering or leaving the box has to
    // trigger a repaint.
    setRepaintsOnMouseActivity (true);
    lockAttachment = attachRepainting (keyLock, *this, tree.undoManager);
    rootAttachment = attachRepainting (keyRoot, *this, tree.undoManager);
    modeAttachment = attachRepainting (keyMode, *this, tree.undoManager);
}

bool KeyBox::isLocked() const
{
    // The raw value is normalised to 0..1, so the midpoint separates off from on.
    return keyLock != nullptr && keyLock->getValue() > 0.5f;
}

juce::Rectangle<int> KeyBox::getLockBounds() const noexcept
{
    // The lock gives way before the label does: at width 200 it is 54 wide and starts at 146, at
    // width 70 it shrinks to 36, and at 34 or less it is empty.
    const int w = juce::jmax (juce::jmin (getWidth() - labelWidth, lockWidth), 0);
    return { getWidth() - w, 3, w, getHeight() - 6 };
}

juce::Rectangle<int> KeyBox::getKeyFieldBounds() const noexcept
{
    // Leaves a gap of 6 before the lock: width 200 gives 106, spanning 34 to 140. Below 94 the
    // field is empty rather than negative.
    const int kw = juce::jmax (getWidth() - labelWidth - lockWidth - 6, 0);
    return { labelWidth, 3, kw, getHeight() - 6 };
}

void KeyBox::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const bool locked = isLocked();
    const auto smallFont = getDisplayFont (10.5f).withExtraKerningFactor (0.12f);

    g.setColour (Palette::dimText);
    g.setFont (smallFont);
    g.drawText ("KEY", 0, 0, labelWidth, h, juce::Justification::centredLeft, false);

    const auto field = getKeyFieldBounds();
    const bool fieldHovered = isMouseOver() && field.contains (getMouseXYRelative());
    g.setColour (fieldHovered ? Palette::rule.brighter (0.3f) : Palette::rule);
    g.drawRect (field, 1);

    g.setColour (locked ? Palette::text : Palette::lightText);
    g.setFont (getDisplayFont (12.0f));
    g.drawText (currentKeyName (tree), labelWidth + 8, 3, field.getWidth() - 16, h - 6, juce::Justification::centredLeft, true);

    const auto lock = getLockBounds();
    if (locked)
    {
        g.setColour (Palette::text);
        g.fillRect (lock);
    }
    else
    {
        g.setColour (Palette::rule);
        g.drawRect (lock, 1);
    }

    // A locked box is filled with the text colour, so its caption switches to the background
    // colour to stay readable.
    g.setColour (locked ? Palette::background : Palette::lightText);
    g.setFont (smallFont);
    g.drawText ("LOCK", lock, juce::Justification::centred, false);
}

void KeyBox::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const auto lock = getLockBounds();

    if (p.x >= lock.getX() && p.x < getWidth() && p.y >= 3 && p.y < getHeight() - 3)
    {
        if (lockAttachment != nullptr)
            lockAttachment->setValueAsCompleteGesture (isLocked() ? 0.0f : 1.0f);
        // Returns even when there is no lock parameter, so a press on the lock does not open the
        // picker.
        return;
    }

    if (onOpen != nullptr)
        onOpen();
}
} // namespace PlovisUI
