/*
 * Maps a bank's program numbers to categories, menu items and pill callbacks. Program 0 has no
 * category, and program n from 1 up takes its category from entry n - 1. Menu ids are the program
 * plus one, since a dismissed menu reports 0, and the menu's callback takes the one off again
 * before selecting. The callbacks keep a reference to the bank and ask it afresh at each call.
 */
#include "editor/FactoryPresetMenu.h"

namespace PlovisUI
{
juce::String getFactoryCategory (const Plovis::FactoryBank& bank, int program)
{
    if (program >= 1 && program <= (int) bank.entries.size())
        return bank.entries[(size_t) program - 1].category;

    return {};
}

juce::String getShortCategory (const juce::String& category)
{
    return category.fromLastOccurrenceOf (":", false, false).trim();
}

juce::PopupMenu buildFactoryPresetMenu (const Plovis::FactoryBank& bank, int programToTick)
{
    const int numPrograms = bank.getNumPrograms();

    int categoryRuns = 0;
    juce::String previous;

    // Runs are counted, not distinct categories: one that comes back after another would get a
    // second header. Leading programs without a category match the empty start and add nothing.
    for (int program = 0; program < numPrograms; ++program)
    {
        const auto category = getFactoryCategory (bank, program);
        categoryRuns += category != previous ? 1 : 0;
        previous = category;
    }

    const auto addProgram = [&bank, programToTick] (juce::PopupMenu& menu, int program)
    {
        menu.addItem (program + 1, bank.getName (program), true, program == programToTick);
    };

    juce::PopupMenu menu;

    // 26 programs in 4 runs make 30 and stay flat; 27 in 4 runs go to submenus.
    if (numPrograms + categoryRuns <= maxFlatPresetMenuLength)
    {
        previous = {};

        for (int program = 0; program < numPrograms; ++program)
        {
            const auto category = getFactoryCategory (bank, program);

            if (category != previous)
                menu.addSectionHeader (category);

            previous = category;
            addProgram (menu, program);
        }

        return menu;
    }

    juce::PopupMenu submenu;
    previous = {};

    // An empty category adds no submenu, so the first call, before any category was seen, does
    // nothing.
    const auto closeSubmenu = [&menu, &submenu] (const juce::String& category)
    {
        if (category.isNotEmpty())
            menu.addSubMenu (category, submenu);

        submenu = {};
    };

    for (int program = 0; program < numPrograms; ++program)
    {
        const auto category = getFactoryCategory (bank, program);

        if (category != previous)
        {
            closeSubmenu (previous);
            previous = category;
        }

        if (category.isNotEmpty())
        {
            addProgram (submenu, program);
        }
        else
        {
            addProgram (menu, program);
            menu.addSeparator();
        }
    }

    // The last category has no change after it to close its submenu.
    closeSubmenu (previous);
    return menu;
}

qev::family::PresetPillCallbacks makeFactoryPillCallbacks (Plovis::FactoryBank& bank)
{
    qev::family::PresetPillCallbacks callbacks;

    callbacks.category = [&bank] { return getShortCategory (getFactoryCategory (bank, bank.getCurrentIndex())); };
    callbacks.name = [&bank] { return bank.getName (bank.getCurrentIndex()); };
    callbacks.isChanged = [&bank] { return bank.isFactoryPresetChanged(); };

    callbacks.step = [&bank] (int delta)
    {
        const int numPrograms = bank.getNumPrograms();
        // The remainder keeps the sign of a negative step, hence the second wrap: from 0 by -1
        // among 10 programs gives -1, then 9. The bank must hold at least one program.
        bank.select (((bank.getCurrentIndex() + delta) % numPrograms + numPrograms) % numPrograms);
    };

    // The choice arrives after this call has returned, when the pill may be gone, so the pill is
    // held by a pointer that turns null with it.
    callbacks.showMenu = [&bank] (juce::Component& target)
    {
        buildFactoryPresetMenu (bank, bank.getCurrentIndex())
            .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                            [&bank, pill = juce::Component::SafePointer<juce::Component> (&target)] (int result)
                            {
                                if (result > 0)
                                    bank.select (result - 1);

                                if (pill != nullptr)
                                    pill->repaint();
                            });
    };

    return callbacks;
}
} // namespace PlovisUI
