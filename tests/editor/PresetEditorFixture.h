#pragma once

#include "UserPresetTestSupport.h"
#include "core/PlovisProcessor.h"
#include "editor/PlovisEditor.h"
#include "editor/UserPresetStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport
{
/*  A display for windows to be placed on while the tests run without a screen: the framework
    sizes its alert windows from the display under them. Restores the list it found.
*/
class ScopedStandInDisplay
{
public:
    ScopedStandInDisplay()
    {
        auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
        saved = displays.displays;

        if (displays.displays.isEmpty())
        {
            juce::Displays::Display display {};
            display.isMain = true;
            display.totalArea = display.userArea = { 0, 0, 1920, 1080 };
            display.scale = 1.0;
            display.dpi = 96.0;
            displays.displays.add (display);
        }
    }

    ~ScopedStandInDisplay()
    {
        const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).displays = saved;
    }

private:
    juce::Array<juce::Displays::Display> saved;
};

/*  The real editor over a fresh processor, with no user presets on disk. Message boxes are
    recorded instead of shown, so a test can read them and answer them through their own
    completions; the folder browser is recorded too.
*/
class PresetEditorFixture : public ::testing::Test
{
protected:
    struct MessageBox
    {
        juce::MessageBoxOptions options;
        std::function<void (int)> completion;
    };

    void SetUp() override
    {
        resetUserPresets();
        resetFamilySettings();
        openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        resetUserPresets();
        resetFamilySettings();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<PlovisEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        content().showMessageBox = [this] (const juce::MessageBoxOptions& options, std::function<void (int)> done)
        { messageBoxes.push_back ({ options, std::move (done) }); };
        content().revealFolder = [this] (const juce::File& folder) { revealed.push_back (folder); };
    }

    PlovisContent& content() { return editor->content; }

    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    static juce::File folder() { return getUserPresetsFolderUnderTestHome(); }
    static juce::File presetFile (const juce::String& name)
    {
        return folder().getChildFile (name + PlovisUI::userPresetExtension);
    }

    /** A preset file written by hand, as another instance or the user might leave it. */
    static void placePreset (const juce::String& name, const juce::String& text)
    {
        folder().createDirectory();
        presetFile (name).replaceWithText ("<PLOVIS text=\"" + text + "\"/>");
    }

    juce::String userPreset() const { return PlovisUI::getUserPresetName (processor); }

    /** Answers the open save dialog with a name, through the framework's modal completion. */
    void answerSaveDialog (const juce::String& name, int result)
    {
        auto* dialog = content().getPresetDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (name);
        dialog->exitModalState (result);
        pump();
    }

    void saveThroughDialog (const juce::String& name)
    {
        content().showSavePresetDialog();
        answerSaveDialog (name, 1);
    }

    ScopedStandInDisplay display;
    std::unique_ptr<PlovisProcessor> owner = std::make_unique<PlovisProcessor>();
    PlovisProcessor& processor = *owner;
    std::unique_ptr<PlovisEditor> editor;
    std::vector<MessageBox> messageBoxes;
    std::vector<juce::File> revealed;
};
} // namespace testsupport
