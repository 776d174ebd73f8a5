/*
 * Opens the save and delete preset dialogs of a real editor, answers them, and checks the preset
 * files, the current preset's name and the recorded message boxes. Save tests set the name field
 * and end the dialog's modal state with 1 to save or 0 to cancel. Delete tests mostly call the
 * completion that the fixture recorded in place of a message box, with 1 for Delete and 0 for
 * Cancel. The framework delivers a modal result through the message queue, so an exitModalState
 * must be followed by pump() before anything is checked.
 */
#include "PresetEditorFixture.h"
#include "support/ProcessorHarness.h"

using quilloxtest::setPlain;

namespace
{
class PresetDialogs : public testsupport::PresetEditorFixture
{
protected:
    // Opens the save dialog, reads its name field and cancels, so nothing is saved and the next
    // call gets a fresh dialog. If no dialog opens, the returned marker makes the caller's
    // comparison fail without a null pointer being followed.
    juce::String prefillOfSaveDialog()
    {
        content().showSavePresetDialog();
        auto* dialog = content().getPresetDialog();
        EXPECT_NE (dialog, nullptr);
        if (dialog == nullptr)
            return "<no dialog>";

        auto* field = dialog->getTextEditor ("name");
        // With an empty prefill both ranges are 0 to 0, so the check also holds for Default.
        EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, field->getText().length()))
            << "the whole name is selected, so typing replaces it";
        // Copied before the dialog closes, because the field belongs to the dialog and goes with
        // it.
        const auto text = field->getText();

        dialog->exitModalState (0);
        pump();
        return text;
    }

    // Joins the values of the whole parameter list into one string, so a before and after snapshot
    // compare in a single check.
    static juce::String parameterValues (PlovisProcessor& p)
    {
        juce::String values;
        for (auto* parameter : p.getParameters())
            values << parameter->getValue() << " ";
        return values;
    }
};

TEST_F (PresetDialogs, TheNameStartsAsTheCurrentPresetsName)
{
    processor.setCurrentProgram (0);
    EXPECT_EQ (prefillOfSaveDialog(), "") << "Default is no name to keep";

    processor.setCurrentProgram (1);
    EXPECT_EQ (prefillOfSaveDialog(), processor.getProgramName (1));

    // Loading the hand-placed file makes it the current preset, so the prefill now comes from the
    // user preset's name and no longer from program 1.
    placePreset ("Mine", "mine");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("Mine", processor));
    EXPECT_EQ (prefillOfSaveDialog(), "Mine");

    EXPECT_EQ (content().getPresetDialog(), nullptr);
    EXPECT_TRUE (messageBoxes.empty());
}

/** Delivers keys as the window does to its focused component: to the component the
    dialog's focus goes to, then up through its parents until one uses the key. */
static void typeIntoFocus (juce::Component& window, const juce::String& text, bool thenReturn)
{
    // The traverser is a temporary, but the component it returns belongs to the window and stays
    // valid. The assertion below leaves just this helper, so the calling test runs on and fails at
    // its own checks.
    auto* focus = window.createKeyboardFocusTraverser()->getDefaultComponent (&window);
    ASSERT_NE (focus, nullptr);

    const auto press = [&] (const juce::KeyPress& key)
    {
        for (auto* target = focus; target != nullptr; target = target->getParentComponent())
            if (target->keyPressed (key))
                return;
    };

    // The character is passed both as key code and as text character; a text editor inserts the
    // latter.
    for (auto c : text)
        press (juce::KeyPress (c, juce::ModifierKeys(), c));

    if (thenReturn)
        press (juce::KeyPress (juce::KeyPress::returnKey));
}

TEST_F (PresetDialogs, TheNameFieldTakesTheKeysSoTypingReplacesThePrefill)
{
    // Default would give an empty prefill and leave nothing for the typing to replace, so a named
    // program is needed.
    processor.setCurrentProgram (1);
    const auto factoryName = processor.getProgramName (1);
    ASSERT_TRUE (factoryName.isNotEmpty());

    content().showSavePresetDialog();
    auto* dialog = content().getPresetDialog();
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("name");
    ASSERT_EQ (field->getText(), factoryName);

    EXPECT_EQ (dialog->createKeyboardFocusTraverser()->getDefaultComponent (dialog), field)
        << "the window hands the keyboard to the name field, not to Save";

    pump();  // the window is up before anyone types
    typeIntoFocus (*dialog, "My Glass", true);
    pump();

    EXPECT_EQ (content().getPresetDialog(), nullptr) << "Return saved";
    EXPECT_TRUE (presetFile ("My Glass").existsAsFile());
    // A file under the factory name would mean that Return saved the prefill and the typed keys
    // went elsewhere.
    EXPECT_FALSE (presetFile (factoryName).existsAsFile());
    EXPECT_EQ (userPreset(), "My Glass");
}

TEST_F (PresetDialogs, SavingWritesThePresetAndMakesItCurrent)
{
    // A factory program with one parameter moved counts as changed, so the unchanged state checked
    // after the save must come from the save itself.
    processor.setCurrentProgram (7);
    setPlain (processor, "xor", 12.0f);
    ASSERT_TRUE (content().isPresetChanged());

    content().showSavePresetDialog();
    auto* dialog = content().getPresetDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_TRUE (dialog->isCurrentlyModal());

    // The blanks around the name are trimmed: the file, the current name and the display all
    // become "Glass Rain".
    answerSaveDialog ("  Glass Rain  ", 1);

    EXPECT_EQ (content().getPresetDialog(), nullptr);
    EXPECT_TRUE (presetFile ("Glass Rain").existsAsFile());
    EXPECT_EQ (userPreset(), "Glass Rain");
    EXPECT_EQ (content().presetDisplayName(), "Glass Rain");
    EXPECT_FALSE (content().isPresetChanged()) << "the new file matches what plays";
    EXPECT_TRUE (messageBoxes.empty());
}

TEST_F (PresetDialogs, SavingOverAnExistingPresetReplacesItWithoutAsking)
{
    // The file and the processor hold different words, so the text read back tells which of the
    // two survived.
    placePreset ("Glass Rain", "old words");
    processor.setText ("new words");

    saveThroughDialog ("Glass Rain");

    EXPECT_TRUE (messageBoxes.empty());
    EXPECT_EQ (PlovisUI::readUserPresetFile (presetFile ("Glass Rain")).getProperty ("text").toString(), "new words");
    EXPECT_EQ (userPreset(), "Glass Rain");
}

TEST_F (PresetDialogs, CancelOrABlankNameSavesNothing)
{
    // Result 0 drops a usable name, while the second round confirms with 1 but has nothing left
    // after trimming.
    content().showSavePresetDialog();
    answerSaveDialog ("Cancelled", 0);

    content().showSavePresetDialog();
    answerSaveDialog ("    ", 1);

    // A successful save creates the folder, so its absence shows that neither round got as far as
    // writing.
    EXPECT_FALSE (folder().exists());
    EXPECT_TRUE (messageBoxes.empty());
    EXPECT_EQ (content().getPresetDialog(), nullptr);
    EXPECT_EQ (userPreset(), "");
}

TEST_F (PresetDialogs, ANameWithNothingAFileNameCanHoldIsRefusedWithAMessage)
{
    // Nothing is left once the question marks are dropped. The message still quotes the name as it
    // was typed.
    saveThroughDialog ("???");

    ASSERT_EQ (messageBoxes.size(), 1u);
    EXPECT_EQ (messageBoxes[0].options.getTitle(), "Could Not Save");
    EXPECT_EQ (messageBoxes[0].options.getMessage(),
               "\"???\" has no characters a file name can hold. Please choose another name.");
    // An empty name makes presetFile() return a file named by the extension alone, which is what
    // saving the emptied name would leave behind.
    EXPECT_FALSE (presetFile ("").exists());
    EXPECT_EQ (userPreset(), "");
}

TEST_F (PresetDialogs, APresetThatCannotBeWrittenIsTheOneFailureShown)
{
    placePreset ("Before", "before");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("Before", processor));
    // Kept to show at the end that the failed save did not touch the earlier preset's contents.
    const auto before = folder().getChildFile ("Before.quilloxpreset").loadFileAsString();

    // Tests run as root: a file standing where the folder belongs is what cannot be written.
    folder().getChildFile ("Before.quilloxpreset").moveFileTo (folder().getSiblingFile ("Before.kept"));
    // The preset was moved beside the folder first, or it would be deleted here too. The folder
    // must be gone before a plain file can take its path, and that file then blocks creating
    // anything below it.
    folder().deleteRecursively();
    folder().replaceWithText ("in the way");

    saveThroughDialog ("Glass Rain");

    ASSERT_EQ (messageBoxes.size(), 1u);
    const auto& options = messageBoxes[0].options;
    EXPECT_EQ (options.getTitle(), "Could Not Save");
    EXPECT_EQ (options.getMessage(), "The preset could not be written to\n" + presetFile ("Glass Rain").getFullPathName());
    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (options.getNumButtons(), 1);
    EXPECT_EQ (options.getButtonText (0), "OK");
    EXPECT_EQ (options.getAssociatedComponent(), &content());
    EXPECT_EQ (messageBoxes[0].completion, nullptr);

    // The failed save must not switch the current preset: "Before" stays current although its file
    // is no longer in the folder.
    EXPECT_EQ (userPreset(), "Before");
    EXPECT_EQ (folder().loadFileAsString(), "in the way");
    EXPECT_EQ (folder().getSiblingFile ("Before.kept").loadFileAsString(), before);
}

TEST_F (PresetDialogs, ASecondSaveDialogLeavesTheFirstOneWorking)
{
    content().showSavePresetDialog();
    auto* first = content().getPresetDialog();
    content().showSavePresetDialog();
    // The second call keeps the open dialog: the pointer is unchanged, so an answer still reaches
    // the first one.
    EXPECT_EQ (content().getPresetDialog(), first);

    answerSaveDialog ("First", 1);
    EXPECT_TRUE (presetFile ("First").existsAsFile());
    EXPECT_EQ (content().getPresetDialog(), nullptr);
}

TEST_F (PresetDialogs, ClosingTheEditorWithTheDialogOpenSavesNothing)
{
    content().showSavePresetDialog();
    content().getPresetDialog()->getTextEditor ("name")->setText ("Orphan");
    // A SafePointer turns null when its component is deleted, so it can be asked about the dialog
    // after the editor is gone.
    juce::Component::SafePointer<juce::Component> dialog (content().getPresetDialog());

    editor.reset();
    pump();

    EXPECT_EQ (dialog.getComponent(), nullptr);
    EXPECT_FALSE (folder().exists());
    // A modal component left behind would go on blocking input to other windows in the same
    // process.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

//==============================================================================
TEST_F (PresetDialogs, DeletingAsksFirstAndKeepsTheSound)
{
    // Saving over program 20 leaves the program index alone, which is why the display name falls
    // back to program 20 once the user preset is deleted.
    processor.setCurrentProgram (20);
    processor.setText ("the words");
    saveThroughDialog ("Doomed");
    placePreset ("Other", "other");
    // Moved after the save, so the current sound matches neither the file nor the factory program.
    // Reloading either one on delete would show up in the values.
    setPlain (processor, "xor", 99.0f);

    const auto values = parameterValues (processor);
    const auto menuBefore = content().buildPresetsMenu (PlovisUI::listUserPresets());

    content().showDeletePresetDialog();
    ASSERT_EQ (messageBoxes.size(), 1u);
    const auto& options = messageBoxes[0].options;
    EXPECT_EQ (options.getTitle(), "Delete Preset");
    EXPECT_EQ (options.getMessage(), "Delete \"Doomed\"? The sound you have now stays as it is.");
    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (options.getButtonText (0), "Delete");
    EXPECT_EQ (options.getButtonText (1), "Cancel");

    // The recorded completion can be called twice: Cancel has to leave everything in place for the
    // Delete answer that follows.
    messageBoxes[0].completion (0);
    EXPECT_TRUE (presetFile ("Doomed").existsAsFile()) << "Cancel keeps the file";
    EXPECT_EQ (userPreset(), "Doomed");

    messageBoxes[0].completion (1);
    EXPECT_FALSE (presetFile ("Doomed").exists());
    EXPECT_TRUE (presetFile ("Other").existsAsFile());
    EXPECT_EQ (userPreset(), "");
    EXPECT_EQ (parameterValues (processor), values);
    EXPECT_EQ (processor.getText(), "the words");
    EXPECT_EQ (content().presetDisplayName(), processor.getProgramName (20));

    const auto menuAfter = content().buildPresetsMenu (PlovisUI::listUserPresets());
    // "Other" keeps the list from being empty. Without it the hint line would take the deleted
    // preset's place and the difference would be 1.
    EXPECT_EQ (menuAfter.getNumItems(), menuBefore.getNumItems() - 2) << "one preset and the Delete item fewer";
}

TEST_F (PresetDialogs, TheDeleteQuestionIsAnsweredThroughTheFrameworksWindow)
{
    saveThroughDialog ("Doomed");
    // Replaces the fixture's recorder with the framework's own alert window, so the real button
    // results reach the completion.
    content().showMessageBox = [] (const juce::MessageBoxOptions& options, std::function<void (int)> done)
    { juce::AlertWindow::showAsync (options, std::move (done)); };

    const auto answer = [this] (int result)
    {
        content().showDeletePresetDialog();
        // Index 0 is the topmost modal component, here the question just opened. The cast gives
        // null if something else is in front.
        auto* question = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (question, nullptr);
        question->exitModalState (result);
        pump();
    };

    answer (0);
    EXPECT_TRUE (presetFile ("Doomed").existsAsFile());

    answer (1);
    EXPECT_FALSE (presetFile ("Doomed").exists());
    EXPECT_EQ (userPreset(), "");
}

TEST_F (PresetDialogs, WithoutAUserPresetThereIsNothingToDelete)
{
    content().showDeletePresetDialog();
    EXPECT_TRUE (messageBoxes.empty());
}

TEST_F (PresetDialogs, DeletingEndsOnlyThePresetItDeleted)
{
    placePreset ("A", "a");
    placePreset ("B", "b");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("A", processor));
    content().showDeletePresetDialog();

    // While the question is open the user (or the host) moves on to another preset.
    ASSERT_TRUE (PlovisUI::loadUserPreset ("B", processor));
    // The question was asked about A, so A's file goes. B is current by now and must stay so.
    messageBoxes.at (0).completion (1);

    EXPECT_FALSE (presetFile ("A").exists());
    EXPECT_EQ (userPreset(), "B");
}

TEST_F (PresetDialogs, DeletingRemovesOnlyTheFileTheListShowed)
{
    // The names differ just by a space and a #. A delete that tidied the name before building the
    // path would hit "Pad".
    placePreset ("Pad #", "hand placed");
    placePreset ("Pad", "another preset");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("Pad #", processor));

    content().showDeletePresetDialog();
    messageBoxes.at (0).completion (1);

    EXPECT_FALSE (presetFile ("Pad #").exists());
    EXPECT_TRUE (presetFile ("Pad").existsAsFile());

    // A current name from an old project that has no file of its own deletes nothing.
    processor.apvts.state.setProperty ("userPreset", "Pad?", nullptr);
    // The question still opens for a name without a file, hence the second recorded box, but
    // confirming it must not fall back to the similar "Pad".
    content().showDeletePresetDialog();
    messageBoxes.at (1).completion (1);
    EXPECT_TRUE (presetFile ("Pad").existsAsFile());
}

TEST_F (PresetDialogs, AnAnswerAfterTheEditorClosedDoesNothing)
{
    saveThroughDialog ("Kept");
    content().showDeletePresetDialog();
    // The completion outlives the editor it came from, and has to notice that before acting on
    // Delete.
    auto completion = messageBoxes.at (0).completion;

    editor.reset();
    completion (1);

    EXPECT_TRUE (presetFile ("Kept").existsAsFile());
    EXPECT_EQ (userPreset(), "Kept");
}
} // namespace
