/*
 * Checks an editor window's help strip, size menu and cards by driving real components without a
 * screen. Each window pairs its own processor with the editor made from it, and a simulated
 * pointer feeds the help strip, so a test moves the pointer, lets the strip look, then reads the
 * help or takes a snapshot. Stored settings are wiped before and after each test, because zoom and
 * help choices outlive a window. Clicks sent through triggerClick arrive as messages, so the queue
 * must be pumped before their effects are read.
 */
#include "core/PlovisProcessor.h"
#include "editor/PlovisEditor.h"
#include "family/ZoomRules.h"
#include "support/FamilySettingsHome.h"
#include "support/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using testsupport::pumpMessages;

/*  A whole editor window as the host opens it, with the pointer over its content
    simulated for the help strip.
*/
struct OpenEditor
{
    OpenEditor()
    {
        // The override lasts until the constructor returns. With no display to measure, the window
        // opens at 100%, so its size doesn't depend on the machine running the tests.
        qev::detail::ScopedMainDisplayArea noScreen (std::nullopt);
        editor.reset (dynamic_cast<PlovisEditor*> (processor.createEditorIfNeeded()));
        // The lambda reads pointer anew at each call, so pointAt only has to change the member. It
        // captures this, so the struct must stay where it was built.
        strip().locatePointer = [this] { return pointer; };
    }

    ~OpenEditor()
    {
        // The editor goes before the processor it was made from, and the pump lets messages still
        // queued be handled while the processor is alive.
        editor.reset();
        pumpMessages (10);
    }

    PlovisContent& content() { return editor->content; }
    qev::InfoStrip& strip() { return content().footer.getInfoStrip(); }

    /** Moves the pointer onto the centre of a control of the content and lets the strip look. */
    void pointAt (juce::Component& control)
    {
        // The strip works with positions in the content's coordinates, so the control's centre is
        // converted first. Calling the timer callback directly avoids waiting for the timer.
        pointer = content().getLocalPoint (&control, control.getLocalBounds().getCentre());
        strip().timerCallback();
    }

    juce::Image paint() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    PlovisProcessor processor;
    std::unique_ptr<PlovisEditor> editor;
    std::optional<juce::Point<int>> pointer;
};

class EditorHelpAndCards : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::resetFamilySettings(); }
    void TearDown() override { testsupport::resetFamilySettings(); }

    static void save (const juce::Image& image, const juce::String& name)
    {
        const auto file = testsupport::getTestHome().getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
        // first. The inner scope then closes the stream before the size is read.
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        EXPECT_GT (file.getSize(), 1000) << name;
    }

    static int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> box)
    {
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;
        return count;
    }
};

TEST_F (EditorHelpAndCards, TheHelpStripExplainsTheControlUnderThePointer)
{
    OpenEditor window;
    auto& c = window.content();

    window.pointAt (c.keyBox);
    EXPECT_EQ (window.strip().getHelpName(), "Key");
    EXPECT_EQ (window.strip().getHelpDescription(), "Your song's key. LOCK keeps every note in it. Click to choose.");

    window.pointAt (c.header.getPresetPill());
    EXPECT_EQ (window.strip().getHelpName(), "Presets");
    EXPECT_EQ (window.strip().getHelpDescription(), "Ready-made sounds, each with its own text. A * means you've changed it.");

    window.pointAt (c.footer.getSizeButton());
    EXPECT_EQ (window.strip().getHelpName(), "Window Size");

    window.pointAt (c.legend);
    EXPECT_EQ (window.strip().getHelpName(), "What Your Text Turns Into");

    // An open card's faders explain themselves too.
    c.showMixCard (true);
    window.pointAt (c.mixCard->getFader (3));
    EXPECT_EQ (window.strip().getHelpName(), "Robot");
    EXPECT_EQ (window.strip().getHelpDescription(), "How loud the robot is.");
}

TEST_F (EditorHelpAndCards, SwitchingHelpOffHidesItInEveryEditor)
{
    // Each window has its own processor, so the switch in one can reach the other only through
    // state they share outside it.
    OpenEditor first, second;
    first.pointAt (first.content().keyBox);
    second.pointAt (second.content().mixButton);
    ASSERT_EQ (second.strip().getHelpName(), "Mix");

    first.strip().getHelpButton().triggerClick();
    pumpMessages();

    for (auto* window : { &first, &second })
    {
        EXPECT_FALSE (window->strip().isShowingHelp());
        EXPECT_EQ (window->strip().getHelpName(), "");
    }
    EXPECT_EQ (testsupport::readStoredSetting ("Settings.settings", "infoStrip"), "0");
}

TEST_F (EditorHelpAndCards, TheSizeButtonsMenuChangesTheZoomAndItIsRemembered)
{
    {
        OpenEditor window;
        auto& c = window.content();
        auto& button = c.footer.getSizeButton();
        EXPECT_EQ (button.getPercent(), 100);

        // The click reaches the editor's menu with the size button as its target.
        juce::Component* target = nullptr;
        // The real handler is kept aside and replaced, so the click records its target without
        // opening a popup menu.
        const auto showMenu = c.onSizeMenu;
        c.onSizeMenu = [&] (juce::Component& t) { target = &t; };
        button.triggerClick();
        pumpMessages();
        EXPECT_EQ (target, &button);
        ASSERT_TRUE (showMenu != nullptr);

        auto menu = window.editor->makeSizeMenu();
        // If no item reads 125%, no action runs and the width stays at 1280 instead of becoming
        // 1280 * 1.25 = 1600.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "125%")
                it.getItem().action();

        EXPECT_EQ (window.editor->getWidth(), 1600);
        EXPECT_EQ (button.getPercent(), 125);
        EXPECT_EQ (testsupport::readStoredSetting ("Window.settings", "zoom.Quillox window"), "1.25");
    }

    // The first window and its processor are gone, so the 125% has to come from the stored
    // setting.
    OpenEditor reopened;
    EXPECT_EQ (reopened.editor->getWidth(), 1600);
    EXPECT_EQ (reopened.content().footer.getSizeButton().getPercent(), 125);
}

TEST_F (EditorHelpAndCards, SnapshotsOfHelpAndEveryCard)
{
    OpenEditor window;
    auto& c = window.content();
    c.refreshControls (0.0);  // one frame, so the legend has its rows
    const auto bare = window.paint();

    window.pointAt (c.keyBox);
    const auto help = window.paint();
    save (help, "editor-help-strip");
    // At 100% one content unit is one snapshot pixel, so the converted area can index the images
    // directly.
    const auto stripArea = c.getLocalArea (&window.strip(), window.strip().getTextArea());
    EXPECT_GT (differingPixels (bare, help, stripArea), 50) << "the key box's help replaces the hint";

    // The callbacks are called directly, and each card is closed before the next opens, so every
    // comparison with the help picture shows one card at a time.
    c.keyBox.onOpen();
    const auto picker = window.paint();
    save (picker, "editor-key-picker");
    EXPECT_GT (differingPixels (help, picker, c.keyPicker->getCard().toNearestInt()), 5000);
    c.showKeyPicker (false);

    c.mixButton.onClick();
    const auto mix = window.paint();
    save (mix, "editor-mix-card");
    EXPECT_GT (differingPixels (help, mix, c.mixCard->getCard().toNearestInt()), 5000);
    c.showMixCard (false);

    c.header.onAbout();
    const auto about = window.paint();
    save (about, "editor-about-card");
    EXPECT_GT (differingPixels (help, about, c.aboutPanel->getCardBounds().toNearestInt()), 20000);
    EXPECT_NE (about.getPixelAt (20, 400), help.getPixelAt (20, 400)) << "the editor behind the card is dimmed";
}
} // namespace
