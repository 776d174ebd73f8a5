/*
 * Supplies the closing, About and mix-level pieces that the panel's overlay cards are built from.
 * A close request runs in two stages: the returned function posts a message, and the message runs
 * the callback on a later turn of the loop. Both stages hold only weak references to panel and
 * card, and each tests them again before going on. The remaining functions return fixed text and
 * parameter identifiers.
 */
#include "editor/Overlays.h"

namespace PlovisUI
{
namespace
{
class CloseCardMessage : public juce::CallbackMessage
{
public:
    CloseCardMessage (juce::Component& panelToCheck, juce::Component& cardToClose, std::function<void()> closeCard)
        : panel (&panelToCheck), card (&cardToClose), close (std::move (closeCard))
    {
    }

    void messageCallback() override
    {
        // Either component may have been deleted while the message was queued; its SafePointer
        // then reads null and the request lapses. An empty callback is skipped because calling it
        // would throw.
        if (panel != nullptr && card != nullptr && close != nullptr)
            close();
    }

private:
    juce::Component::SafePointer<juce::Component> panel, card;
    std::function<void()> close;
};
} // namespace

std::function<void()> makeDeferredClose (juce::Component& panel, juce::Component& card, std::function<void()> close)
{
    // Copies of the function share the weak references; nothing here outlives the panel's checks.
    return [panelRef = juce::Component::SafePointer<juce::Component> (&panel),
            cardRef = juce::Component::SafePointer<juce::Component> (&card),
            close = std::move (close)]
    {
        // Tested before the dereference, since the message takes references. The message is
        // reference counted and the queue holds it once posted, so nothing deletes it here.
        if (panelRef != nullptr && cardRef != nullptr)
            (new CloseCardMessage (*panelRef, *cardRef, close))->post();
    };
}

qev::family::AboutInfo makeAboutInfo()
{
    qev::family::AboutInfo info;
    info.productName = "QUILLOX";
    info.tagline = "Type it. Play it.";
    info.version = "1.1.1";
    info.smallPrint = juce::String (juce::CharPointer_UTF8 (
        "The robot's words come from the CMU Pronouncing Dictionary, \xc2\xa9 1993-2015 Carnegie Mellon University. "
        "Its licence and the fonts' licence, the SIL Open Font License, are in NOTICES.txt, installed with QUILLOX."));
    info.reviewUrl = "https://orvalle.example/plugins/quillox/?review=1#reviews";
    return info;
}

std::vector<MixCard::Entry> mixCharacterLevels()
{
    return { { "mixLetters", "Letters", "How loud the letters are." },
             { "mixNumbers", "Numbers", "How loud the digits are." },
             { "mixSymbols", "Symbols", "How loud the punctuation and symbols are." } };
}

std::vector<MixCard::Entry> mixVoiceLevels()
{
    return { { "robotLevel", "Robot", "How loud the robot is." }, { "pad", "Pad", "A soft held tone under each note." } };
}
} // namespace PlovisUI
