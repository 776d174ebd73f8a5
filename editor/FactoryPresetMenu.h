#pragma once

#include "core/FactoryBank.h"
#include "family/PresetPill.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The factory part of the presets menu (every program of a bank, item program + 1, in one
    submenu per category once the list is too long to read flat) and the pill's callbacks for
    a bank on its own. Message thread.
*/
namespace PlovisUI
{
/** Longest menu (programs plus category headers) that stays flat. */
constexpr int maxFlatPresetMenuLength = 30;

/** The bank's programs as menu items, the program given ticked (-1 for none). */
juce::PopupMenu buildFactoryPresetMenu (const Plovis::FactoryBank& bank, int programToTick);

/** The pill's callbacks for the factory programs alone: the bank shows, steps and picks its
    programs itself. The bank must outlive the pill. */
qev::family::PresetPillCallbacks makeFactoryPillCallbacks (Plovis::FactoryBank& bank);

/** A program's category ("" for Default). */
juce::String getFactoryCategory (const Plovis::FactoryBank& bank, int program);

/** What the pill shows of a category: the part after its last ":", trimmed. */
juce::String getShortCategory (const juce::String& category);
} // namespace PlovisUI
