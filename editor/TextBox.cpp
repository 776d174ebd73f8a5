#include "editor/TextBox.h"

#include "editor/DisplayFonts.h"
#include "editor/EditorTheme.h"

namespace PlovisUI
{
TextBox::TextBox()
{
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (false);
    setFont (getDisplayFont (14.0f));
    setIndents (10, 8);

    // The fit and font buttons lie over the wide right border.
    setBorder (juce::BorderSize<int> (1, 1, 1, 96));

    setColour (backgroundColourId, Palette::surface);
    setColour (textColourId, Palette::text);
    setColour (highlightColourId, Palette::dimText.withAlpha ((juce::uint8) 0x99));
    setColour (outlineColourId, Palette::rule);
    setColour (focusedOutlineColourId, Palette::dimText);
    setColour (juce::CaretComponent::caretColourId, Palette::text);
}

void TextBox::replaceAllAsOneEdit (const juce::String& newText)
{
    // Typing within the last moments would otherwise share the fit's undo step.
    newTransaction();
    selectAll();
    insertTextAtCaret (newText);
    newTransaction();
}
} // namespace PlovisUI
