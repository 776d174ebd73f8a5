/*
 * Exercises the cards that open over the editor content: the key picker, the mix card and the
 * about panel. A card asks to close from inside its own handler, so the request is posted and the
 * card goes only when pumpMessages delivers it, while closing through the content or the Mix
 * button works at once. Several tests turn on that delay: the card may have been replaced, or the
 * whole content deleted, before the message arrives.
 */
#include "core/PlovisProcessor.h"
#include "editor/Overlays.h"
#include "editor/PlovisContent.h"
#include "family/FamilyFonts.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::mouseAt;
using testsupport::pumpMessages;

class Overlays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before the content is built, so that each test starts from the same settings.
        testsupport::resetFamilySettings();
        content = std::make_unique<PlovisContent> (processor);
        content->setVisible (true);  // hit testing skips hidden components
    }

    void TearDown() override
    {
        // The content goes before the processor it was built on, and the pump then delivers
        // messages it left behind while the fixture still stands.
        content.reset();
        pumpMessages (10);
        testsupport::resetFamilySettings();
    }

    // The last child is the frontmost one, so a full-size card in that place lies over everything
    // else in the content.
    static bool coversAndIsOnTop (PlovisContent& c, juce::Component* card)
    {
        return card != nullptr && card->getBounds() == c.getLocalBounds()
            && c.getChildComponent (c.getNumChildComponents() - 1) == card;
    }

    PlovisProcessor processor;
    std::unique_ptr<PlovisContent> content;
};

TEST_F (Overlays, TheKeyBoxOpensThePickerAndEscapeClosesItOnTheNextTurn)
{
    auto& c = *content;
    c.keyBox.mouseDown (mouseAt (c.keyBox, { 100.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE (coversAndIsOnTop (c, c.keyPicker.get()));
    EXPECT_EQ (c.keyPicker->getCard().getPosition(), juce::Point<float> (784.0f, 52.0f)) << "below the key box";

    EXPECT_TRUE (c.keyPicker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (c.keyPicker, nullptr) << "a card is never destroyed inside its own handler";

    pumpMessages();
    EXPECT_EQ (c.keyPicker, nullptr);

    // The key box works again.
    c.keyBox.mouseDown (mouseAt (c.keyBox, { 100.0f, 15.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NE (c.keyPicker, nullptr);
}

TEST_F (Overlays, TheMixButtonTogglesTheCardAndAClickOutsideClosesIt)
{
    auto& c = *content;
    c.mixButton.onClick();
    ASSERT_TRUE (coversAndIsOnTop (c, c.mixCard.get()));

    // A click where the Mix button lies lands on the card, outside its card rectangle.
    const auto onButton = c.mixButton.getBounds().getCentre();
    EXPECT_EQ (c.getComponentAt (onButton), c.mixCard.get());
    c.mixCard->mouseUp (mouseAt (*c.mixCard, onButton.toFloat()));
    pumpMessages();
    EXPECT_EQ (c.mixCard, nullptr);

    c.mixButton.onClick();
    EXPECT_NE (c.mixCard, nullptr);
    // Called directly, as the open card covers the button. The card's own handler is not running
    // here, so it can be destroyed without a message.
    c.mixButton.onClick();
    EXPECT_EQ (c.mixCard, nullptr) << "the button closes an open card at once";
}

TEST_F (Overlays, AboutCardShowsTheProductAndItsReviewLink)
{
    auto& c = *content;
    c.header.onAbout();
    ASSERT_TRUE (coversAndIsOnTop (c, c.aboutPanel.get()));

    const auto& info = c.aboutPanel->getInfo();
    EXPECT_EQ (info.productName, "QUILLOX");
    EXPECT_EQ (info.tagline, "Type it. Play it.");
    EXPECT_EQ (info.version, "1.1.1");
    EXPECT_TRUE (info.description.isEmpty());
    EXPECT_TRUE (info.smallPrint.contains ("CMU Pronouncing Dictionary"));
    EXPECT_TRUE (info.smallPrint.contains ("Carnegie Mellon University"));
    EXPECT_TRUE (info.smallPrint.contains ("SIL Open Font License"));

    const juce::URL review (info.reviewUrl);
    EXPECT_EQ (review.getSubPath (false), "plugins/quillox/");
    EXPECT_TRUE (info.reviewUrl.endsWith ("?review=1#reviews"));
    EXPECT_TRUE (review.getDomain().endsWith (".example"));

    // The credits fit the small print's two lines.
    const auto font = qev::getFamilyFont (9.5f, 0);
    // Two lines of 456 px, less 5 percent for what word wrapping leaves unused: 866.4 px.
    EXPECT_LT (font.getStringWidthFloat (info.smallPrint), 2.0f * 456.0f * 0.95f);

    // Laid out over the whole panel at the design size.
    EXPECT_EQ (c.aboutPanel->getCardBounds(), juce::Rectangle<float> (380.0f, 250.0f, 520.0f, 316.0f));
    EXPECT_EQ (c.aboutPanel->getSmallPrintBounds(), juce::Rectangle<float> (412.0f, 488.0f, 456.0f, 28.0f));
    EXPECT_FLOAT_EQ (c.aboutPanel->getReviewLinkBounds().getBottomRight().x, 868.0f);

    // Opening the link from the card goes through its seam, never a browser, and keeps it open.
    juce::StringArray opened;
    c.aboutPanel->openLink = [&] (const juce::URL& url) { opened.add (url.toString (true)); };
    const auto link = c.aboutPanel->getReviewLinkBounds().getCentre();
    c.aboutPanel->mouseUp (mouseAt (*c.aboutPanel, link));
    // Would deliver a close request if the click had posted one.
    pumpMessages();
    EXPECT_EQ (opened, juce::StringArray (info.reviewUrl));
    ASSERT_NE (c.aboutPanel, nullptr);

    c.aboutPanel->mouseUp (mouseAt (*c.aboutPanel, { 20.0f, 20.0f }));
    pumpMessages();
    EXPECT_EQ (c.aboutPanel, nullptr);
}

TEST_F (Overlays, ClosingDirectlyNeedsNoMessageAndCardsFollowResizes)
{
    auto& c = *content;
    c.showMixCard (true);
    // Opening the picker leaves the mix card open, so the resize below has to reach both.
    c.showKeyPicker (true);
    c.setSize (1000, 700);
    EXPECT_EQ (c.mixCard->getBounds(), c.getLocalBounds());
    EXPECT_EQ (c.keyPicker->getBounds(), c.getLocalBounds());

    c.showMixCard (false);
    EXPECT_EQ (c.mixCard, nullptr);
    c.showMixCard (false);  // none open: nothing happens
}

TEST_F (Overlays, AStaleCloseRequestLeavesTheNewerCardOpen)
{
    auto& c = *content;
    c.showMixCard (true);
    // A copy, because the callback held by the card is destroyed with it and is called again after
    // the card has gone.
    auto oldClose = c.mixCard->onClose;
    oldClose();               // posted for the first card...
    c.showMixCard (true);     // ...which a new card replaces before the message arrives
    auto* newer = c.mixCard.get();

    pumpMessages();
    EXPECT_EQ (c.mixCard.get(), newer);

    oldClose();  // the first card has gone: its request posts nothing
    pumpMessages();
    EXPECT_EQ (c.mixCard.get(), newer);
}

TEST_F (Overlays, AMessageQueuedWhenTheEditorClosesDoesNothing)
{
    content->showAboutPanel (true);
    content->aboutPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Deletes the content while the close message is still queued, so the message must not reach
    // for it. Getting through the pump without a crash is the whole check.
    content.reset();
    pumpMessages();
    SUCCEED();
}

TEST_F (Overlays, ClicksOnControlsUnderAnOpenCardReachTheCard)
{
    auto& c = *content;
    c.showKeyPicker (true);

    for (auto* control : { (juce::Component*) &c.keyBox, (juce::Component*) &c.mixButton, (juce::Component*) &c.textBox })
    {
        auto* hit = c.getComponentAt (control->getBounds().getCentre());
        // A child of the card may take the hit instead of the card itself; either way the control
        // below stays out of reach.
        EXPECT_TRUE (hit == c.keyPicker.get() || c.keyPicker->isParentOf (hit));
    }
}
} // namespace
