#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace PlovisUI
{
/*  The box the played text is typed in: multi-line with word wrap, Return inserting
    nothing, in the display font and the editor's colours, with room on its right for the
    fit and font buttons. A replacement of the whole text (the fit) is one undoable edit
    of its own. Message thread only.
*/
class TextBox : public juce::TextEditor
{
public:
    TextBox();

    /** Replaces the whole text as one edit, which the box's undo takes back in one step,
        apart from any typing before or after it. */
    void replaceAllAsOneEdit (const juce::String& newText);
};
} // namespace PlovisUI
