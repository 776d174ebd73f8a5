/*
 * Checks the presets menu as data, the choices made from it, the arrow steps and the rule for when
 * a preset counts as changed. Tests build the menu, copy its entries into Items and compare ids,
 * or pass an id to presetsMenuResult as if it had been clicked. Id 1 is Default and factory
 * program n has id n + 1; user presets start at 10000 plus their index in the list; 20001, 20002
 * and 20003 save, delete and show the folder. A user preset's id has meaning just together with
 * the list it was numbered from, so building and choosing both take that list.
 */
#include "PresetEditorFixture.h"
#include "core/FactoryPresetTable.h"
#include "editor/FactoryPresetMenu.h"
#include "support/ProcessorHarness.h"

using quilloxtest::setPlain;

namespace
{
/** One menu item as the user sees it. */
struct Item
{
    int id = 0;
    juce::String text;
    bool enabled = false, ticked = false, separator = false, header = false;
    const juce::PopupMenu* submenu = nullptr;
};

/** The menu's own items; their submenus live as long as the menu. */
std::vector<Item> topLevel (const juce::PopupMenu& menu)
{
    // The iterator does not descend here: a submenu counts as one item and its entries are left
    // out.
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        items.push_back ({ i.itemID, i.text, i.isEnabled, i.isTicked, i.isSeparator, i.isSectionHeader, i.subMenu.get() });
    }
    return items;
}

// Skips separators, headers and submenu entries, so a match is an entry with an id of its own. The
// result points into the given vector, which must outlive it, and is null when the id is absent.
const Item* findItem (const std::vector<Item>& items, int id)
{
    for (const auto& item : items)
        if (item.id == id && ! item.separator && ! item.header && item.submenu == nullptr)
            return &item;
    return nullptr;
}

/** Every item id ticked anywhere in the menu, submenus included. */
std::vector<int> tickedIds (const juce::PopupMenu& menu)
{
    // The second iterator argument makes it descend into submenus, where the factory programs of a
    // long bank sit.
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().isTicked)
            ids.push_back (it.getItem().itemID);
    return ids;
}

constexpr const char* hintText = "(none yet: Save As... keeps the sound and text you have now)";

class PresetMenu : public testsupport::PresetEditorFixture
{
protected:
    // Lists the folder anew on each call, so files placed since the last call appear.
    juce::PopupMenu currentMenu() { return content().buildPresetsMenu (PlovisUI::listUserPresets()); }

    // Acts as a click on an entry would, with the list read at this moment. Index and id agree as
    // long as the folder has not changed since the menu was built.
    void choose (int id) { content().presetsMenuResult (id, PlovisUI::listUserPresets(), &content()); }

    // Each file's text is its own name, so the processor's text tells which file was loaded.
    void placePresets (std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            placePreset (name, name);
    }
};

//==============================================================================
TEST_F (PresetMenu, TheFactoryBankListsAsDefaultThenOneSubmenuPerCategory)
{
    processor.setCurrentProgram (0);
    const auto menu = currentMenu();
    const auto items = topLevel (menu);

    ASSERT_GE (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "Default");
    EXPECT_TRUE (items[0].ticked);
    EXPECT_TRUE (items[1].separator);

    // Collected in the order of first appearance in the table, which is the order the submenus
    // must follow.
    juce::StringArray categories;
    for (const auto& row : Plovis::getFactoryPresetTable())
        categories.addIfNotAlreadyThere (row.category);
    ASSERT_EQ (categories.size(), 15);

    // Id 1 is taken by Default, so the submenus start at 2 and the program behind an id is the id
    // less one. The count runs on across categories without a gap.
    int nextId = 2;
    for (int c = 0; c < categories.size(); ++c)
    {
        // Default and the separator take the first two places, so category c is at 2 + c.
        const auto& item = items[(size_t) (2 + c)];
        SCOPED_TRACE (categories[c]);
        ASSERT_NE (item.submenu, nullptr);
        EXPECT_EQ (item.text, categories[c]);

        for (juce::PopupMenu::MenuItemIterator it (*item.submenu); it.next();)
        {
            EXPECT_EQ (it.getItem().itemID, nextId);
            EXPECT_EQ (it.getItem().text, processor.getProgramName (nextId - 1));
            ++nextId;
        }
    }
    // Starting at 2 and adding 161 programs leaves the next free id at 163.
    EXPECT_EQ (nextId, 163) << "161 programs in the submenus";

    // Then the user's part, with no presets yet.
    std::vector<Item> rest (items.begin() + 17, items.end());
    // Default, the separator and 15 submenus make the 17 entries skipped above. Delete is absent
    // from the six that remain, because no user preset is current.
    ASSERT_EQ (rest.size(), 6u);
    EXPECT_TRUE (rest[0].separator);
    EXPECT_TRUE (rest[1].header);
    EXPECT_EQ (rest[1].text, "Your presets");
    EXPECT_EQ (rest[2].id, -1);
    EXPECT_EQ (rest[2].text, hintText);
    EXPECT_FALSE (rest[2].enabled);
    EXPECT_TRUE (rest[3].separator);
    EXPECT_EQ (rest[4].id, 20001);
    EXPECT_EQ (rest[4].text, "Save As...");
    EXPECT_EQ (rest[5].id, 20003);
    EXPECT_EQ (rest[5].text, "Show Presets Folder");
}

TEST_F (PresetMenu, AShortBankListsFlatUnderSectionHeaders)
{
    Plovis::FactoryBank small (processor.apvts, { { "One", "Keys", {} }, { "Two", "Keys", {} }, { "Three", "Pads: Soft", {} } });
    // The second argument is the current program, so 2 ticks id 3. The menu is a temporary: its
    // texts and flags are copied, but a submenu pointer could not be followed after this line.
    const auto items = topLevel (PlovisUI::buildFactoryPresetMenu (small, 2));

    // Default, two headers and three programs make six entries. The two programs in "Keys" share
    // one header.
    ASSERT_EQ (items.size(), 6u);
    EXPECT_EQ (items[0].text, "Default");
    EXPECT_TRUE (items[1].header);
    EXPECT_EQ (items[1].text, "Keys");
    EXPECT_EQ (items[2].id, 2);
    EXPECT_EQ (items[3].id, 3);
    EXPECT_TRUE (items[3].ticked);
    EXPECT_TRUE (items[4].header);
    EXPECT_EQ (items[4].text, "Pads: Soft");
    EXPECT_EQ (items[5].text, "Three");
    EXPECT_EQ (items[5].id, 4);
}

TEST_F (PresetMenu, WithAUserPresetCurrentItIsTickedAndCanBeDeleted)
{
    // The ids below follow a sort that ignores case: apple is 10000, Glass Rain 10001 and Zed
    // 10002. A plain character sort would put apple last.
    placePresets ({ "apple", "Glass Rain", "Zed" });
    ASSERT_TRUE (PlovisUI::loadUserPreset ("Glass Rain", processor));

    const auto menu = currentMenu();
    // The list holds a single id, so the factory program underneath is not ticked while a user
    // preset is current.
    EXPECT_EQ (tickedIds (menu), std::vector<int> { 10001 });

    const auto items = topLevel (menu);
    ASSERT_NE (findItem (items, 10000), nullptr);
    EXPECT_EQ (findItem (items, 10000)->text, "apple");
    EXPECT_EQ (findItem (items, 10002)->text, "Zed");
    // The hint gives way as soon as there is a preset to list.
    EXPECT_EQ (findItem (items, -1), nullptr);
    ASSERT_NE (findItem (items, 20002), nullptr);
    EXPECT_EQ (findItem (items, 20002)->text, "Delete \"Glass Rain\"");

    EXPECT_EQ (content().presetCategory(), "Yours");
    EXPECT_EQ (content().presetDisplayName(), "Glass Rain");
}

TEST_F (PresetMenu, TheNameAndCategoryOfFactoryPrograms)
{
    processor.setCurrentProgram (0);
    EXPECT_EQ (content().presetDisplayName(), "Default");
    EXPECT_EQ (content().presetCategory(), "");

    const auto& table = Plovis::getFactoryPresetTable();
    // The first, a middle and the last program. Default has no row in the table, so program 1 is
    // row 0.
    for (int program : { 1, 100, 161 })
    {
        processor.setCurrentProgram (program);
        const auto& row = table[(size_t) program - 1];
        EXPECT_EQ (content().presetDisplayName(), row.name);
        // Keeps what follows the last colon, or the whole category when it has none, as the two
        // examples below show.
        EXPECT_EQ (content().presetCategory(), row.category.fromLastOccurrenceOf (":", false, false).trim());
    }

    EXPECT_EQ (PlovisUI::getShortCategory ("Sound Design: Computers"), "Computers");
    EXPECT_EQ (PlovisUI::getShortCategory ("Plain"), "Plain");
}

//==============================================================================
TEST_F (PresetMenu, ChoosingAnItemAppliesIt)
{
    // Id 5 is program 4.
    choose (5);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (tickedIds (currentMenu()), std::vector<int> { 5 });

    placePresets ({ "first", "second" });
    // The second name in the sorted list, index 1 on top of 10000.
    choose (10001);
    EXPECT_EQ (userPreset(), "second");
    EXPECT_EQ (processor.getText(), "second");

    choose (1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (userPreset(), "") << "a factory program ends the user preset";
}

TEST_F (PresetMenu, DismissingOrAStaleIdentifierChangesNothing)
{
    placePresets ({ "only" });
    processor.setCurrentProgram (9);
    // The whole state as text, so a change to any parameter or property in it would show.
    const auto before = processor.apvts.copyState().toXmlString();

    // A dismissed menu reports 0 and the hint has -1. With one preset listed just 10000 is valid,
    // so 10001 and 19999 point past the list, while 20000 and 20004 lie right beside the fixed
    // items.
    for (const int id : { 0, -1, 10001, 19999, 20000, 20004 })
    {
        SCOPED_TRACE (id);
        choose (id);
    }

    EXPECT_EQ (processor.apvts.copyState().toXmlString(), before);
    EXPECT_EQ (content().getPresetDialog(), nullptr);
    EXPECT_TRUE (messageBoxes.empty());
    EXPECT_TRUE (revealed.empty());
}

TEST_F (PresetMenu, AVeryLongListNeverReachesTheFixedItems)
{
    // Two files more than the list may hold. They are empty, which is enough for listing because
    // the names come from the files and not from their contents.
    folder().createDirectory();
    for (int i = 0; i < PlovisUI::maxListedUserPresets + 2; ++i)
        presetFile ("p" + juce::String (i)).create();

    const auto names = PlovisUI::listUserPresets();
    ASSERT_EQ (names.size(), PlovisUI::maxListedUserPresets);

    const auto items = topLevel (content().buildPresetsMenu (names));
    // The last listed preset lands on 19999, the end of its range. One more would take 20000, and
    // the next would collide with Save As.
    EXPECT_EQ (findItem (items, 19999)->text, names[PlovisUI::maxListedUserPresets - 1]);
    EXPECT_EQ (findItem (items, 20000), nullptr);
    ASSERT_NE (findItem (items, 20001), nullptr);
    EXPECT_EQ (findItem (items, 20001)->text, "Save As...");
}

TEST_F (PresetMenu, TheFixedItemsOpenTheDialogsAndTheFolder)
{
    choose (20003);
    ASSERT_EQ (revealed.size(), 1u);
    EXPECT_EQ (revealed[0], folder());
    EXPECT_TRUE (folder().isDirectory()) << "the folder is made before any preset is saved";

    choose (20001);
    ASSERT_NE (content().getPresetDialog(), nullptr);
    answerSaveDialog ("From the menu", 1);
    EXPECT_EQ (userPreset(), "From the menu");

    // Delete has something to act on because the save just made "From the menu" the current
    // preset.
    choose (20002);
    ASSERT_EQ (messageBoxes.size(), 1u);
    messageBoxes[0].completion (1);
    EXPECT_FALSE (presetFile ("From the menu").exists());
}

TEST_F (PresetMenu, TheMenuOpensAtThePillAndItsDismissalIsHarmless)
{
    juce::Component target;
    target.setBounds (0, 0, 400, 34);
    content().addAndMakeVisible (target);
    processor.setCurrentProgram (3);

    content().showPresetsMenu (target);
    // The menu appears asynchronously, so it needs a turn of the message loop before it can be
    // dismissed. The second turn delivers the dismissal.
    pump();
    juce::PopupMenu::dismissAllActiveMenus();
    pump();

    EXPECT_EQ (processor.getCurrentProgram(), 3);
    content().removeChildComponent (&target);
}

//==============================================================================
TEST_F (PresetMenu, TheArrowsStepThroughTheFactoryProgramsAndWrap)
{
    // Programs run from 0 to 161, so a step past the last one lands on Default, and a step back
    // from Default returns to 161.
    processor.setCurrentProgram (161);
    content().stepPreset (+1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    content().stepPreset (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 161);
    content().stepPreset (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 160);
}

TEST_F (PresetMenu, TheArrowsStepThroughTheUserPresetsAndWrap)
{
    placePresets ({ "a", "b", "c" });
    ASSERT_TRUE (PlovisUI::loadUserPreset ("c", processor));

    // From the last of three presets the step wraps to the first, without passing into the factory
    // programs.
    content().stepPreset (+1);
    EXPECT_EQ (userPreset(), "a");
    content().stepPreset (-1);
    EXPECT_EQ (userPreset(), "c");
    content().stepPreset (-1);
    EXPECT_EQ (userPreset(), "b");
    EXPECT_EQ (processor.getText(), "b");
}

TEST_F (PresetMenu, StepsPassOverAFileThatDoesNotLoad)
{
    placePresets ({ "a", "c" });
    // Sorted between the two good files, so a step in either direction meets it and has to go on
    // to the next one.
    presetFile ("b").replaceWithText ("not a preset");
    ASSERT_TRUE (PlovisUI::loadUserPreset ("a", processor));

    content().stepPreset (+1);
    EXPECT_EQ (userPreset(), "c");
    content().stepPreset (-1);
    EXPECT_EQ (userPreset(), "a");
}

TEST_F (PresetMenu, ACurrentPresetThatIsGoneCountsAsTheFirst)
{
    placePresets ({ "a", "b", "c" });
    // Set directly in the state, so the name is current without a file behind it. It counts as
    // index 0, and a step of +1 therefore gives index 1, "b".
    processor.apvts.state.setProperty ("userPreset", "gone", nullptr);
    content().stepPreset (+1);
    EXPECT_EQ (userPreset(), "b");

    // With the folder empty the arrows fall back to the factory programs.
    folder().deleteRecursively();
    processor.setCurrentProgram (10);
    // Selecting program 10 ended the user preset, so the missing name has to be set again for the
    // step to meet it.
    processor.apvts.state.setProperty ("userPreset", "gone", nullptr);
    content().stepPreset (+1);
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_EQ (userPreset(), "");
}

//==============================================================================
TEST_F (PresetMenu, AFactoryProgramIsChangedOnlyByWhatItSets)
{
    processor.setCurrentProgram (30);
    EXPECT_FALSE (content().isPresetChanged());

    // Output level and key root are not part of what a factory program sets, so moving them leaves
    // it unchanged.
    setPlain (processor, "output", -12.0f);
    setPlain (processor, "keyRoot", 5.0f);
    EXPECT_FALSE (content().isPresetChanged());

    processor.setText ("edited");
    EXPECT_TRUE (content().isPresetChanged());
    // The text still differs here; turning the property on is enough to stop it from counting.
    processor.apvts.state.setProperty ("keepText", true, nullptr);
    EXPECT_FALSE (content().isPresetChanged()) << "with keep-text on the text is the user's";

    setPlain (processor, "tempo", 61.0f);
    EXPECT_TRUE (content().isPresetChanged());
}

TEST_F (PresetMenu, DefaultIsChangedByAnotherText)
{
    processor.setCurrentProgram (0);
    EXPECT_FALSE (content().isPresetChanged());
    processor.setText ("something else");
    EXPECT_TRUE (content().isPresetChanged());
}

TEST_F (PresetMenu, AUserPresetIsChangedByAllButTheOutputLevel)
{
    ASSERT_TRUE (PlovisUI::saveUserPreset ("Mine", processor));
    EXPECT_FALSE (content().isPresetChanged());

    setPlain (processor, "output", -12.0f);
    EXPECT_FALSE (content().isPresetChanged());

    // The same move left a factory program unchanged in the test above.
    setPlain (processor, "keyRoot", 5.0f);
    EXPECT_TRUE (content().isPresetChanged()) << "a user preset holds the key too";
}

TEST_F (PresetMenu, TheCurrentPresetsFileIsReadOncePerName)
{
    ASSERT_TRUE (PlovisUI::saveUserPreset ("Mine", processor));
    setPlain (processor, "xor", 3.0f);
    EXPECT_TRUE (content().isPresetChanged());

    // By now the file has been read. A second read would fail and give "not changed", as the
    // unreadable name below does, so a true answer proves that the stored tree was used.
    presetFile ("Mine").deleteFile();
    EXPECT_TRUE (content().isPresetChanged()) << "the cached tree still answers";

    // A file that cannot be read never shows as changed.
    processor.apvts.state.setProperty ("userPreset", "Unreadable", nullptr);
    EXPECT_FALSE (content().isPresetChanged());
}
} // namespace
