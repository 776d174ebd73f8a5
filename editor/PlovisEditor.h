#pragma once

#include "editor/PlovisContent.h"
#include "family/HostKeys.h"
#include "family/ScaledEditor.h"

#include <optional>

class PlovisProcessor;

/*  Holds the content panel as the editor's first base, so that the panel exists at
    its design size before the scalable base measures it and outlives the base that
    shows it.
*/
struct PlovisContentHolder
{
    explicit PlovisContentHolder (PlovisProcessor& processor) : content (processor) {}

    PlovisContent content;
};

/*  The instrument's editor window: the content panel shown through the family's
    scalable base, which remembers the zoom under "Quillox window", with keystrokes
    handed back to the host. Created by the processor on the message thread and
    destroyed before it.
*/
class PlovisEditor : public PlovisContentHolder,
                     public qev::ScaledEditor
{
public:
    static constexpr const char* windowName = "Quillox window";
    static constexpr double minimumScale = 0.7;
    static constexpr double maximumScale = 2.0;

    explicit PlovisEditor (PlovisProcessor& processor);
    ~PlovisEditor() override;

    void resized() override;

    /** The scale a first-time user sees: as large as the main display allows in steps
        of 0.05, from 0.7 to 1.25; 1.0 when no display is known. */
    static double defaultEditorScale();
    static double defaultEditorScaleFor (std::optional<juce::Rectangle<int>> displayUserArea);

private:
    void showSizePercent();

    qev::hostwindows::KeepClickable keepClickable { *this };
    qev::hostkeys::KeysToHost keysToHost { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovisEditor)
};
