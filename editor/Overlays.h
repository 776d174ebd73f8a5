#pragma once

#include "editor/MixCard.h"
#include "family/AboutPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace PlovisUI
{
/*  How the content panel shows its cards (About, key picker, mix): each covers the
    whole panel above every other child and takes the keyboard focus; its close
    request only posts a message, so the card is destroyed on a later turn of the
    message loop, after its own event handler has returned. Message thread only.
*/

/** A close request for a card: posts a message that runs close() once delivered,
    unless the panel has gone or the card is no longer the one shown (a newer card of
    the same kind must not be closed by an older card's request). */
std::function<void()> makeDeferredClose (juce::Component& panel, juce::Component& card, std::function<void()> close);

/** Puts a new card into its slot (destroying the card of that kind that was open),
    wires its close request to closeCard, adds it over the whole panel and focuses it. */
template <typename Card>
Card& presentCard (juce::Component& panel, std::unique_ptr<Card>& slot, std::unique_ptr<Card> card,
                   std::function<void()> closeCard)
{
    slot = std::move (card);
    slot->onClose = makeDeferredClose (panel, *slot, std::move (closeCard));
    panel.addAndMakeVisible (*slot);
    slot->setBounds (panel.getLocalBounds());
    slot->grabKeyboardFocus();
    return *slot;
}

/** What the About card says about this product. */
qev::family::AboutInfo makeAboutInfo();

/** The mix card's two fader groups: the three character levels, then robot and pad. */
std::vector<MixCard::Entry> mixCharacterLevels();
std::vector<MixCard::Entry> mixVoiceLevels();
} // namespace PlovisUI
