#include "editor/PlovisContent.h"

#include "core/PlovisProcessor.h"
#include "editor/FactoryPresetMenu.h"
#include "editor/UserPresetStore.h"

// The content panel's side of preset browsing: what the header's pill shows and does, the
// presets menu and its result, and the save and delete dialogs. Message thread.

namespace
{
    enum PresetMenuIds
    {
        noUserPresetsHintId = -1,
        firstUserPresetId = 10000,
        saveAsId = 20001,
        deleteId = 20002,
        showFolderId = 20003
    };

    constexpr const char* userCategory = "Yours";
    constexpr const char* couldNotSaveTitle = "Could Not Save";

    /** Finishes the save dialog, once it is dismissed, while the content panel still exists. */
    struct SaveDialogFinished : juce::ModalComponentManager::Callback
    {
        explicit SaveDialogFinished (PlovisContent& c) : content (&c) {}

        void modalStateFinished (int result) override
        {
            if (content != nullptr)
                content->savePresetFinished (result);
        }

        juce::Component::SafePointer<PlovisContent> content;
    };

    juce::String quoted (const juce::String& name)
    {
        return "\"" + name + "\"";
    }
} // namespace

//==============================================================================
qev::family::PresetPillCallbacks PlovisContent::makePresetPillCallbacks (PlovisProcessor& processor, PlovisContent& content)
{
    auto callbacks = PlovisUI::makeFactoryPillCallbacks (processor.factoryBank);

    // The factory's own category and name stand while no user preset is current.
    callbacks.category = [&content] { return content.presetCategory(); };
    callbacks.name = [&content] { return content.presetDisplayName(); };
    callbacks.isChanged = [&content] { return content.isPresetChanged(); };
    callbacks.step = [&content] (int delta) { content.stepPreset (delta); };
    callbacks.showMenu = [&content] (juce::Component& target) { content.showPresetsMenu (target); };
    return callbacks;
}

juce::String PlovisContent::presetCategory()
{
    if (PlovisUI::getUserPresetName (processor).isNotEmpty())
        return userCategory;

    const auto& bank = processor.factoryBank;
    return PlovisUI::getShortCategory (PlovisUI::getFactoryCategory (bank, bank.getCurrentIndex()));
}

juce::String PlovisContent::presetDisplayName()
{
    const auto userPreset = PlovisUI::getUserPresetName (processor);
    return userPreset.isNotEmpty() ? userPreset : processor.factoryBank.getName (processor.factoryBank.getCurrentIndex());
}

bool PlovisContent::isPresetChanged()
{
    const auto userPreset = PlovisUI::getUserPresetName (processor);

    if (userPreset.isNotEmpty())
    {
        // A preset whose file is gone or unreadable has nothing to differ from.
        const auto tree = getUserPresetState (userPreset);
        return tree.isValid() && PlovisUI::isUserPresetChanged (tree, processor);
    }

    const int program = processor.getCurrentProgram();
    const auto programText = program >= 1 && program <= processor.factoryTexts.size()
                                 ? processor.factoryTexts[program - 1]
                                 : juce::String (PlovisProcessor::defaultText);

    return processor.factoryBank.isFactoryPresetChanged()
           || (! processor.getKeepText() && processor.getText() != programText);
}

juce::ValueTree PlovisContent::getUserPresetState (const juce::String& name)
{
    if (name != cachedPresetName)
    {
        cachedPresetName = name;
        cachedPresetState = PlovisUI::readUserPresetFile (PlovisUI::locateUserPresetFile (name));
    }

    return cachedPresetState;
}

void PlovisContent::stepPreset (int delta)
{
    const auto names = PlovisUI::listUserPresets();
    const auto userPreset = PlovisUI::getUserPresetName (processor);

    if (userPreset.isNotEmpty() && ! names.isEmpty())
    {
        const int n = names.size();
        const int current = juce::jmax (0, names.indexOf (userPreset));

        // A file that no longer loads is stepped over, or the arrows would stick on it.
        for (int step = 1; step <= n; ++step)
            if (PlovisUI::loadUserPreset (names[((current + step * delta) % n + n) % n], processor))
                return;

        return;
    }

    const int numPrograms = processor.getNumPrograms();
    processor.chooseProgram (((processor.getCurrentProgram() + delta) % numPrograms + numPrograms) % numPrograms);
}

//==============================================================================
juce::PopupMenu PlovisContent::buildPresetsMenu (const juce::StringArray& names)
{
    const auto userPreset = PlovisUI::getUserPresetName (processor);
    auto menu = PlovisUI::buildFactoryPresetMenu (processor.factoryBank,
                                                  userPreset.isNotEmpty() ? -1 : processor.getCurrentProgram());

    menu.addSeparator();
    menu.addSectionHeader ("Your presets");

    if (names.isEmpty())
        menu.addItem (noUserPresetsHintId, "(none yet: Save As... keeps the sound and text you have now)", false, false);

    // The list holds at most as many names as the block of identifiers below "Save As...".
    for (int i = 0; i < juce::jmin (names.size(), PlovisUI::maxListedUserPresets); ++i)
        menu.addItem (firstUserPresetId + i, names[i], true, names[i] == userPreset);

    menu.addSeparator();
    menu.addItem (saveAsId, "Save As...");

    if (userPreset.isNotEmpty())
        menu.addItem (deleteId, "Delete " + quoted (userPreset));

    menu.addItem (showFolderId, "Show Presets Folder");
    return menu;
}

void PlovisContent::showPresetsMenu (juce::Component& target)
{
    const auto names = PlovisUI::listUserPresets();

    buildPresetsMenu (names).showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&target),
        [content = SafePointer<PlovisContent> (this), pill = SafePointer<juce::Component> (&target), names] (int result)
        {
            if (content != nullptr)
                content->presetsMenuResult (result, names, pill.getComponent());
        });
}

void PlovisContent::presetsMenuResult (int result, const juce::StringArray& names, juce::Component* target)
{
    if (result <= 0)
        return;

    if (result == saveAsId)
    {
        showSavePresetDialog();
    }
    else if (result == deleteId)
    {
        showDeletePresetDialog();
    }
    else if (result == showFolderId)
    {
        // No folder at all when the application-data folder is unknown: nothing to create.
        const auto folder = PlovisUI::getUserPresetsFolder();

        if (folder != juce::File() && folder.createDirectory().wasOk())
            revealFolder (folder);
    }
    else if (result < firstUserPresetId)
    {
        processor.chooseProgram (result - 1);
    }
    else if (result < firstUserPresetId + PlovisUI::maxListedUserPresets)
    {
        // An index the list no longer holds gives the empty name, which loads nothing.
        PlovisUI::loadUserPreset (names[result - firstUserPresetId], processor);
    }

    if (target != nullptr)
        target->repaint();
}

//==============================================================================
void PlovisContent::showSavePresetDialog()
{
    // A second dialog would take the first one's place while its completion is still due.
    if (presetDialog != nullptr)
        return;

    auto prefill = PlovisUI::getUserPresetName (processor);

    if (prefill.isEmpty())
        prefill = processor.factoryBank.getName (processor.getCurrentProgram());

    if (prefill == "Default")
        prefill = {};

    presetDialog = std::make_unique<juce::AlertWindow> (
        "Save Preset", "Save the sound and the text you have now as a preset of your own:",
        juce::MessageBoxIconType::NoIcon, this);

    presetDialog->addTextEditor ("name", prefill, {}, false);
    presetDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    presetDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    auto* field = presetDialog->getTextEditor ("name");

    // The dialog's buttons lead its focus order, so the keyboard would go to Save, and
    // Return would save under the prefilled name. The name field leads instead (it lies
    // above the buttons), also when the window gets the focus only once it is mapped.
    if (field != nullptr)
        field->setExplicitFocusOrder (1);

    presetDialog->enterModalState (true, new SaveDialogFinished (*this), false);

    // Typing replaces the prefilled name.
    if (field != nullptr)
    {
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

void PlovisContent::savePresetFinished (int result)
{
    const auto name = presetDialog != nullptr ? presetDialog->getTextEditorContents ("name").trim() : juce::String();
    presetDialog.reset();

    if (result != 1 || name.isEmpty())
        return;

    const auto failed = [this] (const juce::String& message)
    {
        showMessageBox (juce::MessageBoxOptions()
                            .withIconType (juce::MessageBoxIconType::InfoIcon)
                            .withTitle (couldNotSaveTitle)
                            .withMessage (message)
                            .withButton ("OK")
                            .withAssociatedComponent (this),
                        nullptr);
    };

    if (PlovisUI::makeLegalPresetName (name).isEmpty())
    {
        failed (quoted (name) + " has no characters a file name can hold. Please choose another name.");
        return;
    }

    cachedPresetName = {};
    cachedPresetState = {};

    if (! PlovisUI::saveUserPreset (name, processor))
        failed ("The preset could not be written to\n" + PlovisUI::getUserPresetFile (name).getFullPathName());

    repaint();
}

void PlovisContent::showDeletePresetDialog()
{
    const auto userPreset = PlovisUI::getUserPresetName (processor);

    if (userPreset.isEmpty())
        return;

    showMessageBox (juce::MessageBoxOptions()
                        .withIconType (juce::MessageBoxIconType::QuestionIcon)
                        .withTitle ("Delete Preset")
                        .withMessage ("Delete " + quoted (userPreset) + "? The sound you have now stays as it is.")
                        .withButton ("Delete")
                        .withButton ("Cancel")
                        .withAssociatedComponent (this),
                    [content = SafePointer<PlovisContent> (this), userPreset] (int result)
                    {
                        if (content != nullptr)
                            content->deletePresetFinished (result, userPreset);
                    });
}

void PlovisContent::deletePresetFinished (int result, const juce::String& deletedName)
{
    if (result != 1)
        return;

    // Only the very file the list showed under that name, never one its name was legalised to.
    const auto file = PlovisUI::findUserPresetFile (deletedName);

    if (file != juce::File())
        file.deleteFile();

    // The current preset may have changed while the question was open; only this one ends.
    if (PlovisUI::getUserPresetName (processor) == deletedName)
        processor.apvts.state.setProperty ("userPreset", "", nullptr);

    cachedPresetName = {};
    cachedPresetState = {};
    repaint();
}
